/*
 * Checks that a single registration call makes the timing-bar scripts available to scene files
 * under their names, and that each runs a few frames with no field set. The table pairs each name
 * with its type, and the shared helper generates a scene from it and compares what was built.
 */
#include "timing_bar/kinds.h"

#include "tests/support/kind_registration.h"
#include "timing_bar/cooking_minigame_starter.h"
#include "timing_bar/item_pictures_library.h"
#include "timing_bar/minigame_start_example.h"
#include "timing_bar/mochi_pounding_minigame_controller.h"
#include "timing_bar/slider_minigame.h"
#include "timing_bar/slider_minigame_won_item_display.h"
#include "timing_bar/test_mini_game.h"

namespace {

TEST(TimingBarKinds, SceneFilesNameEveryScriptAndItPlaysWithNothingSet) {
    // The helper sees only the kinds listed here, so a newly registered script needs its own row
    // to be covered. Built objects are matched to rows by index.
    const platform::testing::ExpectedKind expected[] = {
        {"SliderMinigame", platform::TypeOf<SliderMinigame>()},
        {"SliderMinigameWonItemDisplay", platform::TypeOf<SliderMinigameWonItemDisplay>()},
        {"ItemPicturesLibrary", platform::TypeOf<ItemPicturesLibrary>()},
        {"MinigameStartExample", platform::TypeOf<MinigameStartExample>()},
        {"CookingMinigameStarter", platform::TypeOf<CookingMinigameStarter>()},
        {"TestMiniGame", platform::TypeOf<TestMiniGame>()},
        {"MochiPoundingMinigameController", platform::TypeOf<MochiPoundingMinigameController>()},
    };
    platform::testing::ExpectKindsPlayFromSceneFiles(&RegisterTimingBarKinds, expected);
}

}  // namespace
