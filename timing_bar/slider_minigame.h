#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/media/animation_controller.h"
#include "platform/media/particle_effect.h"
#include "platform/media/sound_source.h"
#include "platform/objects/color.h"
#include "platform/runtime/runtime.h"
#include "platform/scripts/declaration.h"
#include "platform/scripts/event.h"
#include "platform/scripts/script.h"
#include "platform/ui/callback_list.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "platform/ui/ui_slider.h"
#include "timing_bar/required_reference.h"
#include "timing_bar/slider_minigame_reward.h"
#include "timing_bar/won_reward.h"

// A timing-bar minigame on its UI panel: a marker (the bar's value, 0 to 100) sweeps the bar in real
// time, and each press of the trigger is judged against a success zone laid over the bar. The script owns
// the whole cycle of its panel: start, start delay, sweep, judging, end, result screen and close.
//
// Class-level operations take the run (platform::Runtime&) as their first argument: class-wide state lives
// in the run, one copy per program run, shared by every instance in every scene.
class SliderMinigame : public platform::Script {
    PIMO_COMPONENT(SliderMinigame)
    static void Declare(platform::Declaration<SliderMinigame>& declaration);

    enum class BarEndReachAction : int32_t { RetunToStart = 0, Fail = 1 };
    enum class SuccessHitAction : int32_t { EndMinigame = 0, IncreaseSpeedAndReset = 1 };
    enum class WinCounterAnimations : int32_t { None = 0, ScaleDown = 1, Slide = 2 };

    // The win callbacks: subscribers receive the won rewards of one finished minigame.
    using ItemsWin = void(const SharedWonRewards& wonRewards);
    using ItemsWinEvent = platform::Event<SharedWonRewards>;
    using WinCallback = std::function<void()>;
    using _winCallbackResults = std::function<void(int32_t resultCount)>;

    static constexpr size_t kDisplayOffsetCount = 10;
    using DisplayOffsets = std::array<float, kDisplayOffsetCount>;

    // --- Starts ---------------------------------------------------------------------------------------
    // Starts this instance at its next frame step with `rewards` as the class-wide reward list: the list
    // object itself, shared with the caller. Refused, with a warning, while this instance runs.
    void Begin(SharedRewardList rewards);
    // As above with a one-record list: the current class-wide list is emptied in place (it may be a list a
    // starter passed earlier) and `reward` added to it.
    void Begin(std::shared_ptr<const SliderMinigameReward> reward);

    // Class-wide starts: the first instance whose frame step sees the request starts. They never refuse and
    // never mark an instance as running.
    static void G_Begin(platform::Runtime& runtime, std::shared_ptr<const SliderMinigameReward> reward);
    static void G_Begin(platform::Runtime& runtime, SharedRewardList rewards);
    static void G_Begin(platform::Runtime& runtime, WinCallback winCallback,
                        std::shared_ptr<const SliderMinigameReward> reward);
    static void G_Begin(platform::Runtime& runtime, WinCallback winCallback, SharedRewardList rewards);
    static void G_Begin(platform::Runtime& runtime, _winCallbackResults winCallback,
                        SharedRewardList rewards);

    void SetMainPicture(const platform::Sprite* sprite);
    static void G_SetMainPicture(platform::Runtime& runtime, const platform::Sprite* sprite);

    // Hides the panel after CloseDelay; a minigame still running closes without result or rewards.
    void CloseMiniGame();
    // Whether a trigger went down in this frame.
    bool CheckInputs() const;

    // --- Win events -----------------------------------------------------------------------------------
    // The class-wide event outlives every scene: a receiver bound by pointer must unsubscribe before it is
    // destroyed, or subscribe through a weak reference as the starters do.
    ItemsWinEvent& OnMinigameItemsWin() { return OnMinigameItemsWin_; }
    static ItemsWinEvent& OnAnyMinigameItemsWin(platform::Runtime& runtime);

    // The class-wide reward list as it stands (for the scripts that build on it and for inspection).
    static SharedRewardList PossibleRewards(platform::Runtime& runtime);

    // --- Public settings ------------------------------------------------------------------------------
    platform::CallbackList OnBarEndReachFail;
    bool ForceStart = false;
    bool RandomizePosition = false;
    bool TriggerByLeftMouseButton = false;
    platform::KeyCode TriggerKey = platform::KeyCode::None;
    bool RandomizeChance = false;
    float MinChance = 0.0f;
    float MaxChance = 0.0f;
    platform::Ref<platform::GameObject> RestartButtonActive;
    std::string GameEventName;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    struct ClassWide {
        WinCallback _winCallback;
        _winCallbackResults _winCallbackWithResults;
        ItemsWinEvent OnAnyMinigameItemsWin;
        platform::Ref<platform::UiImage> g_MainPicture;
        bool InitializeAllMinigames = false;
        SharedRewardList _possibleRewards = std::make_shared<SliderMinigameRewardList>();
    };
    static ClassWide& Shared(platform::Runtime& runtime) { return runtime.PerRun<ClassWide>(); }
    ClassWide& Shared() const { return Shared(GetRuntime()); }

