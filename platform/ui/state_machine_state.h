#pragma once

#include <string>
#include <vector>

#include "platform/objects/component.h"
#include "platform/objects/entity.h"
#include "platform/objects/game_object.h"
#include "platform/ui/callback_list.h"

namespace platform {

// One named state of the state machine on the same object, with what entering it does. The actions run in
// this order: deactivate, activate, the calls of onEnter, send the game event, load the scene.
class StateMachineState final : public Component {
    PIMO_COMPONENT(StateMachineState)
    static void Declare(Declaration<StateMachineState>& declaration) {
        declaration.Field("stateName", &StateMachineState::stateName)
            .Means("the state's name, which transitions and initialState use");
        declaration.Field("deactivate", &StateMachineState::deactivate)
            .Means("objects made inactive when this state is entered");
        declaration.Field("activate", &StateMachineState::activate)
            .Means("objects made active when this state is entered");
        declaration.Field("onEnter", &StateMachineState::onEnter)
            .Means("calls made when this state is entered, in order");
        declaration.Field("sendGameEvent", &StateMachineState::sendGameEvent)
            .Means("game event sent when this state is entered; empty sends none");
        declaration.Field("loadScene", &StateMachineState::loadScene)
            .NamesScene()
            .Means("a scene loaded when this state is entered; empty loads none");
    }

    std::string stateName;
    std::vector<Ref<GameObject>> deactivate;
    std::vector<Ref<GameObject>> activate;
    CallbackList onEnter;  // named operations of components, with at most one argument each
    std::string sendGameEvent;
    std::string loadScene;
};

}  // namespace platform
