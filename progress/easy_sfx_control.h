#pragma once

#include "platform/scripts/script.h"

// A placeholder behaviour on the sound effects object: it has no settings and does nothing.
class EasySFXcontrol final : public platform::Script {
    PIMO_COMPONENT(EasySFXcontrol)
    static void Declare(platform::Declaration<EasySFXcontrol>&) {}

protected:
    void OnFirstFrame() override {}
};
