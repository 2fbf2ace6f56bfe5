#pragma once

#include <string>

#include "platform/scripts/script.h"

namespace MemoryRepeatGame {

// Keeps one music object alive across scene loads: the first one of a run survives every load, and each
// later scene's own music object removes itself.
class MRGGlobalMusic : public platform::Script {
    PIMO_COMPONENT(MRGGlobalMusic)
    static void Declare(platform::Declaration<MRGGlobalMusic>& declaration);

    std::string musicTag = "Music";

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    // Kept for scenes and inspectors that read it; nothing advances it, and the check for duplicates does not
    // use it (an age of 0 on every music object cannot tell the first from the newcomer).
    float instanceTime_ = 0.0f;
    bool stayed_ = false;  // its OnCreate found no music object to yield to
};

}  // namespace MemoryRepeatGame
