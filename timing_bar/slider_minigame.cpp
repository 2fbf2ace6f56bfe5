#include "timing_bar/slider_minigame.h"

#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/text_format.h"
#include "timing_bar/item_pictures_library.h"

namespace {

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
constexpr TestReward kTestRewards[] = {
    {"Test item 1", 0, 2.0f, 1},
    {"Test item 2", 1, 1.0f, 2},
    {"Test item 3", 2, 1.0f, 5},
};

}  // namespace

void SliderMinigame::Declare(platform::Declaration<SliderMinigame>& declaration) {
    using Self = SliderMinigame;
    // Dependencies
    declaration.Field("SuccessRangeDisplay", &Self::SuccessRangeDisplay_);
    declaration.Field("Bar", &Self::Bar_);
    declaration.Field("BarAnimator", &Self::BarAnimator_);
    declaration.Field("MasterAnimator", &Self::MasterAnimator_);
    declaration.Field("MainItemAnimator", &Self::MainItemAnimator_);
    declaration.Field("MainPicture", &Self::MainPicture_);
    // Custom events
    declaration.Field("OnBarEndReachFail", &Self::OnBarEndReachFail);
    // Options
    declaration.Field("ForceStart", &Self::ForceStart);
    declaration.Field("RandomizePosition", &Self::RandomizePosition);
    declaration.Field("minPosition", &Self::minPosition_).Range(0.1f, 100.0f);
    declaration.Field("maxPosition", &Self::maxPosition_).Range(0.1f, 100.0f);
    declaration.Field("onBarEndReachAction", &Self::onBarEndReachAction_).EnumNames({"RetunToStart", "Fail"});
    declaration.Field("onSuccessHitAction", &Self::onSuccessHitAction_)
        .EnumNames({"EndMinigame", "IncreaseSpeedAndReset"});
    declaration.Field("successHitBarAnim", &Self::successHitBarAnim_);
    declaration.Field("maxWins", &Self::maxWins_);
    declaration.Field("resetToStartOnSuccessHit", &Self::resetToStartOnSuccessHit_);
    // Interactions
    declaration.Field("TriggerByLeftMouseButton", &Self::TriggerByLeftMouseButton);
    declaration.Field("TriggerKey", &Self::TriggerKey).EnumNames(KeyNames());
    // Delay
    declaration.Field("StartDelay", &Self::StartDelay_);
    declaration.Field("CloseDelay", &Self::CloseDelay_);
    // Chance
    declaration.Field("RandomizeChance", &Self::RandomizeChance);
    declaration.Field("MinChance", &Self::MinChance);
    declaration.Field("MaxChance", &Self::MaxChance);
    // Init settings
    declaration.Field("Chance", &Self::Chance_).Range(0.1f, 100.0f);
    declaration.Field("Position", &Self::Position_).Range(0.0f, 100.0f);
    // Speed
    declaration.Field("Speed", &Self::Speed_).Range(10.0f, 120.0f);
    declaration.Field("onSuccessHitSpeedIncrease", &Self::onSuccessHitSpeedIncrease_).Range(1.01f, 3.0f);
    declaration.Field("maximumSpeed", &Self::maximumSpeed_);
    // Success area text
    declaration.Field("DisplaySuccessAreaText", &Self::DisplaySuccessAreaText_);
    declaration.Field("SuccessAreaTextComponent", &Self::SuccessAreaTextComponent_);
    declaration.Field("InSuccessAreaText", &Self::InSuccessAreaText_);
    declaration.Field("OutsideSuccessAreaText", &Self::OutsideSuccessAreaText_);
    declaration.Field("InSuccessAreaColor", &Self::InSuccessAreaColor_);
    declaration.Field("OutsideSuccessAreaColor", &Self::OutsideSuccessAreaColor_);
    // Win counter display
    declaration.Field("HaveWinCounter", &Self::HaveWinCounter_);
    declaration.Field("WinCounterTextComponent", &Self::WinCounterTextComponent_);
    declaration.Field("WinCounterOldTextComponent", &Self::WinCounterOldTextComponent_);
    declaration.Field("WinCounterAnim", &Self::WinCounterAnim_);
    declaration.Field("WinAmountAfterText", &Self::WinAmountAfterText_);
    declaration.Field("winCounterAnimation", &Self::winCounterAnimation_)
        .EnumNames({"None", "ScaleDown", "Slide"});
    // Rewards
    declaration.Field("RewardItemDisplayPrefab", &Self::RewardItemDisplayPrefab_);
    declaration.Field("RewardDisplay", &Self::RewardDisplay_);
    // Result screen
    declaration.Field("ShowResultScreen", &Self::ShowResultScreen_);
    declaration.Field("ShowScore", &Self::ShowScore_);
    declaration.Field("ResultScreenTextComponent", &Self::ResultScreenTextComponent_);
    declaration.Field("ScoreTextComponent", &Self::ScoreTextComponent_);
    declaration.Field("ResultScreenAnimator", &Self::ResultScreenAnimator_);
    declaration.Field("ItemDisplayAnimator", &Self::ItemDisplayAnimator_);
    declaration.Field("AnyWinsText", &Self::AnyWinsText_);
    declaration.Field("ZeroWinsText", &Self::ZeroWinsText_);
    declaration.Field("MaxWinsText", &Self::MaxWinsText_);
    declaration.Field("ItemOffset", &Self::ItemOffset_);
    // Particles
    declaration.Field("ShowParticles", &Self::ShowParticles_);
    declaration.Field("SuccessAreaHitParticles", &Self::SuccessAreaHitParticles_);
    declaration.Field("FailedAreaHitParticles", &Self::FailedAreaHitParticles_);
    declaration.Field("IdleParticles", &Self::IdleParticles_);
    // Sounds
    declaration.Field("PlaySounds", &Self::PlaySounds_);
    declaration.Field("PlaySuccessAreaEnterSfx", &Self::PlaySuccessAreaEnterSfx_);
    declaration.Field("SuccessAreaHitSfx", &Self::SuccessAreaHitSfx_);
    declaration.Field("FailedAreaHitSfx", &Self::FailedAreaHitSfx_);
    declaration.Field("SuccessAreaEnterSfx", &Self::SuccessAreaEnterSfx_);
    // Without a header
    declaration.Field("RestartButtonActive", &Self::RestartButtonActive);
    declaration.Field("GameEventName", &Self::GameEventName);

    // What sibling scripts read by name while the minigame runs.
    declaration.State("isMinigameRunning", &Self::isMinigameRunning_);
    declaration.State("isMinigameFinished", &Self::isMinigameFinished_);
    declaration.State("isFinished", &Self::isFinished_);
    declaration.State("successRangeXOnBar", &Self::successRangeXOnBar_);
    declaration.State("succesRangeWidth", &Self::succesRangeWidth_);
    declaration.State("barWidth", &Self::barWidth_);
    declaration.State("successHits", &Self::successHits_);

    // Reached from the scene's UI buttons.
    declaration.Operation<&Self::CloseMiniGame>("CloseMiniGame");
    declaration.Operation<&Self::SetMainPicture>("SetMainPicture");
}

