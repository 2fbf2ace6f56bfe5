#pragma once

namespace platform {

class KindRegistry;

// The widgets' component kinds, as scene files name them, in groups so that the engine's list keeps
// its order (see RegisterBuiltInKinds).
// The UI: rectangle, slider, image, text, button, the hint hand.
void RegisterUiKinds(KindRegistry& kinds);
// Animation, particles, sound and sprites.
void RegisterMediaKinds(KindRegistry& kinds);
// The state machine, its states and transitions.
void RegisterStateMachineKinds(KindRegistry& kinds);
// The level gallery.
void RegisterGalleryKinds(KindRegistry& kinds);

}  // namespace platform
