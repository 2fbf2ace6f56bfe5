/*
 * Fills the given registry with the script classes of progress and navigation, one Add for each. A
 * new script class needs both its header and its own Add line here before this function registers
 * it.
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

void RegisterProgressKinds(platform::KindRegistry& kinds) {
    kinds.Add<LevelSelection>();
    kinds.Add<MoveToNextLevel>();
    kinds.Add<BackToMainMenu>();
    kinds.Add<Exit_script>();
    kinds.Add<OpenURL>();
    kinds.Add<DemoScenesGalleryManager>();
    kinds.Add<NumberGalleryLevelView>();
    kinds.Add<EasyMusicManager>();
    kinds.Add<EasySFXcontrol>();
}
