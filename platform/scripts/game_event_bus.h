#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scripts/event.h"

namespace platform {

// The UI framework's global channel of named game events: scripts send, screens and state machines in
// the scenes listen.
class GameEventBus {
public:
    void Send(std::string_view eventName);
    // Listeners get every event's name, in the order sent.
    Event<std::string_view>& Sent() { return sent_; }
    // The events sent in this run, oldest first, for tests and tools to read: every one of them, or at
    // least the last kKeptHistory once a long run has sent more.
    const std::vector<std::string>& History() const { return history_; }
    static constexpr size_t kKeptHistory = 1024;

private:
    Event<std::string_view> sent_;
    std::vector<std::string> history_;
};

}  // namespace platform