// --- Starts -------------------------------------------------------------------------------------------

bool SliderMinigame::MayStart() const {
    if (!isMinigameRunning_) {
        return true;
    }
    GetLog().Warning(platform::FormatText("Tried to start alrady running minigame {0}!", Object().Name()));
    return false;
}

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
    SliderMinigameRewardList& list = *Shared()._possibleRewards;
    list.clear();
    // No record is no reward: the list stays empty rather than holding a hole.
    if (reward) {
        list.push_back(std::move(reward));
    }
    Initialize_ = true;
    isMinigameRunning_ = true;
}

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

SharedRewardList SliderMinigame::PossibleRewards(platform::Runtime& runtime) {
    return Shared(runtime)._possibleRewards;
}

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
    if (platform::UiRectangle* barRectangle = barTransform_.Get()) {
        barWidth_ = barRectangle->Width();
    }
    if (platform::UiImage* zone = Required(SuccessRangeDisplay_, "SuccessRangeDisplay")) {
        successRangeTransform_ = zone->GetComponent<platform::UiRectangle>();
        if (!successRangeTransform_) {
            required_.Report(*this, "UiRectangle on its SuccessRangeDisplay");
        }
    }
    if (maximumSpeed_ < Speed_) {
        maximumSpeed_ = Speed_ * 2.0f;
    }
    Shared().g_MainPicture = MainPicture_;
    currentSpeed_ = Speed_;
}

