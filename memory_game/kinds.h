#pragma once

#include "platform/scene_files/kind_registry.h"

namespace MemoryRepeatGame {

// Every script kind of the memory repeat game, so that scene files may name them.
void RegisterMemoryGameKinds(platform::KindRegistry& kinds);

}  // namespace MemoryRepeatGame
