#pragma once

#include "platform/scripts/kind_registry.h"

namespace MemoryRepeatGame {

// Every script kind of the memory repeat game, so that scene files may name them.
void RegisterMemoryGameKinds(platform::KindRegistry& kinds);

}  // namespace MemoryRepeatGame
