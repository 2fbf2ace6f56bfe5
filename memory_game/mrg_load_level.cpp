/*
 * Turns requests from the scene's buttons into delayed loads or link openings. LoadURL, LoadLevel
 * and RestartLevel each hand Request the name of their Execute counterpart, and Request plays the
 * sound and passes that name to Invoke, so the strings have to stay equal to the operation names
 * registered in Declare. StartGame takes a separate path: it sends its message at once, without
 * sound or delay, to the object OnFirstFrame found, under a flag shared by the loaders of a run.
 */
#include "memory_game/mrg_load_level.h"

#include "platform/media/sound_source.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/web_link.h"
#include "platform/text/text_format.h"

namespace MemoryRepeatGame {

void MRGLoadLevel::Declare(platform::Declaration<MRGLoadLevel>& declaration) {
    declaration.Field("loadDelay", &MRGLoadLevel::loadDelay)
        .Means("seconds of scaled time between a request and the load or link");
    declaration.Field("urlName", &MRGLoadLevel::urlName).Means("the web address LoadURL opens");
    declaration.Field("levelName", &MRGLoadLevel::levelName)
        .NamesScene()
        .Means("the scene this button loads");
    declaration.Field("soundLoad", &MRGLoadLevel::soundLoad)
        .Means("sound played when a load or link is requested");
    declaration.Field("soundSourceTag", &MRGLoadLevel::soundSourceTag)
        .Means("tag of the object that plays soundLoad, used when soundSource is unset");
    declaration.Field("soundSource", &MRGLoadLevel::soundSource)
        .Means("the object whose sound source plays soundLoad");
    declaration.State("gameController", &MRGLoadLevel::gameController_)
        .Means("the active object tagged \"GameController\", found at the first frame; StartGame reaches it");
    declaration.Operation<&MRGLoadLevel::LoadURL>("LoadURL").Means("after loadDelay, open urlName");
    declaration.Operation<&MRGLoadLevel::LoadLevel>("LoadLevel").Means("after loadDelay, load levelName");
    declaration.Operation<&MRGLoadLevel::RestartLevel>("RestartLevel")
        .Means("after loadDelay, load the running scene again");
    declaration.Operation<&MRGLoadLevel::ExecuteLoadURL>("ExecuteLoadURL").Means("open urlName now");
    declaration.Operation<&MRGLoadLevel::ExecuteLoadLevel>("ExecuteLoadLevel").Means("load levelName now");
    declaration.Operation<&MRGLoadLevel::ExecuteRestartLevel>("ExecuteRestartLevel")
        .Means("load the running scene again now");
    declaration.Operation<&MRGLoadLevel::StartGame>("StartGame")
        .Means("send the message StartGame to the game controller's object");
}

void MRGLoadLevel::OnFirstFrame() {
    platform::Runtime& runtime = GetRuntime();
    // Looked up once: if nothing carries the tag at this moment, StartGame stays without a target
    // and does nothing, even if such an object appears later.
    gameController_ = runtime.FindWithTag("GameController");
    // An empty tag would match every untagged object.
    if (!soundSource && !soundSourceTag.empty()) {
        soundSource = runtime.FindWithTag(soundSourceTag);
    }
}

void MRGLoadLevel::LoadURL() {
    Request("ExecuteLoadURL");
}

void MRGLoadLevel::LoadLevel() {
    Request("ExecuteLoadLevel");
}

void MRGLoadLevel::RestartLevel() {
    Request("ExecuteRestartLevel");
}

void MRGLoadLevel::Request(platform::Name operation) {
    GetRuntime().GetTime().SetTimeScale(1.0f);
    // A missing holder, clip or sound source costs only the sound; the request below is still
    // scheduled.
    if (platform::GameObject* holder = soundSource.Get(); holder != nullptr && soundLoad != nullptr) {
        if (auto* source = holder->GetComponent<platform::SoundSource>()) {
            source->PlayOneShot(soundLoad);
        }
    }
    Invoke(operation, loadDelay);
}

void MRGLoadLevel::ExecuteLoadURL() {
    // An empty name is no link at all; anything else but a web page or mail link is refused, warned.
    if (!urlName.empty() && platform::MayOpenLink(urlName, GetRuntime().GetLog())) {
        GetRuntime().OpenLink(urlName);
    }
}

void MRGLoadLevel::ExecuteLoadLevel() {
    // With no scene named, the request has already played its sound and waited out loadDelay, and
    // then ends here without a load.
    if (!levelName.empty()) {
        GetRuntime().LoadScene(levelName);
    }
}

void MRGLoadLevel::ExecuteRestartLevel() {
    platform::Runtime& runtime = GetRuntime();
    // The name is read after the delay, not at the press, so the scene active at this moment is
    // the one loaded again.
    runtime.LoadScene(runtime.GetActiveSceneName());
}

void MRGLoadLevel::StartGame() {
    platform::GameObject* target = gameController_.Get();
    if (target == nullptr) {
        return;
    }
    // One flag for the whole run rather than one per loader, so a message that reaches a different
    // loader is recognised as well as one that comes back to its sender.
    StartGameDelivery& delivery = GetRuntime().PerRun<StartGameDelivery>();
    if (delivery.underWay) {
        // A loader on the game-controller object hears the message it (or another loader) is delivering.
        // Sending it again would only echo it back without end, so the message reaches every other script
        // there once and no loader answers it.
        if (!warnedOfEcho_) {
            // Kept per loader, so each one warns at its first echo and later echoes return
            // quietly.
            warnedOfEcho_ = true;
            GetLog().Warning(
                platform::FormatText("MRGLoadLevel on \"{0}\" received \"StartGame\" while delivering it and "
                                     "does not send it again",
                                     Object().Name()));
        }
        return;
    }
    // Raised before the send and lowered straight after it, so the guard covers only scripts that
    // run inside SendMessage. The next click finds it down and sends again.
    delivery.underWay = true;
    SendMessage(*target, "StartGame");
    delivery.underWay = false;
}

}  // namespace MemoryRepeatGame
