#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/event.h"

namespace platform {

// The UI framework's global channel of named game events: scripts send, screens and state machines in
// the scenes listen.
class GameEventBus {
public:
    void Send(std::string_view eventName);
    // Listeners get every event's name, in the order sent.
    Event<std::string_view>& Sent() { return sent_; }
    // Every event sent in this run, oldest first: what the headless runner prints and tests read.
    const std::vector<std::string>& History() const { return history_; }

private:
    Event<std::string_view> sent_;
    std::vector<std::string> history_;
};

}  // namespace platform
