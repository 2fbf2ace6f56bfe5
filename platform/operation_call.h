#pragma once

#include "platform/value.h"

namespace platform {

class Component;
struct OperationInfo;

// Runs a declared operation of a component, as messages, delayed calls and callback lists do: a plain
// operation is called before this returns; a routine operation starts as a routine of its script, its
// first step inside this call. Only scripts run routines: a built-in kind that declared one is warned
// about and nothing runs.
void RunOperation(Component& target, const OperationInfo& operation, const Value& argument = {});

}  // namespace platform
