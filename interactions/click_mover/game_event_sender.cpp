/*
 * Handles a button click by logging, then sending through the runtime.
 */
#include "interactions/click_mover/game_event_sender.h"

#include "platform/runtime/runtime.h"

void GameEventSender::NextGameEvent() {
    GetLog().Info("NextScene");
    GetRuntime().GetGameEvents().Send(GameEventName);
}
