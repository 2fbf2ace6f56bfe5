/*
 * Hands the registration function for these scripts to a shared check, along with the scene-file
 * name and the type expected for each one.
 */
#include "progress/kinds.h"

#include "progress/back_to_main_menu.h"
#include "progress/demo_scenes_gallery_manager.h"
#include "progress/easy_music_manager.h"
#include "progress/easy_sfx_control.h"
#include "progress/exit_script.h"
#include "progress/level_selection.h"
#include "progress/move_to_next_level.h"
#include "progress/number_gallery_level_view.h"
#include "progress/open_url.h"
#include "tests/support/kind_registration.h"

namespace {

TEST(ProgressKinds, SceneFilesNameEveryScriptAndItPlaysWithNothingSet) {
    // Names are written out as text, apart from the types, so renaming a class does not silently
    // change the name expected in scene files. A newly registered script needs its own row to be
    // covered here.
    const platform::testing::ExpectedKind expected[] = {
        {"LevelSelection", platform::TypeOf<LevelSelection>()},
        {"MoveToNextLevel", platform::TypeOf<MoveToNextLevel>()},
        {"BackToMainMenu", platform::TypeOf<BackToMainMenu>()},
        {"Exit_script", platform::TypeOf<Exit_script>()},
        {"OpenURL", platform::TypeOf<OpenURL>()},
        {"DemoScenesGalleryManager", platform::TypeOf<DemoScenesGalleryManager>()},
        {"NumberGalleryLevelView", platform::TypeOf<NumberGalleryLevelView>()},
        {"EasyMusicManager", platform::TypeOf<EasyMusicManager>()},
        {"EasySFXcontrol", platform::TypeOf<EasySFXcontrol>()},
    };
    platform::testing::ExpectKindsPlayFromSceneFiles(&RegisterProgressKinds, expected);
}

}  // namespace
