#pragma once

#include <cstdint>

#include "platform/scripts/script.h"

// In a level scene: when the level is finished, raises the stored progress ("levelAt") to the scene after
// this one. It never lowers it and loads nothing itself.
class MoveToNextLevel final : public platform::Script {
    PIMO_COMPONENT(MoveToNextLevel)
    static void Declare(platform::Declaration<MoveToNextLevel>& declaration);

    int32_t nextSceneLoad = 0;

    void OnNextSceneSave();

protected:
    void OnFirstFrame() override;
};
