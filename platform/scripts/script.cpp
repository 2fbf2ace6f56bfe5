/*
 * Gives a script its routines, delayed calls and messages by forwarding to services of its run,
 * passing itself as the owner so that one script's work can be found and stopped together. Names
 * are looked up in the script's declared type, and a request that cannot be met logs a warning and
 * returns without throwing.
 */
#include "platform/scripts/script.h"

#include "platform/runtime/runtime.h"
#include "platform/scripts/routine_frames.h"
#include "platform/text/text_format.h"

namespace platform {

// Null while the owner is unattached, as it then has no run to take a pool from; callers must
// check.
RoutineFramePool* RoutineFramesOf(const Script& owner) {
    return owner.IsAttached() ? &owner.GetRuntime().PerRun<RoutineFramePool>() : nullptr;
}

RoutineHandle Script::StartRoutine(Routine routine) {
    Runtime& runtime = GetRuntime();
    // An object asked to be destroyed goes on as before until the frame's end, which stops the routine.
    if (!Object().ActiveInHierarchy() || Object().IsTemplate()) {
        runtime.GetLog().Warning(FormatText("{0} on \"{1}\" cannot start a routine: its object is {2}",
                                            Type().TypeName(), Object().Name(),
                                            Object().IsTemplate() ? "a template" : "not active"));
        return {};
    }
    return runtime.GetRoutines().Start(*this, std::move(routine), runtime.GetTime().FrameCount());
}

RoutineHandle Script::StartRoutine(Name operation) {
    const OperationInfo* info = Type().FindOperation(operation);
    // A plain operation is refused like an unknown name, since only a routine operation is asked
    // for makeRoutine.
    if (info == nullptr || !info->isRoutine) {
        GetLog().Warning(FormatText("{0} on \"{1}\" has no routine named \"{2}\"", Type().TypeName(),
                                    Object().Name(), operation.Text()));
        return {};
    }
    // The routine is built before the other overload checks the object, so on an inactive object
    // it is made, then dropped unstarted.
    return StartRoutine(info->makeRoutine(*this, {}));
}

void Script::StopRoutine(RoutineHandle routine) {
    GetRuntime().GetRoutines().Stop(routine);
}

void Script::StopAllRoutines() {
    GetRuntime().GetRoutines().StopAll(*this);
}

bool Script::IsRoutineRunning(RoutineHandle routine) const {
    return GetRuntime().GetRoutines().IsRunning(routine);
}

// The name is resolved now, so a wrong one warns here and not when the delay ends. Unlike
// StartRoutine, this accepts an inactive object and refuses only templates.
void Script::Invoke(Name operation, float delaySeconds) {
    const OperationInfo* info = Type().FindOperation(operation);
    if (info == nullptr) {
        GetLog().Warning(FormatText("{0} on \"{1}\" has no operation named \"{2}\" to call later",
                                    Type().TypeName(), Object().Name(), operation.Text()));
        return;
    }
    Runtime& runtime = GetRuntime();
    if (Object().IsTemplate()) {
        GetLog().Warning(FormatText("{0} on \"{1}\" cannot call \"{2}\" later: its object is a template",
                                    Type().TypeName(), Object().Name(), operation.Text()));
        return;
    }
    runtime.GetDelayedCalls().Schedule(*this, *info, delaySeconds, runtime.GetTime().FrameCount());
}

// Cancels by owner and name together, so another script's pending call of the same name stays.
void Script::CancelInvoke(Name operation) {
    GetRuntime().GetDelayedCalls().Cancel(*this, operation);
}

void Script::CancelAllInvokes() {
    GetRuntime().GetDelayedCalls().CancelAll(*this);
}

bool Script::IsInvoking(Name operation) const {
    return GetRuntime().GetDelayedCalls().IsPending(*this, operation);
}

void Script::SendMessage(Name message) {
    GetRuntime().SendMessage(Object(), message);
}

void Script::SendMessage(GameObject& target, Name message) {
    GetRuntime().SendMessage(target, message);
}

}  // namespace platform
