#pragma once

#include "platform/objects/entity.h"
#include "platform/objects/game_object.h"
#include "platform/scripts/script.h"

namespace MemoryRepeatGame {

// Gives a screen's default button the UI focus when the screen is shown, can insist on it, and can give
// the focus back to what had it before.
class MRGSelectButton : public platform::Script {
    PIMO_COMPONENT(MRGSelectButton)
    static void Declare(platform::Declaration<MRGSelectButton>& declaration);

    platform::Ref<platform::GameObject> selectedButton;
    bool forceSelect = false;

    // Selects what was selected when this object last became active (nothing, if nothing was).
    void RevertSelection();

protected:
    void OnActivate() override;
    void OnFrame() override;

private:
    platform::Ref<platform::GameObject> previousButton_;
};

}  // namespace MemoryRepeatGame
