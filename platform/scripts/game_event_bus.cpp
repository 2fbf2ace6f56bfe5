#include "platform/scripts/game_event_bus.h"

#include "platform/objects/recent.h"

namespace platform {

void GameEventBus::Send(std::string_view viewed) {
    // A copy first: the name may be a view into the record, which trimming or a listener may change.
    const std::string eventName(viewed);
    AppendRecent(history_, eventName, kKeptHistory);
    sent_.Invoke(eventName);
}

}  // namespace platform
