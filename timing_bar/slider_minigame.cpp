/*
 * Runs one timing-bar panel as a frame-driven state machine. The starts only store rewards and
 * raise a flag; OnFrame picks the flag up, resets the panel, and then steers by its own flags:
 * closed, closing, finished, waiting out the start delay, or sweeping. While sweeping, a frame
 * moves the marker, tests it against the zone and judges a press, in that order. The zone is kept
 * in bar pixels and the marker in percent, so barWidth_, measured in OnFirstFrame, links the two.
 * The reward list, the win callbacks and the class-wide start flag are shared by the instances of
 * one run.
 */
#include "timing_bar/slider_minigame.h"

#include <string>
#include <vector>

#include "platform/objects/game_object.h"
#include "platform/text/text_format.h"
#include "timing_bar/item_pictures_library.h"

namespace {

// Lists the names in the numeric order of KeyCode, so the name at position n stands for code n;
// this holds as long as the codes run from 0 to kKeyCodeCount - 1 without gaps.
std::vector<std::string> KeyNames() {
    std::vector<std::string> names;
    for (size_t index = 0; index < platform::kKeyCodeCount; ++index) {
        names.emplace_back(platform::KeyCodeName(static_cast<platform::KeyCode>(index)));
    }
    return names;
}

// The forced start's test rewards: name, picture index, items per hit, required wins.
struct TestReward {
    const char* name;
    size_t spriteIndex;
    float itemsPerSuccessHit;
    int32_t requiredWins;
};
// Each spriteIndex equals the row's place in the table. ForcedStart relies on this when it
// compares the number of published pictures with the table size: with 2 published, 2 < 3 warns,
// and the row left without a picture is the third, index 2.
constexpr TestReward kTestRewards[] = {
    {"Test item 1", 0, 2.0f, 1},
    {"Test item 2", 1, 1.0f, 2},
    {"Test item 3", 2, 1.0f, 5},
};

}  // namespace

