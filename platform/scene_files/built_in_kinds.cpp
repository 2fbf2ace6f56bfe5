#include "platform/scene_files/built_in_kinds.h"

#include "platform/gallery/gallery_item_view.h"
#include "platform/gallery/gallery_manager.h"
#include "platform/objects/camera.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/scene_files/kind_registry.h"
#include "platform/ui/built_in_components.h"
#include "platform/ui/state_machine_state.h"
#include "platform/ui/state_transition.h"

namespace platform {

void RegisterBuiltInKinds(KindRegistry& kinds) {
    kinds.Add<UiRectangle>();
    kinds.Add<UiSlider>();
    kinds.Add<UiImage>();
    kinds.Add<TextLabel>();
    kinds.Add<UiButton>();
    kinds.Add<IdleHint>();
    kinds.Add<AnimationController>();
    kinds.Add<AnimationClipPlayer>();
    kinds.Add<ParticleEffect>();
    kinds.Add<SoundSource>();
    kinds.Add<PieceSounds>();
    kinds.Add<SpriteRenderer>();
    kinds.Add<StateMachine>();
    kinds.Add<StateMachineState>();
    kinds.Add<StateTransition>();
    kinds.Add<Camera>();
    kinds.Add<BoxCollider2D>();
    kinds.Add<CircleCollider2D>();
    kinds.Add<PolygonCollider2D>();
    kinds.Add<GalleryItemView>();
    kinds.Add<GalleryManager>();
}

}  // namespace platform
