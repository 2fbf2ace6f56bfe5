#pragma once

#include "platform/scripts/kind_registry.h"

namespace interactions {

// Every script kind of the scene interactions, so that scene files may name them.
void RegisterInteractionsKinds(platform::KindRegistry& kinds);

}  // namespace interactions