// One declaration lists every field, in one place, however many there are.
void SliderMinigame::Declare(  // NOLINT(readability-function-size)
    platform::Declaration<SliderMinigame>& declaration) {
    using Self = SliderMinigame;
    // Dependencies
    declaration.Field("SuccessRangeDisplay", &Self::SuccessRangeDisplay_)
        .Means("the image drawn as the success zone over the bar; the minigame sizes and places it");
    // IsOnSuccessArea compares this slider's raw value with percentages. With a range of 0 to 1,
    // for instance, the marker would never reach a zone that starts at 42.5.
    declaration.Field("Bar", &Self::Bar_)
        .Means("the slider whose value is the marker; its range should run from 0 to 100");
    declaration.Field("BarAnimator", &Self::BarAnimator_)
        .Means("plays the successHitBarAnim state on each success hit");
    declaration.Field("MasterAnimator", &Self::MasterAnimator_)
        .Means("animates the whole panel: state \"Show\" at the start, \"Hide\" at the close");
    declaration.Field("MainItemAnimator", &Self::MainItemAnimator_)
        .Means(
            "animates the main item's picture: \"SlightUpDownMovement\" at the start, flag \"Finished\" at "
            "the end");
    declaration.Field("MainPicture", &Self::MainPicture_)
        .Means("the image showing the item played for; SetMainPicture changes its sprite");
    // Custom events
    declaration.Field("OnBarEndReachFail", &Self::OnBarEndReachFail)
        .Means(
            "calls made when the result screen opens after the marker ran off the bar's end with the Fail "
            "action");
    // Options
    declaration.Field("ForceStart", &Self::ForceStart)
        .Means(
            "when on, the next frame starts a test run with three sample rewards and turns this off again");
    declaration.Field("RandomizePosition", &Self::RandomizePosition)
        .Means(
            "draw the zone's centre at random between minPosition and maxPosition at each start and re-arm");
    declaration.Field("minPosition", &Self::minPosition_)
        .Range(0.1f, 100.0f)
        .Means("lowest random zone centre, percent of the bar's width");
    declaration.Field("maxPosition", &Self::maxPosition_)
        .Range(0.1f, 100.0f)
        .Means("highest random zone centre, percent of the bar's width");
    declaration.Field("onBarEndReachAction", &Self::onBarEndReachAction_)
        .EnumNames({"RetunToStart", "Fail"})
        .Means("at the bar's end the marker turns back (RetunToStart) or the run ends as a failure (Fail)");
    declaration.Field("onSuccessHitAction", &Self::onSuccessHitAction_)
        .EnumNames({"EndMinigame", "IncreaseSpeedAndReset"})
        .Means(
            "a success hit ends the run (EndMinigame) or speeds the marker up and plays on "
            "(IncreaseSpeedAndReset)");
    declaration.Field("successHitBarAnim", &Self::successHitBarAnim_)
        .Means("animation state BarAnimator plays on a success hit; empty plays none");
    declaration.Field("maxWins", &Self::maxWins_)
        .Means(
            "success hits that end a speed-up run with the win counter on; also the score's total and the "
            "top result text");
    declaration.Field("resetToStartOnSuccessHit", &Self::resetToStartOnSuccessHit_)
        .Means("when the bar is re-armed after a hit, the marker jumps back to the start");
    // Interactions
    declaration.Field("TriggerByLeftMouseButton", &Self::TriggerByLeftMouseButton)
        .Means("a press of the main pointer button (mouse, or the first touch) counts as a trigger");
    declaration.Field("TriggerKey", &Self::TriggerKey)
        .EnumNames(KeyNames())
        .Means("a press of this key counts as a trigger; None for no key");
    // Delay
    declaration.Field("StartDelay", &Self::StartDelay_)
        .Means("seconds of real time between the start and the first move of the marker");
    declaration.Field("CloseDelay", &Self::CloseDelay_)
        .Means("seconds of real time between a close request and the hiding of the panel");
    // Chance
    declaration.Field("RandomizeChance", &Self::RandomizeChance)
        .Means("draw the zone's width at random between MinChance and MaxChance at each start and re-arm");
    declaration.Field("MinChance", &Self::MinChance)
        .Means("narrowest random zone width, percent of the bar's width");
    declaration.Field("MaxChance", &Self::MaxChance)
        .Means("widest random zone width, percent of the bar's width");
    // Init settings
    declaration.Field("Chance", &Self::Chance_)
        .Range(0.1f, 100.0f)
        .Means("the zone's width, percent of the bar's width");
    declaration.Field("Position", &Self::Position_)
        .Range(0.0f, 100.0f)
        .Means("the zone's centre, percent of the bar's width from its left end");
    // Speed
    declaration.Field("Speed", &Self::Speed_)
        .Range(10.0f, 120.0f)
        .Means("the marker's speed at each start, percent of the bar per second of real time");
    declaration.Field("onSuccessHitSpeedIncrease", &Self::onSuccessHitSpeedIncrease_)
        .Range(1.01f, 3.0f)
        .Means("factor the marker's speed is multiplied by on each hit with IncreaseSpeedAndReset");
    declaration.Field("maximumSpeed", &Self::maximumSpeed_)
        .Means(
            "cap on the marker's speed, percent of the bar per second; below Speed it becomes twice Speed");
    // Success area text
    declaration.Field("DisplaySuccessAreaText", &Self::DisplaySuccessAreaText_)
        .Means("show a text telling whether the marker is inside the zone");
    declaration.Field("SuccessAreaTextComponent", &Self::SuccessAreaTextComponent_)
        .Means("the label that shows the in-zone or outside text");
    declaration.Field("InSuccessAreaText", &Self::InSuccessAreaText_)
        .Means("shown while the marker is inside the zone");
    declaration.Field("OutsideSuccessAreaText", &Self::OutsideSuccessAreaText_)
        .Means("shown while the marker is outside the zone");
    declaration.Field("InSuccessAreaColor", &Self::InSuccessAreaColor_)
        .Means("colour of that text while the marker is inside the zone");
    declaration.Field("OutsideSuccessAreaColor", &Self::OutsideSuccessAreaColor_)
        .Means("colour of that text while the marker is outside the zone");
    // Win counter display
    declaration.Field("HaveWinCounter", &Self::HaveWinCounter_)
        .Means("count success hits on screen; with IncreaseSpeedAndReset, maxWins hits then end the run");
    declaration.Field("WinCounterTextComponent", &Self::WinCounterTextComponent_)
        .Means("the label showing the hit count followed by WinAmountAfterText");
    declaration.Field("WinCounterOldTextComponent", &Self::WinCounterOldTextComponent_)
        .Means("the label showing the previous count while the Slide animation plays");
    declaration.Field("WinCounterAnim", &Self::WinCounterAnim_)
        .Means("plays the counter's animation; without it the counter stops updating after the start");
    declaration.Field("WinAmountAfterText", &Self::WinAmountAfterText_)
        .Means("text written right after the hit count, such as \" wins\"");
    declaration.Field("winCounterAnimation", &Self::winCounterAnimation_)
        .EnumNames({"None", "ScaleDown", "Slide"})
        .Means("how the counter changes on a hit: no animation, ScaleDown or Slide");
    // Rewards
    declaration.Field("RewardItemDisplayPrefab", &Self::RewardItemDisplayPrefab_)
        .Means("template object copied once per won item; it carries a SliderMinigameWonItemDisplay");
    declaration.Field("RewardDisplay", &Self::RewardDisplay_)
        .Means("the object under which the won-item rows are placed");
    // Result screen
    declaration.Field("ShowResultScreen", &Self::ShowResultScreen_)
        .Means(
            "a finished run opens the result screen and waits for CloseMiniGame; off, it closes by itself "
            "and gives no rewards");
    declaration.Field("ShowScore", &Self::ShowScore_)
        .Means("also write the score (hits out of maxWins) on the result screen");
    declaration.Field("ResultScreenTextComponent", &Self::ResultScreenTextComponent_)
        .Means("the label that receives the result text");
    declaration.Field("ScoreTextComponent", &Self::ScoreTextComponent_)
        .Means("the label that receives the score");
    declaration.Field("ResultScreenAnimator", &Self::ResultScreenAnimator_)
        .Means("animates the result screen: \"Show\" when it opens, \"Hide\" at the close");
    declaration.Field("ItemDisplayAnimator", &Self::ItemDisplayAnimator_)
        .Means("animates the won items: \"Show\" once they are laid out, \"Hide\" at the close");
    declaration.Field("AnyWinsText", &Self::AnyWinsText_)
        .Means("result text after at least one hit but not exactly maxWins");
    declaration.Field("ZeroWinsText", &Self::ZeroWinsText_).Means("result text after no success hit");
    declaration.Field("MaxWinsText", &Self::MaxWinsText_).Means("result text after exactly maxWins hits");
    declaration.Field("ItemOffset", &Self::ItemOffset_)
        .Means("horizontal gap between neighbouring won-item rows, in design pixels");
    // Particles
    declaration.Field("ShowParticles", &Self::ShowParticles_).Means("play the hit and miss particle effects");
    declaration.Field("SuccessAreaHitParticles", &Self::SuccessAreaHitParticles_)
        .Means("particles played on a success hit");
    declaration.Field("FailedAreaHitParticles", &Self::FailedAreaHitParticles_)
        .Means("particles played on a press outside the zone");
    declaration.Field("IdleParticles", &Self::IdleParticles_)
        .Means("particles playing from the start until the run ends, whatever ShowParticles says");
    // Sounds
    declaration.Field("PlaySounds", &Self::PlaySounds_).Means("play the hit and miss sounds");
    declaration.Field("PlaySuccessAreaEnterSfx", &Self::PlaySuccessAreaEnterSfx_)
        .Means("play a sound each time the marker enters the zone, whatever PlaySounds says");
    declaration.Field("SuccessAreaHitSfx", &Self::SuccessAreaHitSfx_).Means("sound played on a success hit");
    declaration.Field("FailedAreaHitSfx", &Self::FailedAreaHitSfx_)
        .Means("sound played on a press outside the zone");
    declaration.Field("SuccessAreaEnterSfx", &Self::SuccessAreaEnterSfx_)
        .Means("sound played when the marker enters the zone");
    // Without a header
    declaration.Field("RestartButtonActive", &Self::RestartButtonActive)
        .Means("the restart button shown with the result screen; hidden again at the close");
    declaration.Field("GameEventName", &Self::GameEventName)
        .Means("game event sent when a run ends on success; empty sends none");

    // What sibling scripts read by name while the minigame runs.
    declaration.State("isMinigameRunning", &Self::isMinigameRunning_)
        .Means("true from a start until its close has finished");
    declaration.State("isMinigameFinished", &Self::isMinigameFinished_)
        .Means("true once the run has ended, until the next start");
    // Starts out true, so OnFrame stops early on a panel that has not been started yet.
    declaration.State("isFinished", &Self::isFinished_)
        .Means("true while the panel is closed and nothing moves");
    declaration.State("successRangeXOnBar", &Self::successRangeXOnBar_)
        .Means("the zone's left edge from the bar's left end, in design pixels");
    // The spelling is part of the name other scripts look up, so changing it here alone would
    // break their reads.
    declaration.State("succesRangeWidth", &Self::succesRangeWidth_)
        .Means("the zone's width, in design pixels");
    declaration.State("barWidth", &Self::barWidth_)
        .Means("the bar's width, in design pixels, measured at the first frame");
    declaration.State("successHits", &Self::successHits_).Means("success hits since the current run started");

    // Reached from the scene's UI buttons.
    declaration.Operation<&Self::CloseMiniGame>("CloseMiniGame")
        .Means("hide the panel after CloseDelay; a run still going closes without result or rewards");
    declaration.Operation<&Self::SetMainPicture>("SetMainPicture").Means("put this sprite on MainPicture");
}

