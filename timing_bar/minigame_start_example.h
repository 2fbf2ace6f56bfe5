#pragma once

#include "platform/scripts/declaration.h"
#include "platform/scripts/script.h"
#include "timing_bar/required_reference.h"
#include "timing_bar/slider_minigame.h"
#include "timing_bar/won_reward.h"

// Starts the mining, cooking and fishing minigames from UI buttons with their rewards, and logs what was won.
class MinigameStartExample : public platform::Script {
    PIMO_COMPONENT(MinigameStartExample)
    static void Declare(platform::Declaration<MinigameStartExample>& declaration) {
        declaration.Field("FishingMinigame", &MinigameStartExample::FishingMinigame)
            .Means("the minigame StartFishingMinigame starts");
        declaration.Field("CookingMinigame", &MinigameStartExample::CookingMinigame)
            .Means("the minigame StartCookingMinigame starts");
        declaration.Field("MiningMinigame", &MinigameStartExample::MiningMinigame)
            .Means("the minigame StartMiningMinigame starts");
        declaration.Operation<&MinigameStartExample::StartMiningMinigame>("StartMiningMinigame")
            .Means("start the mining minigame with its three rewards and log what was won");
        declaration.Operation<&MinigameStartExample::StartCookingMinigame>("StartCookingMinigame")
            .Means("start the cooking minigame with its rewards and log what was won");
        declaration.Operation<&MinigameStartExample::StartFishingMinigame>("StartFishingMinigame")
            .Means("start the fishing minigame with its rewards and log what was won");
    }

    // Each subscribes WonItemsReceiver, also when the minigame then refuses to start because it runs: the
    // receiver is then called once per subscription. A minigame that is not set is reported and not started.
    void StartMiningMinigame();
    void StartCookingMinigame();
    void StartFishingMinigame();

    void WonItemsReceiver(const SharedWonRewards& wonRewards);

    platform::Ref<SliderMinigame> FishingMinigame;
    platform::Ref<SliderMinigame> CookingMinigame;
    platform::Ref<SliderMinigame> MiningMinigame;

private:
    void ResetSubscriptions();

    RequiredReferences required_;
};
