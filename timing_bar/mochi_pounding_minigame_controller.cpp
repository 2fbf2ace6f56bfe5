/*
 * Watches a timing-bar minigame and swaps one renderer's picture to match the play. OnFrame first
 * works out whether a game is on, then turns zone crossings and rises of the hit count into
 * picture changes, while failures come in through public calls. Both paths share isInFailState_:
 * while it is set, OnFrame leaves the picture alone and SetIdleSprite refuses, until
 * OnMinigameStart or ResetToIdle clears it. The fields that remember the previous look let a
 * change be acted on once instead of in every frame.
 */
#include "timing_bar/mochi_pounding_minigame_controller.h"

#include <string>

#include "platform/objects/game_object.h"
#include "platform/ui/ui_slider.h"

void MochiPoundingMinigameController::Declare(
    platform::Declaration<MochiPoundingMinigameController>& declaration) {
    using Self = MochiPoundingMinigameController;
    declaration.Field("mochiPoundingSpriteRenderer", &Self::mochiPoundingSpriteRenderer_)
        .Means("the renderer whose picture follows the play; looked up on this object when not set");
    declaration.Field("idleSprite", &Self::idleSprite_).Means("picture while nothing special happens");
    declaration.Field("inSuccessAreaSprite", &Self::inSuccessAreaSprite_)
        .Means("picture while the marker is inside the zone");
    declaration.Field("successHitSprite", &Self::successHitSprite_)
        .Means("picture shown for a while after a success hit");
    declaration.Field("failPressOutsideSprite", &Self::failPressOutsideSprite_)
        .Means("picture after a press outside the zone; stays until a new start or close");
    declaration.Field("failBarEndSprite", &Self::failBarEndSprite_)
        .Means(
            "picture after the marker reached the bar's end with the Fail action; stays until a new start or "
            "close");
    declaration.Field("successHitDisplayDuration", &Self::successHitDisplayDuration_)
        .Means("seconds of real time the success-hit picture shows");
    declaration.Field("enableDebugLogs", &Self::enableDebugLogs_)
        .Means("write diagnostic lines about each picture change to the log");
    declaration.Operation<&Self::OnFailPressOutside>("OnFailPressOutside")
        .Means("show the pressed-outside picture and hold it");
    declaration.Operation<&Self::OnBarEndReachFail>("OnBarEndReachFail")
        .Means("show the bar-end picture and hold it, unless a failure picture already shows");
    declaration.Operation<&Self::ResetToIdle>("ResetToIdle")
        .Means("drop any held failure picture and show the idle one");
}

// Looks a field of the minigame up by its name at run time. The result is empty when there is no
// minigame, no value under that name, or a value that does not hold a T. A field renamed in the
// minigame therefore gives no compile error here: the callers just stop reacting.
template <typename T>
std::optional<T> MochiPoundingMinigameController::Read(std::string_view field) const {
    const SliderMinigame* minigame = sliderMinigame_.Get();
    if (minigame == nullptr) {
        return std::nullopt;
    }
    std::optional<platform::Value> value = GetRuntime().ReadState(*minigame, field);
    if (!value) {
        return std::nullopt;
    }
    if (const T* held = value->Get<T>()) {
        return *held;
    }
    return std::nullopt;
}

// --- Hooks ------------------------------------------------------------------------------------------------

void MochiPoundingMinigameController::OnFirstFrame() {
    sliderMinigame_ = GetComponent<SliderMinigame>();
    // The path is tried only when the setting is empty. If it finds nothing, the reference stays
    // unset and ShowSprite returns false, so the play is still followed but no picture changes.
    if (!mochiPoundingSpriteRenderer_) {
        if (platform::GameObject* found = Object().FindPath("Main image animator/MochiPounding1")) {
            mochiPoundingSpriteRenderer_ = found->GetComponent<platform::SpriteRenderer>();
        }
    }
}

void MochiPoundingMinigameController::OnFrame() {
    if (!sliderMinigame_) {
        return;
    }
    // Must come first: it refreshes isMinigameActive_, and on a new start clears isInFailState_,
    // both of which the next test reads.
    CheckMinigameState();
    if (!isMinigameActive_ || isInFailState_) {
        return;
    }
    // Compared with the previous frame's answer, so entering and leaving are each handled once per
    // crossing and not in every frame spent inside.
    const bool inside = IsInSuccessArea();
    if (inside && !wasInSuccessArea_) {
        OnEnterSuccessArea();
    } else if (!inside && wasInSuccessArea_) {
        OnExitSuccessArea();
    }
    wasInSuccessArea_ = inside;
    // After the zone change, so a hit in the frame the marker leaves the zone ends with the hit picture.
    CheckForSuccessHit();
}