// --- Starts -------------------------------------------------------------------------------------------

bool SliderMinigame::MayStart() const {
    // Begin sets the flag and ClosePanel clears it, so the refusal lasts through the result screen
    // and CloseDelay, not just the sweep.
    if (!isMinigameRunning_) {
        return true;
    }
    GetLog().Warning(platform::FormatText("Tried to start alrady running minigame {0}!", Object().Name()));
    return false;
}

// Only prepares the run: the list is handed over now, and the reset of the panel waits for the
// next OnFrame. A refused call leaves the current class-wide list untouched.
void SliderMinigame::Begin(SharedRewardList rewards) {
    if (!MayStart()) {
        return;
    }
    ClassWide& shared = Shared();
    if (rewards) {
        shared._possibleRewards = std::move(rewards);
    } else {
        // No list at all is taken as an empty one, the way the class-wide start takes it.
        shared._possibleRewards->clear();
    }
    Initialize_ = true;
    isMinigameRunning_ = true;
}

void SliderMinigame::Begin(std::shared_ptr<const SliderMinigameReward> reward) {
    if (!MayStart()) {
        return;
    }
    // Dereferenced without a check: ClassWide creates an empty list up front and the starts store
    // a new pointer only after testing it, so it is not null here.
    SliderMinigameRewardList& list = *Shared()._possibleRewards;
    list.clear();
    // No record is no reward: the list stays empty rather than holding a hole.
    if (reward) {
        list.push_back(std::move(reward));
    }
    Initialize_ = true;
    isMinigameRunning_ = true;
}

