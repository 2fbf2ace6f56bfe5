#pragma once

#include <optional>

#include "platform/name.h"
#include "platform/value.h"

namespace platform {

class Component;
class GameObject;
class Log;

// Object messages and named reads of a component's declared fields.
class ObjectMessages {
public:
    explicit ObjectMessages(Log& log) : log_(log) {}

    // Every component of `target` that declares an operation `message` runs it, before this returns.
    // Components added by a receiver join after this message.
    void Send(GameObject& target, Name message);
    // The named value of a component's declared field; nothing when it has no field of that name.
    static std::optional<Value> ReadState(const Component& component, Name field);

private:
    Log& log_;
    int depth_ = 0;
    bool overflow_ = false;  // a chain was cut off: every send is dropped until the outermost returns
};

}  // namespace platform
