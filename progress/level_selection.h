#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/entity.h"
#include "platform/scripts/script.h"
#include "platform/ui/ui_button.h"

// On the level-selection screen: once, when the screen starts, disables the level buttons that lie
// beyond the stored progress ("levelAt", the scene index of the highest unlocked level).
class LevelSelection final : public platform::Script {
    PIMO_COMPONENT(LevelSelection)
    static void Declare(platform::Declaration<LevelSelection>& declaration);

    // In level order: the button at position i opens the level at scene index FirstSceneIndex + i.
    std::vector<platform::Ref<platform::UiButton>> lvlButtons;
    int32_t FirstSceneIndex = 0;

protected:
    void OnFirstFrame() override;
};