// Unlike Begin, this does not ask MayStart. OnFrame reads the class-wide flag before it looks at
// the panel's own state, so an instance in mid-run can take the request and restarts from zero
// hits.
void SliderMinigame::G_Begin(platform::Runtime& runtime, std::shared_ptr<const SliderMinigameReward> reward) {
    ClassWide& shared = Shared(runtime);
    shared._possibleRewards->clear();
    if (reward) {
        shared._possibleRewards->push_back(std::move(reward));
    }
    shared.InitializeAllMinigames = true;
}

void SliderMinigame::G_Begin(platform::Runtime& runtime, SharedRewardList rewards) {
    ClassWide& shared = Shared(runtime);
    if (rewards) {
        shared._possibleRewards = std::move(rewards);
    } else {
        shared._possibleRewards->clear();
    }
    shared.InitializeAllMinigames = true;
}

void SliderMinigame::G_Begin(platform::Runtime& runtime, WinCallback winCallback,
                             std::shared_ptr<const SliderMinigameReward> reward) {
    G_Begin(runtime, std::move(reward));
    Shared(runtime)._winCallback = std::move(winCallback);
}

void SliderMinigame::G_Begin(platform::Runtime& runtime, WinCallback winCallback, SharedRewardList rewards) {
    G_Begin(runtime, std::move(rewards));
    Shared(runtime)._winCallback = std::move(winCallback);
}

void SliderMinigame::G_Begin(platform::Runtime& runtime, _winCallbackResults winCallback,
                             SharedRewardList rewards) {
    G_Begin(runtime, std::move(rewards));
    Shared(runtime)._winCallbackWithResults = std::move(winCallback);
}

