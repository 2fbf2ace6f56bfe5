#pragma once

#include "platform/scene_files/kind_registry.h"

// Every script kind of the screen effects, so that scene files may name them.
void RegisterScreenEffectsKinds(platform::KindRegistry& kinds);
