#include "progress/level_selection.h"

#include "platform/runtime/runtime.h"

void LevelSelection::Declare(platform::Declaration<LevelSelection>& declaration) {
    declaration.Field("lvlButtons", &LevelSelection::lvlButtons)
        .Means("the level buttons in level order; those past the stored progress are disabled")
        .Field("FirstSceneIndex", &LevelSelection::FirstSceneIndex)
        .Means("scene index of the level the first button opens");
}

void LevelSelection::OnFirstFrame() {
    // Nothing stored yet: the first level is open.
    const int64_t unlockedLevel = GetRuntime().GetSettings().GetInt("levelAt", 1);
    for (size_t position = 0; position < lvlButtons.size(); ++position) {
        // In 64 bits, so a large FirstSceneIndex cannot wrap round to a small, unlocked-looking level.
        const int64_t level = static_cast<int64_t>(FirstSceneIndex) + static_cast<int64_t>(position);
        if (level <= unlockedLevel) {
            continue;  // never enabled here: left as the scene made it
        }
        if (platform::UiButton* button = lvlButtons[position].Get()) {
            button->Disable();
        }
    }
}