void SliderMinigame::SetMainPicture(const platform::Sprite* sprite) {
    if (platform::UiImage* picture = Required(MainPicture_, "MainPicture")) {
        picture->SetSprite(sprite);
    }
}

void SliderMinigame::G_SetMainPicture(platform::Runtime& runtime, const platform::Sprite* sprite) {
    // The target is the MainPicture of the instance that last ran OnFirstFrame, since each one
    // overwrites the shared reference there.
    if (platform::UiImage* picture = Shared(runtime).g_MainPicture.Get()) {
        picture->SetSprite(sprite);
        return;
    }
    runtime.GetLog().Warning(
        "SliderMinigame has no g_MainPicture (no minigame with a MainPicture has started); the picture is "
        "not changed");
}

SliderMinigame::ItemsWinEvent& SliderMinigame::OnAnyMinigameItemsWin(platform::Runtime& runtime) {
    return Shared(runtime).OnAnyMinigameItemsWin;
}

// Hands out the live list, not a copy: a caller that edits it edits the class-wide rewards, while
// a later start with its own list leaves the caller holding the old one.
SharedRewardList SliderMinigame::PossibleRewards(platform::Runtime& runtime) {
    return Shared(runtime)._possibleRewards;
}

// Only raises the request; OnFrame counts CloseDelay and then calls ClosePanel. On a closed panel
// the request has no effect, because OnFrame returns before reading it and the next start clears
// it.
void SliderMinigame::CloseMiniGame() {
    startCloseDelay_ = true;
    SendMessage("ResetToIdle");
}

bool SliderMinigame::CheckInputs() const {
    const platform::InputState& input = GetInput();
    if (TriggerByLeftMouseButton && input.PointerButtonDown(0)) {
        return true;
    }
    return input.KeyDown(TriggerKey);
}

// --- Hooks --------------------------------------------------------------------------------------------

void SliderMinigame::OnFirstFrame() {
    // The bar's width is measured once; later changes of its size are not seen.
    if (platform::UiSlider* bar = Required(Bar_, "Bar")) {
        barTransform_ = bar->GetComponent<platform::UiRectangle>();
        if (!barTransform_) {
            required_.Report(*this, "UiRectangle on its Bar");
        }
    }
    // Without a rectangle barWidth_ stays 0, and IsOnSuccessArea then answers false wherever the
    // marker is, so a run can be played but not hit.
    if (platform::UiRectangle* barRectangle = barTransform_.Get()) {
        barWidth_ = barRectangle->Width();
    }
    if (platform::UiImage* zone = Required(SuccessRangeDisplay_, "SuccessRangeDisplay")) {
        successRangeTransform_ = zone->GetComponent<platform::UiRectangle>();
        if (!successRangeTransform_) {
            required_.Report(*this, "UiRectangle on its SuccessRangeDisplay");
        }
    }
    // Checked once, at the first frame. With Speed 110 and a cap of 100 the cap becomes 220; with
    // Speed 90 and a cap of 120, or with both equal, it stays as set.
    if (maximumSpeed_ < Speed_) {
        maximumSpeed_ = Speed_ * 2.0f;
    }
    Shared().g_MainPicture = MainPicture_;
    currentSpeed_ = Speed_;
}

