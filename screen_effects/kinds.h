#pragma once

#include "platform/scripts/kind_registry.h"

// Every script kind of the screen effects, so that scene files may name them.
void RegisterScreenEffectsKinds(platform::KindRegistry& kinds);
