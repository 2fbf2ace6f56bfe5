#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/assets.h"

// What a timing-bar minigame can award. Built by code only, never attached to a scene object, so it is a
// plain record rather than a script; set once by the constructor and never changed.
//
// Records are shared, not copied: the starter that makes them, the minigame's class-wide reward list and
// any later start that reuses them all hold the same record, hence shared ownership.
class SliderMinigameReward {
public:
    SliderMinigameReward(std::string name, const platform::Sprite* sprite, float itemsPerSuccessHit,
                         int32_t requiredWins)
        : Name(std::move(name)),
          Sprite(sprite),
          ItemsPerSuccessHit(itemsPerSuccessHit),
          RequiredWins(requiredWins) {}

    // Nothing is validated or clamped: an empty name, no sprite, zero or negative numbers are kept as given.
    static std::shared_ptr<const SliderMinigameReward> Create(std::string name,
                                                              const platform::Sprite* sprite,
                                                              float itemsPerSuccessHit,
                                                              int32_t requiredWins) {
        return std::make_shared<const SliderMinigameReward>(std::move(name), sprite, itemsPerSuccessHit,
                                                            requiredWins);
    }

    const std::string Name;
    const platform::Sprite* const Sprite;
    // May be fractional; the won amount is rounded at the end.
    const float ItemsPerSuccessHit;
    // The least number of success hits for which the reward is awarded at all.
    const int32_t RequiredWins;
};

using SliderMinigameRewardList = std::vector<std::shared_ptr<const SliderMinigameReward>>;
// A reward list as starters hand it to a minigame: the minigame keeps this very list object, so a later
// one-reward start that empties it in place empties the starter's list too.
using SharedRewardList = std::shared_ptr<SliderMinigameRewardList>;
