/*
 * Works out the index of the following scene once, at the first frame, and keeps it in
 * nextSceneLoad until OnNextSceneSave compares it with the stored progress and writes the larger
 * one back.
 */
#include "progress/move_to_next_level.h"

#include "platform/runtime/runtime.h"

void MoveToNextLevel::Declare(platform::Declaration<MoveToNextLevel>& declaration) {
    declaration.Field("nextSceneLoad", &MoveToNextLevel::nextSceneLoad)
        .Means("scene index of the next level; set from the running scene at the first frame")
        .Operation<&MoveToNextLevel::OnNextSceneSave>("OnNextSceneSave")
        .Means("store nextSceneLoad as the progress reached, unless more is already stored");
}

void MoveToNextLevel::OnFirstFrame() {
    nextSceneLoad = GetRuntime().GetActiveSceneIndex() + 1;
}

void MoveToNextLevel::OnNextSceneSave() {
    platform::StoredSettings& settings = GetRuntime().GetSettings();
    // Replaying an earlier level must not take progress away.
    if (nextSceneLoad > settings.GetInt("levelAt", 0)) {
        // With scene 3 active nextSceneLoad is 4, so a stored 3 becomes 4, while a stored 4 or 7
        // stays.
        settings.SetInt("levelAt", nextSceneLoad);
    }
}
