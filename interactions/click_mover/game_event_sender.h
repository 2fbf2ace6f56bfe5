#pragma once

#include <string>

#include "platform/scripts/script.h"

// For UI buttons: their click list calls NextGameEvent, which sends GameEventName.
class GameEventSender final : public platform::Script {
    PIMO_COMPONENT(GameEventSender)
    static void Declare(platform::Declaration<GameEventSender>& declaration) {
        declaration.Field("GameEventName", &GameEventSender::GameEventName)
            .Means("game event NextGameEvent sends");
        declaration.Operation<&GameEventSender::NextGameEvent>("NextGameEvent")
            .Means("send GameEventName, for a button that moves the game on");
    }

    std::string GameEventName;

    // Logs "NextScene", whatever the event's name, then sends GameEventName (also when empty).
    void NextGameEvent();
};