void MochiPoundingMinigameController::OnLateFrame() {
    if (!enableDebugLogs_ || !isInFailState_) {
        return;
    }
    const platform::SpriteRenderer* renderer = mochiPoundingSpriteRenderer_.Get();
    if (renderer == nullptr) {
        return;
    }
    // A renderer without a picture is logged with an empty name.
    const platform::Sprite* sprite = renderer->GetSprite();
    DebugLog("In fail state - sprite: {0}, object active: {1}, renderer enabled: {2}",
             sprite != nullptr ? sprite->name : std::string(), renderer->Object().ActiveInHierarchy(),
             renderer->Enabled());
}

void MochiPoundingMinigameController::OnActivate() {
    DebugLog("MochiPoundingMinigameController enabled");
}

void MochiPoundingMinigameController::OnDeactivate() {
    // A hit display in progress ends without putting the idle picture back.
    StopAllRoutines();
    // isInFailState_ and wasMinigameRunning_ keep their values, so a held failure stays held and a
    // game that is still running is not taken for a new one after reactivation.
    wasInSuccessArea_ = false;
    isMinigameActive_ = false;
    lastSuccessHits_ = 0;
}

// --- Watching the minigame -------------------------------------------------------------------------------

void MochiPoundingMinigameController::CheckMinigameState() {
    const std::optional<bool> running = Read<bool>("isMinigameRunning");
    const std::optional<bool> finished = Read<bool>("isMinigameFinished");
    const std::optional<bool> closed = Read<bool>("isFinished");
    // All three values are needed. If one cannot be read, the flags stay as the last complete look
    // left them.
    if (!running || !finished || !closed) {
        return;
    }
    // Comes before the test for a new game, so a close and a restart seen in the same look still
    // count as a start: with closed, running and wasMinigameRunning_ all true, the flag drops to
    // false here and OnMinigameStart runs below.
    if (*closed && wasMinigameRunning_) {
        wasMinigameRunning_ = false;
        DebugLog("Game closed - ready for restart");
    }
    if (*running && !wasMinigameRunning_) {
        DebugLog("New game detected - resetting sprites");
        OnMinigameStart();
    }
    wasMinigameRunning_ = *running;
    // A game that is finished but still marked as running is not active: zone and hits are no
    // longer followed, yet wasMinigameRunning_ stays true, so it is not mistaken for a new start.
    isMinigameActive_ = *running && !*finished;
}

bool MochiPoundingMinigameController::IsInSuccessArea() const {
    const std::optional<platform::Ref<platform::Component>> barReference =
        Read<platform::Ref<platform::Component>>("Bar");
    const std::optional<float> left = Read<float>("successRangeXOnBar");
    // The name must be spelled exactly as the minigame registers it.
    const std::optional<float> width = Read<float>("succesRangeWidth");
    const std::optional<float> barWidth = Read<float>("barWidth");
    if (!barReference || !left || !width || !barWidth) {
        return false;
    }
    const platform::UiSlider* bar = barReference->As<platform::UiSlider>().Get();
    // The width is a divisor below, so a zero width counts as outside, as does a bar that yields
    // no slider.
    if (*barWidth == 0.0f || bar == nullptr) {
        return false;
    }
    const float value = bar->Value();
    // The zone is turned from bar units into a 0 to 100 scale to match the slider's value. With
    // left 50, width 30 and barWidth 200 it runs from 25 to 40. Both ends are excluded, so 25 is
    // outside and 26 is inside.
    return value > *left / *barWidth * 100.0f && value < (*left + *width) / *barWidth * 100.0f;
}

void MochiPoundingMinigameController::CheckForSuccessHit() {
    const std::optional<int32_t> hits = Read<int32_t>("successHits");
    if (!hits) {
        return;
    }
    // A rise by more than one between two looks shows one hit.
    if (*hits > lastSuccessHits_) {
        DebugLog("SUCCESS HIT detected!");
        OnSuccessHit();
    }
    // Stored also when the count fell, so counting goes on from the lower number: after 2, 0, 1
    // the last step shows a hit.
    lastSuccessHits_ = *hits;
}

