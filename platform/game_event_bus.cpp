#include "platform/game_event_bus.h"

#include "platform/recent.h"

namespace platform {

void GameEventBus::Send(std::string_view viewed) {
    // A copy first: the name may be a view into the record, which trimming or a listener may change.
    const std::string eventName(viewed);
    KeepRecent(history_, kKeptHistory);
    history_.push_back(eventName);
    sent_.Invoke(eventName);
}

}  // namespace platform