void SliderMinigame::OnFrame() {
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
    const float realSeconds = GetTime().UnscaledDeltaTime();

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
        timer_ += realSeconds;
        if (timer_ < StartDelay_) {
            return;
        }
        isStartDelayed_ = true;
    }

    MoveBar(realSeconds);
    isOnSuccessArea_ = IsOnSuccessArea();

    if (isOnSuccessArea_ && PlaySuccessAreaEnterSfx_ && !isSuccessAreaEnterSfxPlayed_) {
        if (platform::SoundSource* enterSound = SuccessAreaEnterSfx_.Get()) {
            enterSound->Play();
        } else {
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
    auto rewards = std::make_shared<SliderMinigameRewardList>();
    for (const TestReward& test : kTestRewards) {
        rewards->push_back(
            SliderMinigameReward::Create(test.name, ItemPicturesLibrary::SpriteAt(runtime, test.spriteIndex),
                                         test.itemsPerSuccessHit, test.requiredWins));
    }
    Begin(std::move(rewards));
}

void SliderMinigame::StartInitialisation() {
    ResetStates();
    ResetTimers();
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
    if (ShowResultScreen_) {
        if (platform::AnimationController* mainItem = Required(MainItemAnimator_, "MainItemAnimator")) {
            mainItem->SetBool("Finished", true);
        }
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
            bar->SetValue(value - realSeconds * currentSpeed_);
        }
        return;
    }
    if (value < bar->MaxValue()) {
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
    return value > successRangeXOnBar_ / barWidth_ * 100.0f &&
           value < (successRangeXOnBar_ + succesRangeWidth_) / barWidth_ * 100.0f;
}

void SliderMinigame::SetSuccessHitArea() {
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
    zone->SetLocalPosition({successRangeXOnBar_, position.y, position.z});
}

float SliderMinigame::SuccessBarPosition(float zoneWidth) const {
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
    if (RandomizePosition) {
        Position_ = GetRandom().Range(minPosition_, maxPosition_);
    }
    if (RandomizeChance) {
        Chance_ = GetRandom().Range(MinChance, MaxChance);
    }
}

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

void SliderMinigame::ResetTimers() {
    closingTimer_ = 0.0f;
    timer_ = 0.0f;
}

void SliderMinigame::ResetBar() {
    if (resetToStartOnSuccessHit_) {
        if (platform::UiSlider* bar = Required(Bar_, "Bar")) {
            bar->SetValue(0.0f);
        }
    }
    SetSuccessHitArea();
}

// --- In-zone text -------------------------------------------------------------------------------------

void SliderMinigame::CheckAndSetDisplayText() {
    if (isOnSuccessArea_ && !isOnTextShown_) {
        ShowSuccessAreaText(true);
    } else if (!isOnSuccessArea_ && isOnTextShown_) {
        ShowSuccessAreaText(false);
    }
}

void SliderMinigame::ShowSuccessAreaText(bool show) {
    isOnTextShown_ = show;
    platform::TextLabel* label = Required(SuccessAreaTextComponent_, "SuccessAreaTextComponent");
    if (label == nullptr) {
        return;
    }
    label->SetText(show ? InSuccessAreaText_ : OutsideSuccessAreaText_);
    label->SetColor(show ? InSuccessAreaColor_ : OutsideSuccessAreaColor_);
}