void SliderMinigame::OnFrame() {
    // Handled before the start check, so a forced start takes effect in this same frame. The flag
    // is cleared even if Begin refused, which keeps the warning from repeating on each frame.
    if (ForceStart) {
        ForcedStart();
        ForceStart = false;
    }

    if (Initialize_ || Shared().InitializeAllMinigames) {
        StartInitialisation();
    }

    if (isFinished_) {
        return;
    }
    // Real time: the sweep and both delays keep their pace when game time is slowed or paused.
    const float realSeconds = GetTime().UnscaledDeltaTime();

    // Tested before the finished and sweeping branches, so a close request freezes the marker and
    // keeps FinishedStep from showing the restart button again. With CloseDelay 0 the panel closes
    // on the first pass here.
    if (startCloseDelay_) {
        closingTimer_ += realSeconds;
        if (closingTimer_ < CloseDelay_) {
            return;
        }
        ClosePanel();
        return;
    }

    if (isMinigameFinished_) {
        FinishedStep();
        return;
    }

    if (!isStartDelayed_) {
        // The frame that completes the delay also moves the marker by its full length. With
        // StartDelay 0.5 and frames of 0.2 seconds the timer reads 0.2, 0.4, 0.6, and the third
        // frame moves the marker by 0.2 seconds' worth.
        timer_ += realSeconds;
        if (timer_ < StartDelay_) {
            return;
        }
        isStartDelayed_ = true;
    }

    MoveBar(realSeconds);
    // Tested after the move, so a press is judged against the position the marker has in this
    // frame, not the one before.
    isOnSuccessArea_ = IsOnSuccessArea();

    if (isOnSuccessArea_ && PlaySuccessAreaEnterSfx_ && !isSuccessAreaEnterSfxPlayed_) {
        if (platform::SoundSource* enterSound = SuccessAreaEnterSfx_.Get()) {
            enterSound->Play();
        } else {
            // The flag below is set in this case too, so a missing sound warns once per press
            // instead of on each frame inside the zone.
            GetLog().Warning(platform::FormatText("Missing SuccessAreaEnterSfx in {0}!", Object().Name()));
        }
        // Once per press, however often the marker passes through the zone in between.
        isSuccessAreaEnterSfxPlayed_ = true;
    }

    if (CheckInputs()) {
        if (isOnSuccessArea_) {
            OnSuccessResult();
        } else {
            OnFailedResult();
        }
        // Puts the outside text up and clears isOnTextShown_, so the check below writes the inside
        // text again if isOnSuccessArea_ is still set.
        if (DisplaySuccessAreaText_) {
            ShowSuccessAreaText(false);
        }
        isSuccessAreaEnterSfxPlayed_ = false;
    }

    if (DisplaySuccessAreaText_) {
        CheckAndSetDisplayText();
    }
}

void SliderMinigame::ForcedStart() {
    platform::Runtime& runtime = GetRuntime();
    const size_t published = ItemPicturesLibrary::SpriteCount(runtime);
    if (published < std::size(kTestRewards)) {
        // Play goes on: the test items past the published pictures simply show none.
        GetLog().Warning(platform::FormatText(
            "ForceStart on {0}: ItemPicturesLibrary has published {1} of the {2} test item pictures; the "
            "others show no picture",
            Object().Name(), published, std::size(kTestRewards)));
    }
    // A new list for each test run, because Begin makes it the class-wide one; refilling the
    // current list would alter one that an earlier starter may still hold.
    auto rewards = std::make_shared<SliderMinigameRewardList>();
    for (const TestReward& test : kTestRewards) {
        rewards->push_back(
            SliderMinigameReward::Create(test.name, ItemPicturesLibrary::SpriteAt(runtime, test.spriteIndex),
                                         test.itemsPerSuccessHit, test.requiredWins));
    }
    // Goes through the ordinary start and its check: while the panel runs, the test list is
    // dropped and the current run continues.
    Begin(std::move(rewards));
}

// Brings the panel to the state of a fresh run, whatever state it was in. Rewards and callbacks
// are left alone, since the starter has already stored them in the class-wide state.
void SliderMinigame::StartInitialisation() {
    ResetStates();
    ResetTimers();
    // ResetBar already places the zone, but from the old Position_ and Chance_; the draw comes
    // after it, so SetSuccessHitArea is called again below. Without that second call the picture
    // and the judged range would lag one draw behind.
    ResetBar();
    Randomization();
    successHits_ = 0;
    GetLog().Info(platform::FormatText("{0} started minigame", Object().Name()));
    SetSuccessHitArea();
    if (HaveWinCounter_) {
        if (platform::TextLabel* counter = Required(WinCounterTextComponent_, "WinCounterTextComponent")) {
            counter->SetText("0" + WinAmountAfterText_);
        }
    }
    if (platform::AnimationController* master = Required(MasterAnimator_, "MasterAnimator")) {
        master->Play("Show");
    }
    if (platform::ParticleEffect* idle = IdleParticles_.Get()) {
        idle->Play();
    }
    platform::Runtime& runtime = GetRuntime();
    // Rows of the previous run live until this point, so closing the panel does not remove them
    // while its animation plays. A row already gone gives null and is skipped.
    for (const platform::Ref<platform::GameObject>& row : CachedRewards_) {
        if (platform::GameObject* object = row.Get()) {
            runtime.Destroy(*object);
        }
    }
    CachedRewards_.clear();
    if (platform::AnimationController* mainItem = Required(MainItemAnimator_, "MainItemAnimator")) {
        mainItem->SetBool("Finished", false);
        mainItem->Play("SlightUpDownMovement");
    }
    Initialize_ = false;
    currentSpeed_ = Speed_;
    Shared().InitializeAllMinigames = false;
}

