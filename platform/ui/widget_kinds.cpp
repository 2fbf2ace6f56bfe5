/*
 * Adds component types to the registry that the caller passes in, one Add call per type. The four
 * functions share no state and check nothing themselves. Types reach the registry in the order the
 * lines run, so moving a line, or calling the functions in a different sequence, changes the order
 * of registration.
 */
#include "platform/ui/widget_kinds.h"

#include "platform/gallery/gallery_item_view.h"
#include "platform/gallery/gallery_manager.h"
#include "platform/scripts/kind_registry.h"
#include "platform/ui/built_in_components.h"
#include "platform/ui/state_machine_state.h"
#include "platform/ui/state_transition.h"

namespace platform {

void RegisterUiKinds(KindRegistry& kinds) {
    kinds.Add<UiRectangle>();
    kinds.Add<UiSlider>();
    kinds.Add<UiImage>();
    kinds.Add<TextLabel>();
    kinds.Add<UiButton>();
    kinds.Add<IdleHint>();
}

void RegisterMediaKinds(KindRegistry& kinds) {
    kinds.Add<AnimationController>();
    kinds.Add<AnimationClipPlayer>();
    kinds.Add<ParticleEffect>();
    kinds.Add<SoundSource>();
    kinds.Add<PieceSounds>();
    kinds.Add<SpriteRenderer>();
}

void RegisterStateMachineKinds(KindRegistry& kinds) {
    kinds.Add<StateMachine>();
    kinds.Add<StateMachineState>();
    kinds.Add<StateTransition>();
}

void RegisterGalleryKinds(KindRegistry& kinds) {
    kinds.Add<GalleryItemView>();
    kinds.Add<GalleryManager>();
}

}  // namespace platform
