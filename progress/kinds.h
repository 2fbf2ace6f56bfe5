#pragma once

#include "platform/scripts/kind_registry.h"

// Every script kind of progress and navigation, so that scene files may name them.
void RegisterProgressKinds(platform::KindRegistry& kinds);
