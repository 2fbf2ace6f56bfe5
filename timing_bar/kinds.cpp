/*
 * Adds the timing-bar script classes to the registry it is given; a new script class needs its own
 * Add line here, and its header above, before scene files can name it.
 */
#include "timing_bar/kinds.h"

#include "timing_bar/cooking_minigame_starter.h"
#include "timing_bar/item_pictures_library.h"
#include "timing_bar/minigame_start_example.h"
#include "timing_bar/mochi_pounding_minigame_controller.h"
#include "timing_bar/slider_minigame.h"
#include "timing_bar/slider_minigame_won_item_display.h"
#include "timing_bar/test_mini_game.h"

void RegisterTimingBarKinds(platform::KindRegistry& kinds) {
    kinds.Add<SliderMinigame>();
    kinds.Add<SliderMinigameWonItemDisplay>();
    kinds.Add<ItemPicturesLibrary>();
    kinds.Add<MinigameStartExample>();
    kinds.Add<CookingMinigameStarter>();
    kinds.Add<TestMiniGame>();
    kinds.Add<MochiPoundingMinigameController>();
}
