#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/entity.h"
#include "platform/scripts/event.h"
#include "platform/scripts/value.h"
#include "platform/scripts/value_traits.h"

namespace platform {

class Component;
struct OperationInfo;

// One call a scene sets on a callback list: a named operation of a target component, with its argument.
struct CallbackCall {
    Ref<Component> target;
    std::string operation;
    // Empty, or what the operation takes: an object or component reference, a text, a number...
    Value argument;
};

// What happens when a UI element is used or a script raises one of its event settings: the calls the scene
// set, in order, then the listeners added at run time.
//
// Each call's operation is looked up once, when the call is set: a reference never comes to name another
// component, so the lookup holds for as long as the call does. Both lists are copy-on-write, as Event is:
// an Invoke under way runs over the calls and listeners as they were when it began, whatever they change.
class CallbackList {
public:
    using Key = Event<>::Key;

    // Replaces the scene-set calls.
    void SetCalls(std::vector<CallbackCall> calls);
    void AddCall(CallbackCall call);
    void ClearCalls() { calls_.reset(); }
    size_t CallCount() const { return calls_ ? calls_->size() : 0; }
    const CallbackCall& Call(size_t index) const { return (*calls_)[index].call; }

    // A run-time listener, identified by its key for removal; called after every scene-set call.
    void AddListener(Key key, std::function<void()> callback) {
        listeners_.Subscribe(key, std::move(callback));
    }
    void RemoveListener(Key key) { listeners_.Unsubscribe(key); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t ListenerCount() const { return listeners_.Count(); }

    // Runs every call, then every listener. A call whose target is gone is skipped; one whose target has
    // no such operation is skipped with a warning; a routine operation starts as a routine of its target.
    void Invoke() const;

private:
    struct Entry {
        CallbackCall call;
        const OperationInfo* operation = nullptr;  // null: no target, or no such operation
    };
    static Entry Resolve(CallbackCall call);

    std::shared_ptr<const std::vector<Entry>> calls_;
    Event<> listeners_;
};

// A callback list setting travels as a list of calls, each a list {target component, operation name,
// argument}; the argument may be left out. Setting it replaces the whole list, run-time listeners
// included: settings are filled before scripts' OnCreate, so listeners added from there are kept.
template <>
struct ValueTraits<CallbackList> {
    static constexpr ValueKind Kind = ValueKind::List;
    static constexpr ValueKind ItemKind = ValueKind::List;
    static Value ToValue(const CallbackList& list);
    static std::optional<CallbackList> FromValue(const Value& value);
};

}  // namespace platform
