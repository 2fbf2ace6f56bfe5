#pragma once

#include <string>

#include "platform/script.h"

// For UI buttons: their click list calls NextGameEvent, which sends GameEventName.
class GameEventSender final : public platform::Script {
    PIMO_COMPONENT(GameEventSender)
    static void Declare(platform::Declaration<GameEventSender>& declaration) {
        declaration.Field("GameEventName", &GameEventSender::GameEventName);
        declaration.Operation<&GameEventSender::NextGameEvent>("NextGameEvent");
    }

    std::string GameEventName;

    // Logs "NextScene", whatever the event's name, then sends GameEventName (also when empty).
    void NextGameEvent();
};
