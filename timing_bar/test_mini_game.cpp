/*
 * Runs one minigame round for a single reward: subscribe, begin, log the delivery, unsubscribe.
 */
#include "timing_bar/test_mini_game.h"

#include "platform/text/text_format.h"
#include "timing_bar/starter_support.h"

void TestMiniGame::StartCookingMinigame() {
    SliderMinigame* minigame = required_.Get(*this, CookingMinigame, "CookingMinigame");
    if (minigame == nullptr) {
        return;
    }
    // Subscribed before Begin, so the receiver is in place for any result.
    starter_support::SubscribeReceiver(*minigame, *this);
    minigame->Begin(SliderMinigameReward::Create(
        "Hot Strawberry", starter_support::ItemPicture(*this, 4, "Hot Strawberry"), 1.0f, 1));
}

void TestMiniGame::WonItemsReceiver(const SharedWonRewards& wonRewards) {
    GetLog().Info(platform::FormatText("You won: {0} items", wonRewards ? wonRewards->size() : 0));
    // Ends the subscription after one delivery; the next start subscribes again.
    ResetSubscriptions();
}

void TestMiniGame::ResetSubscriptions() {
    starter_support::UnsubscribeReceiver(CookingMinigame.Get(), *this);
}
