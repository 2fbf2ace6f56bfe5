#pragma once

namespace platform {

class KindRegistry;

// The component kinds of the scene graph itself that scene files may name: the camera.
void RegisterObjectKinds(KindRegistry& kinds);

}  // namespace platform
