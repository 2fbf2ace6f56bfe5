/*
 * Runs one operation by its kind: a plain one is called directly, a routine is built and handed to
 * its script, and a target that is no script gets a warning.
 */
#include "platform/operation_call.h"

#include "platform/declaration.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/script.h"
#include "platform/text_format.h"

namespace platform {

void RunOperation(Component& target, const OperationInfo& operation, const Value& argument) {
    if (!operation.isRoutine) {
        operation.call(target, argument);
    } else if (auto* script = dynamic_cast<Script*>(&target)) {
        script->StartRoutine(operation.makeRoutine(target, argument));
    } else {
        // makeRoutine is not reached here, so no routine is built.
        target.GetRuntime().GetLog().Warning(
            FormatText("{0} on \"{1}\" is not a script and cannot run the routine \"{2}\"",
                       target.Type().TypeName(), target.Object().Name(), operation.name));
    }
}

}  // namespace platform
