/*
 * Starts one of three minigames with the rewards it can give and logs the outcome. Each start
 * method looks up its minigame, subscribes WonItemsReceiver and hands the rewards to Begin. The
 * receiver logs the result and then drops its subscriptions on all three minigames, whichever one
 * called it.
 */
#include "timing_bar/minigame_start_example.h"

#include <memory>

#include "platform/text/text_format.h"
#include "timing_bar/starter_support.h"

using starter_support::ItemPicture;

void MinigameStartExample::StartMiningMinigame() {
    SliderMinigame* minigame = required_.Get(*this, MiningMinigame, "MiningMinigame");
    // Leaving here means that neither a subscription nor a reward list is made for a minigame that
    // is not set.
    if (minigame == nullptr) {
        return;
    }
    auto rewards = std::make_shared<SliderMinigameRewardList>();
    rewards->push_back(SliderMinigameReward::Create("Iron ore", ItemPicture(*this, 0, "Iron ore"), 1.0f, 1));
    rewards->push_back(SliderMinigameReward::Create("Amethyst", ItemPicture(*this, 1, "Amethyst"), 1.0f, 3));
    rewards->push_back(
        SliderMinigameReward::Create("Pink Topaz", ItemPicture(*this, 2, "Pink Topaz"), 1.0f, 5));
    // Subscribed before Begin, so the receiver is already in place when the game starts.
    starter_support::SubscribeReceiver(*minigame, *this);
    minigame->Begin(std::move(rewards));
}

void MinigameStartExample::StartCookingMinigame() {
    SliderMinigame* minigame = required_.Get(*this, CookingMinigame, "CookingMinigame");
    if (minigame == nullptr) {
        return;
    }
    starter_support::SubscribeReceiver(*minigame, *this);
    // Passes a single reward, where the other two starts pass a list.
    minigame->Begin(
        SliderMinigameReward::Create("Hot Strawberry", ItemPicture(*this, 4, "Hot Strawberry"), 1.0f, 1));
}

void MinigameStartExample::StartFishingMinigame() {
    SliderMinigame* minigame = required_.Get(*this, FishingMinigame, "FishingMinigame");
    if (minigame == nullptr) {
        return;
    }
    auto rewards = std::make_shared<SliderMinigameRewardList>();
    rewards->push_back(SliderMinigameReward::Create("Trout", ItemPicture(*this, 5, "Trout"), 1.0f, 3));
    starter_support::SubscribeReceiver(*minigame, *this);
    minigame->Begin(std::move(rewards));
}

void MinigameStartExample::WonItemsReceiver(const SharedWonRewards& wonRewards) {
    // The number of kinds won, not the sum of the amounts.
    GetLog().Info(platform::FormatText("You won: {0} items", wonRewards ? wonRewards->size() : 0));
    // Comes after the log line, which still reads wonRewards. A null list has been logged there as
    // 0 items.
    ResetSubscriptions();
}

void MinigameStartExample::ResetSubscriptions() {
    // A minigame that is not set holds no subscription of this receiver: nothing to undo there.
    starter_support::UnsubscribeReceiver(FishingMinigame.Get(), *this);
    starter_support::UnsubscribeReceiver(CookingMinigame.Get(), *this);
    starter_support::UnsubscribeReceiver(MiningMinigame.Get(), *this);
}
