#pragma once

#include "platform/scene_files/kind_registry.h"

// Every script kind of progress and navigation, so that scene files may name them.
void RegisterProgressKinds(platform::KindRegistry& kinds);