void MochiPoundingMinigameController::OnMinigameStart() {
    DebugLog("OnMinigameStart called - isInFailState was: {0}", isInFailState_);
    // Has to be cleared before SetIdleSprite, which does nothing while a failure is held.
    isInFailState_ = false;
    wasInSuccessArea_ = false;
    lastSuccessHits_ = 0;
    SetIdleSprite();
    DebugLog("Mochi minigame started! Sprite reset to idle");
}

// --- Pictures ---------------------------------------------------------------------------------------------

bool MochiPoundingMinigameController::ShowSprite(const platform::Sprite* sprite) {
    platform::SpriteRenderer* renderer = mochiPoundingSpriteRenderer_.Get();
    // On false nothing was touched, and the renderer keeps the picture it had.
    if (renderer == nullptr || sprite == nullptr) {
        return false;
    }
    renderer->SetSprite(sprite);
    return true;
}

void MochiPoundingMinigameController::SetIdleSprite() {
    if (isInFailState_) {
        DebugLog("SetIdleSprite blocked - in fail state");
        return;
    }
    ShowSprite(idleSprite_);
}

void MochiPoundingMinigameController::OnEnterSuccessArea() {
    DebugLog("Entered success area - showing MochiPounding2");
    // Needs no check for a held failure, because OnFrame returns before the zone test in that
    // state.
    ShowSprite(inSuccessAreaSprite_);
}

void MochiPoundingMinigameController::OnExitSuccessArea() {
    if (isInFailState_) {
        DebugLog("OnExitSuccessArea blocked - in fail state");
        return;
    }
    DebugLog("Exited success area - back to idle");
    SetIdleSprite();
}

void MochiPoundingMinigameController::OnSuccessHit() {
    DebugLog("Showing success hit sprite (MochiPounding3)");
    // An earlier display is not stopped. With a duration of 1 second, hits at 0.0 and 0.6 set the
    // idle picture at 1.0 and again at 1.6.
    StartRoutine(ShowSuccessHitSprite());
}

platform::Routine MochiPoundingMinigameController::ShowSuccessHitSprite() {
    // The fail flag is tested only after the wait, so a failure picture put up in the meantime is
    // not replaced by idle.
    ShowSprite(successHitSprite_);
    // Real time: the picture shows for its full duration also while the game is paused.
    co_await platform::WaitSeconds{platform::Clock::Real, successHitDisplayDuration_};
    // Each display sets idle at its own end, even while a later one is still showing.
    if (!isInFailState_) {
        SetIdleSprite();
    }
}

// --- Messages -------------------------------------------------------------------------------------------

void MochiPoundingMinigameController::OnFailPressOutside() {
    DebugLog("FAIL - Pressed outside (MochiPounding4)");
    DebugLog("Renderer null? {0}", !mochiPoundingSpriteRenderer_);
    DebugLog("Fail sprite null? {0}", failPressOutsideSprite_ == nullptr);
    // Set even when the picture or the renderer is missing, so the zone and hit pictures stop
    // either way. There is no test for an earlier failure: this picture replaces a held bar-end
    // one, while OnBarEndReachFail gives way to any held failure.
    isInFailState_ = true;
    if (ShowSprite(failPressOutsideSprite_)) {
        // ShowSprite returned true, so the sprite is not null here.
        DebugLog("Sprite changed to: {0}", failPressOutsideSprite_->name);
    }
}

void MochiPoundingMinigameController::OnBarEndReachFail() {
    if (isInFailState_) {
        DebugLog("OnBarEndReachFail called but already in fail state - ignoring");
        return;
    }
    DebugLog("FAIL - Bar end reached (MochiPounding5)");
    DebugLog("Renderer null? {0}", !mochiPoundingSpriteRenderer_);
    DebugLog("Fail bar end sprite null? {0}", failBarEndSprite_ == nullptr);
    isInFailState_ = true;
    if (ShowSprite(failBarEndSprite_)) {
        DebugLog("Sprite changed to: {0}", failBarEndSprite_->name);
    }
}

void MochiPoundingMinigameController::ResetToIdle() {
    DebugLog("ResetToIdle called - forcing sprite back to idle");
    wasInSuccessArea_ = false;
    isMinigameActive_ = false;
    isInFailState_ = false;
    // With this cleared, a minigame that still reads as running in the next frame is treated as a
    // new start.
    wasMinigameRunning_ = false;
    lastSuccessHits_ = 0;
    ShowSprite(idleSprite_);
}