// Does not reset timers or flags beyond the two at the end; the next start does that.
// startCloseDelay_ stays set, but isFinished_ makes OnFrame return before reading it.
void SliderMinigame::ClosePanel() {
    if (platform::GameObject* restart = Required(RestartButtonActive, "RestartButtonActive")) {
        restart->SetActive(false);
    }
    if (platform::AnimationController* result = Required(ResultScreenAnimator_, "ResultScreenAnimator")) {
        result->Play("Hide");
    }
    if (platform::AnimationController* items = Required(ItemDisplayAnimator_, "ItemDisplayAnimator")) {
        items->Play("Hide");
    }
    if (platform::AnimationController* master = Required(MasterAnimator_, "MasterAnimator")) {
        master->Play("Hide");
    }
    isFinished_ = true;
    isMinigameRunning_ = false;
}

void SliderMinigame::FinishedStep() {
    // With the result screen on, the panel waits here until CloseMiniGame; with it off, the
    // request is raised at once and OnFrame starts counting CloseDelay on the next frame.
    if (ShowResultScreen_) {
        if (platform::AnimationController* mainItem = Required(MainItemAnimator_, "MainItemAnimator")) {
            mainItem->SetBool("Finished", true);
        }
        // This step repeats while the panel waits, so the flag guards against opening the screen a
        // second time; ResetStates clears it for the next run.
        if (!isResultScreenShown_) {
            ResultScreen();
        }
        if (platform::GameObject* restart = Required(RestartButtonActive, "RestartButtonActive")) {
            restart->SetActive(true);
        }
    } else {
        startCloseDelay_ = true;
    }
    if (platform::ParticleEffect* idle = IdleParticles_.Get()) {
        idle->Stop();
    }
}

// --- Marker and zone ----------------------------------------------------------------------------------

void SliderMinigame::MoveBar(float realSeconds) {
    platform::UiSlider* bar = Required(Bar_, "Bar");
    if (bar == nullptr) {
        return;
    }
    const float value = bar->Value();
    if (sliderDirectionDown_) {
        // The turn at the bottom is below 1, not at 0, and the turning frame does not move.
        if (value < 1.0f) {
            sliderDirectionDown_ = false;
        } else {
            // From 2.0 a step of 1.8 leaves 0.2; the next frame sees that this is below 1 and
            // turns.
            bar->SetValue(value - realSeconds * currentSpeed_);
        }
        return;
    }
    if (value < bar->MaxValue()) {
        // With speed 90, a frame of 0.02 seconds adds 1.8 to the value. The end is only acted on
        // in a later frame, once the value read back has reached MaxValue.
        bar->SetValue(value + realSeconds * currentSpeed_);
        return;
    }
    if (onBarEndReachAction_ == BarEndReachAction::Fail) {
        isMinigameFinished_ = true;
        SendMessage("OnBarEndReachFail");
    } else {
        sliderDirectionDown_ = true;
    }
}

bool SliderMinigame::IsOnSuccessArea() const {
    const platform::UiSlider* bar = Bar_.Get();
    // A bar of no width has no zone; the bar missing was already reported by the step that moves it.
    if (bar == nullptr || barWidth_ == 0.0f) {
        return false;
    }
    const float value = bar->Value();
    // Both edges are excluded. For a bar 400 wide with the zone from 170 to 230, the limits are
    // 42.5 and 57.5, so a value of 50 hits and 42.5 misses.
    return value > successRangeXOnBar_ / barWidth_ * 100.0f &&
           value < (successRangeXOnBar_ + succesRangeWidth_) / barWidth_ * 100.0f;
}

