/*
 * Runs an operation either as a direct call or as a routine handed to its script; the overload
 * without an argument comes here only for routines.
 */
#include "platform/scripts/operation_call.h"

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/scripts/declaration.h"
#include "platform/scripts/script.h"
#include "platform/text/log.h"
#include "platform/text/text_format.h"

namespace platform {

void RunOperation(Component& target, const OperationInfo& operation, const Value& argument) {
    if (!operation.isRoutine) {
        operation.call(target, argument);
    } else if (auto* script = dynamic_cast<Script*>(&target)) {
        // makeRoutine runs only after the cast succeeds, so a component that is not a script never
        // has a routine made.
        script->StartRoutine(operation.makeRoutine(target, argument));
    } else {
        target.GetRuntime().GetLog().Warning(
            FormatText("{0} on \"{1}\" is not a script and cannot run the routine \"{2}\"",
                       target.Type().TypeName(), target.Object().Name(), operation.name));
    }
}

}  // namespace platform
