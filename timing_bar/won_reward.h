#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a finished minigame awarded: filled by the minigame right after construction.
class WonReward {
public:
    WonReward() = default;

    std::string ItemName;
    int32_t Amount = 0;
};

using WonRewardList = std::vector<WonReward>;
// One list per finished minigame, handed as the same object to every subscriber, who may keep it. It is
// read-only for them, so no subscriber can change what the ones after it receive.
using SharedWonRewards = std::shared_ptr<const WonRewardList>;
