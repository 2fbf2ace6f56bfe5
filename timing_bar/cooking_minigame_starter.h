#pragma once

#include "platform/scripts/declaration.h"
#include "platform/scripts/script.h"
#include "timing_bar/slider_minigame.h"

// Starts minigames with an empty reward list from UI buttons and does not listen for the result.
class CookingMinigameStarter : public platform::Script {
    PIMO_COMPONENT(CookingMinigameStarter)
    static void Declare(platform::Declaration<CookingMinigameStarter>& declaration) {
        declaration.Field("FishingMinigame", &CookingMinigameStarter::FishingMinigame)
            .Means("the fishing minigame StartFishingMinigame starts");
        declaration.Field("cookingMinigame", &CookingMinigameStarter::cookingMinigame)
            .Means("the cooking minigame StartCookingMinigame starts");
        declaration.Operation<&CookingMinigameStarter::StartCookingMinigame>("StartCookingMinigame")
            .Means("start the cooking minigame with no rewards");
        declaration.Operation<&CookingMinigameStarter::StartFishingMinigame>("StartFishingMinigame")
            .Means("start the fishing minigame with no rewards");
    }

    // Each does nothing when its minigame is not set.
    void StartCookingMinigame();
    void StartFishingMinigame();

    platform::Ref<SliderMinigame> FishingMinigame;
    platform::Ref<SliderMinigame> cookingMinigame;
};