    // Core (frame step and its parts).
    void StartInitialisation();
    void ClosePanel();
    void FinishedStep();
    void MoveBar(float realSeconds);
    bool IsOnSuccessArea() const;
    void SetSuccessHitArea();
    float SuccessBarPosition(float zoneWidth) const;
    void Randomization();
    void ResetStates();
    void ResetTimers();
    void ResetBar();
    void CheckAndSetDisplayText();
    void ShowSuccessAreaText(bool show);
    void ForcedStart();
    bool MayStart() const;

    // Results and rewards.
    void OnSuccessResult();
    void OnFailedResult();
    void SendEndGameEvent();
    void TriggerWinCounter();
    void ResultScreen();
    void ShowWonItems();
    DisplayOffsets GetDisplayOffsets(int32_t itemCount) const;
    void DistributeRewards(const SharedWonRewards& wonRewards);

    template <typename T>
    T* Required(const platform::Ref<T>& reference, std::string_view field) {
        return required_.Get(*this, reference, field);
    }

    // Dependencies.
    platform::Ref<platform::UiImage> SuccessRangeDisplay_;
    platform::Ref<platform::UiSlider> Bar_;
    platform::Ref<platform::AnimationController> BarAnimator_;
    platform::Ref<platform::AnimationController> MasterAnimator_;
    platform::Ref<platform::AnimationController> MainItemAnimator_;
    platform::Ref<platform::UiImage> MainPicture_;
    // Options.
    float minPosition_ = 0.0f;
    float maxPosition_ = 100.0f;
    BarEndReachAction onBarEndReachAction_ = BarEndReachAction::RetunToStart;
    SuccessHitAction onSuccessHitAction_ = SuccessHitAction::EndMinigame;
    std::string successHitBarAnim_;
    int32_t maxWins_ = 99;
    bool resetToStartOnSuccessHit_ = true;
    // Delay.
    float StartDelay_ = 0.0f;
    float CloseDelay_ = 0.0f;
    // Init settings.
    float Chance_ = 15.0f;
    float Position_ = 50.0f;
    // Speed.
    float Speed_ = 90.0f;
    float onSuccessHitSpeedIncrease_ = 1.5f;
    float maximumSpeed_ = 120.0f;
    // Success area text.
    bool DisplaySuccessAreaText_ = false;
    platform::Ref<platform::TextLabel> SuccessAreaTextComponent_;
    std::string InSuccessAreaText_;
    std::string OutsideSuccessAreaText_;
    platform::Color InSuccessAreaColor_;
    platform::Color OutsideSuccessAreaColor_;
    // Win counter display.
    bool HaveWinCounter_ = false;
    platform::Ref<platform::TextLabel> WinCounterTextComponent_;
    platform::Ref<platform::TextLabel> WinCounterOldTextComponent_;
    platform::Ref<platform::AnimationController> WinCounterAnim_;
    std::string WinAmountAfterText_;
    WinCounterAnimations winCounterAnimation_ = WinCounterAnimations::None;
    // Rewards.
    platform::Ref<platform::GameObject> RewardItemDisplayPrefab_;
    platform::Ref<platform::GameObject> RewardDisplay_;
    // Result screen.
    bool ShowResultScreen_ = false;
    bool ShowScore_ = false;
    platform::Ref<platform::TextLabel> ResultScreenTextComponent_;
    platform::Ref<platform::TextLabel> ScoreTextComponent_;
    platform::Ref<platform::AnimationController> ResultScreenAnimator_;
    platform::Ref<platform::AnimationController> ItemDisplayAnimator_;
    std::string AnyWinsText_;
    std::string ZeroWinsText_;
    std::string MaxWinsText_;
    float ItemOffset_ = 250.0f;
    // Particles.
    bool ShowParticles_ = false;
    platform::Ref<platform::ParticleEffect> SuccessAreaHitParticles_;
    platform::Ref<platform::ParticleEffect> FailedAreaHitParticles_;
    platform::Ref<platform::ParticleEffect> IdleParticles_;
    // Sounds.
    bool PlaySounds_ = false;
    bool PlaySuccessAreaEnterSfx_ = false;
    platform::Ref<platform::SoundSource> SuccessAreaHitSfx_;
    platform::Ref<platform::SoundSource> FailedAreaHitSfx_;
    platform::Ref<platform::SoundSource> SuccessAreaEnterSfx_;

    // Private state; the ones other scripts read by name are declared as state.
    platform::Ref<platform::UiRectangle> successRangeTransform_;
    platform::Ref<platform::UiRectangle> barTransform_;
    ItemsWinEvent OnMinigameItemsWin_;
    int32_t successHits_ = 0;
    float barWidth_ = 0.0f;
    float succesRangeWidth_ = 0.0f;
    float successRangeXOnBar_ = 0.0f;
    float timer_ = 0.0f;
    float currentSpeed_ = 0.0f;
    float closingTimer_ = 0.0f;
    bool sliderDirectionDown_ = false;
    bool isOnTextShown_ = false;
    bool isOnSuccessArea_ = false;
    bool isStartDelayed_ = false;
    bool isResultScreenShown_ = false;
    bool startCloseDelay_ = false;
    bool isSuccessAreaEnterSfxPlayed_ = false;
    bool isMinigameRunning_ = false;
    bool isMinigameFinished_ = false;
    bool isFinished_ = true;
    bool Initialize_ = false;
    std::vector<platform::Ref<platform::GameObject>> CachedRewards_;

    RequiredReferences required_;
};
