#include "platform/game_event_bus.h"

#include "platform/recent.h"

namespace platform {

void GameEventBus::Send(std::string_view eventName) {
    KeepRecent(history_, kKeptHistory);
    history_.emplace_back(eventName);
    sent_.Invoke(eventName);
}

}  // namespace platform
