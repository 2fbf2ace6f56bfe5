/*
 * Checks that a reward keeps its arguments unchanged, whether it is built directly or through
 * Create, and that a new WonReward begins empty.
 */
#include "timing_bar/slider_minigame_reward.h"

#include <gtest/gtest.h>

#include "timing_bar/won_reward.h"

namespace {

TEST(SliderMinigameRewardTest, CreateAndTheConstructorStoreTheArgumentsUnchecked) {
    const platform::Sprite picture{"ore"};
    const struct {
        const char* name;
        const platform::Sprite* sprite;
        float itemsPerSuccessHit;
        int32_t requiredWins;
    } cases[] = {{"Iron ore", &picture, 1.5f, 3}, {"", nullptr, 0.0f, 0}, {"Debt", &picture, -2.25f, -4}};
    for (const auto& given : cases) {
        const SliderMinigameReward built(given.name, given.sprite, given.itemsPerSuccessHit,
                                         given.requiredWins);
        const auto created = SliderMinigameReward::Create(given.name, given.sprite, given.itemsPerSuccessHit,
                                                          given.requiredWins);
        // Both ways of building pass the same checks. The "Debt" row must come back with -2.25 and
        // -4, neither clamped nor refused, and the row before it with a null sprite and an empty
        // name.
        for (const SliderMinigameReward* reward : {&built, created.get()}) {
            EXPECT_EQ(reward->Name, given.name);
            EXPECT_EQ(reward->Sprite, given.sprite);
            // Exact float comparison holds because the value is stored, not computed.
            EXPECT_EQ(reward->ItemsPerSuccessHit, given.itemsPerSuccessHit);
            EXPECT_EQ(reward->RequiredWins, given.requiredWins);
        }
    }
}

TEST(WonRewardTest, StartsWithoutNameAndAmount) {
    const WonReward won;
    EXPECT_TRUE(won.ItemName.empty());
    EXPECT_EQ(won.Amount, 0);
}

}  // namespace
