/*
 * Stores the calls of a callback list, runs them, and converts the list to and from a script
 * value. Both setters pass each call through Resolve, which pairs it with its operation, so Invoke
 * only has to check the pair and run it. The setters build a fresh vector and then swap the
 * pointer, leaving the old vector untouched for an Invoke still walking it. FromValue goes through
 * SetCalls too, so a loaded list is resolved in the same way.
 */
#include "platform/ui/callback_list.h"

#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/scripts/operation_call.h"
#include "platform/scripts/script.h"
#include "platform/text/text_format.h"

namespace platform {

CallbackList::Entry CallbackList::Resolve(CallbackCall call) {
    // From here on only entry.call may be read: the parameter has been moved from.
    Entry entry{std::move(call), nullptr};
    if (Component* target = entry.call.target.Get()) {
        entry.operation = target->Type().FindOperation(Name(entry.call.operation));
    }
    return entry;
}

void CallbackList::SetCalls(std::vector<CallbackCall> calls) {
    // No calls is held as a null pointer, which CallCount reads as 0 and Invoke passes over.
    if (calls.empty()) {
        calls_.reset();
        return;
    }
    auto next = std::make_shared<std::vector<Entry>>();
    next->reserve(calls.size());
    for (CallbackCall& call : calls) {
        next->push_back(Resolve(std::move(call)));
    }
    calls_ = std::move(next);
}

void CallbackList::AddCall(CallbackCall call) {
    auto next = std::make_shared<std::vector<Entry>>();
    next->reserve(CallCount() + 1);
    if (calls_) {
        // Earlier entries are copied with the operations already found for them; only the new call
        // is looked up.
        next->insert(next->end(), calls_->begin(), calls_->end());
    }
    next->push_back(Resolve(std::move(call)));
    calls_ = std::move(next);
}

void CallbackList::Invoke() const {
    // Local copies keep both snapshots alive whatever a call does to this list, or to its owner.
    const std::shared_ptr<const std::vector<Entry>> calls = calls_;
    const Event<> listeners = listeners_;
    if (calls) {
        for (const Entry& entry : *calls) {
            Component* target = entry.call.target.Get();
            // This test must come before the operation test: an entry set without a target has a
            // null operation too, and the warning below reads the target.
            if (target == nullptr) {
                continue;
            }
            if (entry.operation == nullptr) {
                target->GetRuntime().GetLog().Warning(
                    FormatText("{0} on \"{1}\" has no operation named \"{2}\"; the callback skips it",
                               target->Type().TypeName(), target->Object().Name(), entry.call.operation));
                continue;
            }
            RunOperation(*target, *entry.operation, entry.call.argument);
        }
    }
    // Reached even when there are no calls or all were skipped.
    listeners.Invoke();
}

Value ValueTraits<CallbackList>::ToValue(const CallbackList& list) {
    ValueList calls;
    calls.reserve(list.CallCount());
    for (size_t index = 0; index < list.CallCount(); ++index) {
        const CallbackCall& call = list.Call(index);
        // The argument is written even when empty, so each call gives three parts, while FromValue
        // also takes two.
        calls.emplace_back(ValueList{Value(call.target), Value(call.operation), call.argument});
    }
    return Value(std::move(calls));
}

std::optional<CallbackList> ValueTraits<CallbackList>::FromValue(const Value& value) {
    const ValueList* items = value.Get<ValueList>();
    if (items == nullptr) {
        return std::nullopt;
    }
    std::vector<CallbackCall> calls;
    calls.reserve(items->size());
    for (const Value& item : *items) {
        const ValueList* parts = item.Get<ValueList>();
        if (parts == nullptr || parts->size() < 2 || parts->size() > 3) {
            // One malformed item rejects the whole value, so no partly filled list is returned.
            return std::nullopt;
        }
        const Value& target = (*parts)[0];
        const std::string* operation = (*parts)[1].Get<std::string>();
        // A scene may leave the target empty: such a call is kept and skipped, as a destroyed target is.
        if (operation == nullptr || (!target.IsEmpty() && target.Get<Ref<Component>>() == nullptr)) {
            return std::nullopt;
        }
        const Ref<Component>* reference = target.Get<Ref<Component>>();
        calls.push_back({reference != nullptr ? *reference : Ref<Component>(), *operation,
                         parts->size() == 3 ? (*parts)[2] : Value()});
    }
    CallbackList list;
    list.SetCalls(std::move(calls));
    return list;
}

}  // namespace platform
