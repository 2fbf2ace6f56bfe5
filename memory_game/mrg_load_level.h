#pragma once

#include <string>

#include "platform/objects/entity.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/assets.h"
#include "platform/scripts/script.h"

namespace MemoryRepeatGame {

// A button target that plays a loading sound and, after a delay, opens a web link, loads a named scene or
// reloads the current one; it can also send "StartGame" to the scene's object tagged "GameController".
class MRGLoadLevel : public platform::Script {
    PIMO_COMPONENT(MRGLoadLevel)
    static void Declare(platform::Declaration<MRGLoadLevel>& declaration);

    float loadDelay = 1.0f;
    std::string urlName;
    std::string levelName;
    const platform::SoundClip* soundLoad = nullptr;
    std::string soundSourceTag = "Sound";
    platform::Ref<platform::GameObject> soundSource;

    void LoadURL();
    void LoadLevel();
    void RestartLevel();
    void StartGame();

protected:
    void OnFirstFrame() override;

private:
    // Class-wide: whether some loader's "StartGame" message is being delivered right now.
    struct StartGameDelivery {
        bool underWay = false;
    };

    // Time scale back to 1 (the delayed call counts scaled time, so a request from a paused screen still
    // goes through), the loading sound, then the delayed call.
    void Request(platform::Name operation);
    void ExecuteLoadURL();
    void ExecuteLoadLevel();
    void ExecuteRestartLevel();

    platform::Ref<platform::GameObject> gameController_;
    bool warnedOfEcho_ = false;
};

}  // namespace MemoryRepeatGame
