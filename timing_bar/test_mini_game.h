/*
 * Declares a starter whose subscription lasts for one delivery: starting adds it, and receiving
 * the won items removes it.
 */
#pragma once

#include "platform/scripts/declaration.h"
#include "platform/scripts/script.h"
#include "timing_bar/required_reference.h"
#include "timing_bar/slider_minigame.h"
#include "timing_bar/won_reward.h"

// Starts the cooking minigame from a UI button with its one reward and logs what was won.
class TestMiniGame : public platform::Script {
    PIMO_COMPONENT(TestMiniGame)
    static void Declare(platform::Declaration<TestMiniGame>& declaration) {
        declaration.Field("CookingMinigame", &TestMiniGame::CookingMinigame)
            .Means("the minigame StartCookingMinigame starts");
        declaration.Operation<&TestMiniGame::StartCookingMinigame>("StartCookingMinigame")
            .Means("start the cooking minigame with its one reward and log what was won");
    }

    void StartCookingMinigame();
    // Called through the minigame's event. A null list is logged as 0 items.
    void WonItemsReceiver(const SharedWonRewards& wonRewards);

    // Must be set for a start to happen; without it StartCookingMinigame returns before
    // subscribing.
    platform::Ref<SliderMinigame> CookingMinigame;

private:
    // Does nothing when the minigame is gone.
    void ResetSubscriptions();

    RequiredReferences required_;
};
