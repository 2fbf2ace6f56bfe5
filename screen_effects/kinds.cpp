/*
 * Adds the four effect scripts to the registry the caller passes in; a further script kind needs
 * its own Add here.
 */
#include "screen_effects/kinds.h"

#include "screen_effects/camera_fade.h"
#include "screen_effects/camera_movement.h"
#include "screen_effects/fade_screen.h"
#include "screen_effects/sprite_blending_mode.h"

void RegisterScreenEffectsKinds(platform::KindRegistry& kinds) {
    kinds.Add<CameraFade>();
    kinds.Add<FadeScreen>();
    kinds.Add<CameraMovement>();
    kinds.Add<CustomBlendModes::SpriteBlendingMode>();
}
