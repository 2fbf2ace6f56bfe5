/*
 * Both starts look up their reference at call time and hand Begin a new, empty list, so two games
 * never share one.
 */
#include "timing_bar/cooking_minigame_starter.h"

#include <memory>

void CookingMinigameStarter::StartCookingMinigame() {
    if (SliderMinigame* minigame = cookingMinigame.Get()) {
        minigame->Begin(std::make_shared<SliderMinigameRewardList>());
    }
}

void CookingMinigameStarter::StartFishingMinigame() {
    if (SliderMinigame* minigame = FishingMinigame.Get()) {
        minigame->Begin(std::make_shared<SliderMinigameRewardList>());
    }
}
