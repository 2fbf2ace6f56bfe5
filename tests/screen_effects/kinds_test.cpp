/*
 * Checks the names under which scene files refer to this module's scripts:
 * RegisterScreenEffectsKinds goes to a shared helper together with a table that pairs each of four
 * names with the type it must stand for.
 */
#include "screen_effects/kinds.h"

#include "screen_effects/camera_fade.h"
#include "screen_effects/camera_movement.h"
#include "screen_effects/fade_screen.h"
#include "screen_effects/sprite_blending_mode.h"
#include "tests/support/kind_registration.h"

namespace {

TEST(ScreenEffectsKinds, SceneFilesNameEveryScriptAndItPlaysWithNothingSet) {
    const platform::testing::ExpectedKind expected[] = {
        {"CameraFade", platform::TypeOf<CameraFade>()},
        {"FadeScreen", platform::TypeOf<FadeScreen>()},
        {"CameraMovement", platform::TypeOf<CameraMovement>()},
        {"SpriteBlendingMode", platform::TypeOf<CustomBlendModes::SpriteBlendingMode>()},
    };
    platform::testing::ExpectKindsPlayFromSceneFiles(&RegisterScreenEffectsKinds, expected);
}

}  // namespace
