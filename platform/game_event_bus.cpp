#include "platform/game_event_bus.h"

namespace platform {

void GameEventBus::Send(std::string_view eventName) {
    history_.emplace_back(eventName);
    sent_.Invoke(eventName);
}

}  // namespace platform
