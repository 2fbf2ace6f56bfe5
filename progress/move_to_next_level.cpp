#include "progress/move_to_next_level.h"

#include "platform/runtime.h"

void MoveToNextLevel::Declare(platform::Declaration<MoveToNextLevel>& declaration) {
    declaration.Field("nextSceneLoad", &MoveToNextLevel::nextSceneLoad)
        .Operation<&MoveToNextLevel::OnNextSceneSave>("OnNextSceneSave");
}

void MoveToNextLevel::OnFirstFrame() {
    nextSceneLoad = GetRuntime().ActiveSceneIndex() + 1;
}

void MoveToNextLevel::OnNextSceneSave() {
    platform::StoredSettings& settings = GetRuntime().GetSettings();
    // Replaying an earlier level must not take progress away.
    if (nextSceneLoad > settings.GetInt("levelAt", 0)) {
        settings.SetInt("levelAt", nextSceneLoad);
    }
}
