#include "platform/scripts/game_event_bus.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// A game left running for hours must not hold every event it ever sent; the recent ones stay readable.
TEST(GameEventBusTest, ALongRunKeepsItsRecentEventsNotAllOfThem) {
    GameEventBus bus;
    int heard = 0;
    bus.Sent().Subscribe({&heard, 1}, [&](std::string_view) { ++heard; });
    const size_t sent = 5 * GameEventBus::kKeptHistory + 1;
    for (size_t index = 0; index < sent; ++index) {
        bus.Send(std::to_string(index));
    }
    EXPECT_EQ(heard, static_cast<int>(sent));
    const auto& history = bus.History();
    ASSERT_GE(history.size(), GameEventBus::kKeptHistory);
    EXPECT_LE(history.size(), 2 * GameEventBus::kKeptHistory);
    EXPECT_EQ(history.back(), std::to_string(sent - 1));
    EXPECT_EQ(history.front(), std::to_string(sent - history.size()));
}

}  // namespace
}  // namespace platform
