#pragma once

#include "platform/scripts/kind_registry.h"

// Every script kind of the timing-bar minigame, so that scene files may name them.
void RegisterTimingBarKinds(platform::KindRegistry& kinds);
