#pragma once

#include "platform/scripts/declaration.h"
#include "platform/scripts/value.h"

namespace platform {

class Component;

// Runs a declared operation of a component, as messages, delayed calls and callback lists do: a plain
// operation is called before this returns; a routine operation starts as a routine of its script, its
// first step inside this call. Only scripts run routines: a built-in kind that declared one is warned
// about and nothing runs.
void RunOperation(Component& target, const OperationInfo& operation, const Value& argument);

// The same with no argument, as messages and delayed calls run them: inline, and with one empty Value for
// every call rather than one made and dropped per call.
inline void RunOperation(Component& target, const OperationInfo& operation) {
    static const Value kNoArgument;
    if (!operation.isRoutine) {
        operation.call(target, kNoArgument);
    } else {
        RunOperation(target, operation, kNoArgument);
    }
}

}  // namespace platform