void SliderMinigame::SetSuccessHitArea() {
    // Set before SuccessBarPosition is called, because that method reads it for the right-hand
    // limit. Chance 15 on a bar 400 wide gives 60.
    succesRangeWidth_ = Chance_ / 100.0f * barWidth_;
    platform::UiRectangle* zone = successRangeTransform_.Get();
    if (zone == nullptr) {
        // Without the zone's picture the zone still counts: the numbers are what the test reads.
        Required(SuccessRangeDisplay_, "SuccessRangeDisplay");
        successRangeXOnBar_ = SuccessBarPosition(succesRangeWidth_);
        return;
    }
    const platform::UiRectangle* barRectangle = barTransform_.Get();
    const float barHeight = barRectangle != nullptr ? barRectangle->Size().y : 0.0f;
    zone->SetSize({succesRangeWidth_, barHeight * 0.5f});
    successRangeXOnBar_ = SuccessBarPosition(zone->Width());
    const platform::Vector3 position = zone->LocalPosition();
    // The left edge goes unchanged into the local x, so the zone has to be anchored such that x 0
    // puts its left edge at the bar's left end. The y and z values stay as the scene set them.
    zone->SetLocalPosition({successRangeXOnBar_, position.y, position.z});
}

float SliderMinigame::SuccessBarPosition(float zoneWidth) const {
    // Turns the centre into a left edge, then keeps it on the bar. With a bar of 400 and a zone of
    // 60, Position 50 gives 170, Position 2 gives -22 and becomes 0, and Position 98 gives 362 and
    // becomes 340.
    float position = barWidth_ * (Position_ / 100.0f) - zoneWidth * 0.5f;
    if (position < 0.0f) {
        position = 0.0f;
    }
    // Applied last, so a zone wider than the bar ends up at a negative position.
    if (position > barWidth_ - succesRangeWidth_) {
        position = barWidth_ - succesRangeWidth_;
    }
    return position;
}

// --- Resets -------------------------------------------------------------------------------------------

void SliderMinigame::Randomization() {
    // The draws overwrite the settings themselves, so turning an option off later keeps the last
    // drawn value. They change numbers only: SetSuccessHitArea has to run afterwards for the zone
    // to follow.
    if (RandomizePosition) {
        Position_ = GetRandom().Range(minPosition_, maxPosition_);
    }
    if (RandomizeChance) {
        Chance_ = GetRandom().Range(MinChance, MaxChance);
    }
}

// Leaves isMinigameRunning_ alone, since Begin has set it before this runs, and leaves
// successHits_ to the caller.
void SliderMinigame::ResetStates() {
    isResultScreenShown_ = false;
    startCloseDelay_ = false;
    isMinigameFinished_ = false;
    isFinished_ = false;
    sliderDirectionDown_ = false;
    isOnTextShown_ = false;
    isOnSuccessArea_ = false;
    isStartDelayed_ = false;
}

// Neither timer is cleared where it runs out, so without this the next run could skip its start
// delay and close without waiting.
void SliderMinigame::ResetTimers() {
    closingTimer_ = 0.0f;
    timer_ = 0.0f;
}

void SliderMinigame::ResetBar() {
    // Applies to starts too, since StartInitialisation comes through here; with the setting off,
    // the marker begins where it last stood.
    if (resetToStartOnSuccessHit_) {
        if (platform::UiSlider* bar = Required(Bar_, "Bar")) {
            bar->SetValue(0.0f);
        }
    }
    SetSuccessHitArea();
}

// --- In-zone text -------------------------------------------------------------------------------------

void SliderMinigame::CheckAndSetDisplayText() {
    // Writes the label only when the marker crosses an edge, by comparing this frame's test with
    // the text shown last.
    if (isOnSuccessArea_ && !isOnTextShown_) {
        ShowSuccessAreaText(true);
    } else if (!isOnSuccessArea_ && isOnTextShown_) {
        ShowSuccessAreaText(false);
    }
}

void SliderMinigame::ShowSuccessAreaText(bool show) {
    // Recorded before the label is looked up, so the flag follows the marker even without a label
    // and the check does not call this method on each frame.
    isOnTextShown_ = show;
    platform::TextLabel* label = Required(SuccessAreaTextComponent_, "SuccessAreaTextComponent");
    if (label == nullptr) {
        return;
    }
    label->SetText(show ? InSuccessAreaText_ : OutsideSuccessAreaText_);
    label->SetColor(show ? InSuccessAreaColor_ : OutsideSuccessAreaColor_);
}
