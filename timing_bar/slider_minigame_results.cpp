// What follows a judged press and the end of a minigame: hits, the win counter, the result screen, the
// won items and the hand-over of the won rewards.

#include <cstdint>
#include <string>

#include "platform/objects/game_object.h"
#include "platform/text/text_format.h"
#include "timing_bar/slider_minigame.h"
#include "timing_bar/slider_minigame_won_item_display.h"

// Counts the hit, then either speeds up and goes on or ends the minigame. State changes and the
// end event come first, so the callbacks and effects below already see the new hit count and
// isMinigameFinished_.
void SliderMinigame::OnSuccessResult() {
    ++successHits_;
    if (onSuccessHitAction_ == SuccessHitAction::IncreaseSpeedAndReset) {
        // The cap applies after multiplying: with a speed of 4, a factor of 1.5 and a maximum of
        // 5, the product 6 becomes 5.
        currentSpeed_ *= onSuccessHitSpeedIncrease_;
        if (currentSpeed_ > maximumSpeed_) {
            currentSpeed_ = maximumSpeed_;
        }
        // The zone is placed with the values drawn before; the new draw waits for the next placement.
        ResetBar();
        ResetStates();
        Randomization();
        // The maxWins_ test belongs to this branch, so with HaveWinCounter_ off a hit does not end
        // the minigame here. The counter is updated first and therefore also shows the final hit.
        if (HaveWinCounter_) {
            TriggerWinCounter();
            if (successHits_ == maxWins_) {
                isMinigameFinished_ = true;
                SendEndGameEvent();
            }
        }
    } else {
        // With any other action the first hit ends the minigame.
        isMinigameFinished_ = true;
        SendEndGameEvent();
    }

    // Copies: a callback may start a new class-wide start, which replaces the stored one while it runs.
    ClassWide& shared = Shared();
    if (WinCallback callback = shared._winCallback) {
        callback();
    }
    // Both callbacks run on every successful hit, not just the last; this one also receives the
    // count including the current hit.
    if (_winCallbackResults callback = shared._winCallbackWithResults) {
        callback(successHits_);
    }

    if (PlaySounds_) {
        if (platform::SoundSource* sound = SuccessAreaHitSfx_.Get()) {
            sound->Play();
        }
    }
    if (ShowParticles_) {
        if (platform::ParticleEffect* particles = SuccessAreaHitParticles_.Get()) {
            particles->Play();
        }
    }
    // An empty animation name means no bar animation, and then BarAnimator_ is not required
    // either.
    if (!successHitBarAnim_.empty()) {
        if (platform::AnimationController* barAnimator = Required(BarAnimator_, "BarAnimator")) {
            barAnimator->Play(successHitBarAnim_);
        }
    }
}

void SliderMinigame::SendEndGameEvent() {
    GetLog().Info(platform::FormatText("{0} sends game event \"{1}\"", Object().Name(), GameEventName));
    GetRuntime().GetGameEvents().Send(GameEventName);
}

// One failed press ends the minigame whatever the hit count. Unlike a final hit, it reports
// through the OnFailPressOutside message and does not call SendEndGameEvent.
void SliderMinigame::OnFailedResult() {
    isMinigameFinished_ = true;
    SendMessage("OnFailPressOutside");
    if (PlaySounds_) {
        if (platform::SoundSource* sound = FailedAreaHitSfx_.Get()) {
            sound->Play();
        }
    }
    if (ShowParticles_) {
        if (platform::ParticleEffect* particles = FailedAreaHitParticles_.Get()) {
            particles->Play();
        }
    }
}

// Expects successHits_ to be raised already. Label texts are set before the state plays, so the
// animation starts with the right numbers; a missing label does not stop it.
void SliderMinigame::TriggerWinCounter() {
    platform::AnimationController* animator = WinCounterAnim_.Get();
    if (animator == nullptr) {
        return;
    }
    const char* stateName = "None";
    switch (winCounterAnimation_) {
        case WinCounterAnimations::None:
            break;
        case WinCounterAnimations::ScaleDown:
            stateName = "ScaleDown";
            if (platform::TextLabel* counter =
                    Required(WinCounterTextComponent_, "WinCounterTextComponent")) {
                counter->SetText(platform::ToText(successHits_) + WinAmountAfterText_);
            }
            break;
        case WinCounterAnimations::Slide:
            stateName = "Slide";
            if (platform::TextLabel* counter =
                    Required(WinCounterTextComponent_, "WinCounterTextComponent")) {
                counter->SetText(platform::ToText(successHits_) + WinAmountAfterText_);
            }
            // The old label holds the count being replaced: on the third hit the main label reads
            // 3 and this one 2, each followed by WinAmountAfterText_.
            if (platform::TextLabel* old =
                    Required(WinCounterOldTextComponent_, "WinCounterOldTextComponent")) {
                old->SetText(platform::ToText(successHits_ - 1) + WinAmountAfterText_);
            }
            break;
    }
    animator->Play(stateName);
}

// With zero hits ShowWonItems is skipped, so no rows are made and no subscriber is called.
// Otherwise the rewards are handed over before the result text is set.
void SliderMinigame::ResultScreen() {
    const std::string* resultText = &ZeroWinsText_;
    if (successHits_ != 0) {
        ShowWonItems();
        resultText = successHits_ == maxWins_ ? &MaxWinsText_ : &AnyWinsText_;
    }
    if (platform::TextLabel* label = Required(ResultScreenTextComponent_, "ResultScreenTextComponent")) {
        label->SetText(*resultText);
    }
    if (ShowScore_) {
        if (platform::TextLabel* score = ScoreTextComponent_.Get()) {
            score->SetText(platform::FormatText("{0} / {1}", successHits_, maxWins_));
        }
    }
    if (platform::AnimationController* animator = Required(ResultScreenAnimator_, "ResultScreenAnimator")) {
        animator->Play("Show");
    }
    // Set before the list below is invoked, so its handlers find the screen marked as shown.
    isResultScreenShown_ = true;
    // Whatever ended the minigame: a minigame set to fail at the bar's end runs its list at every result.
    if (onBarEndReachAction_ == BarEndReachAction::Fail) {
        OnBarEndReachFail.Invoke();
    }
}

// Builds two results from one pass over the possible rewards: the list for subscribers and the
// visible rows. Rows are positioned after the loop because their offsets depend on the total
// number.
void SliderMinigame::ShowWonItems() {
    auto wonRewards = std::make_shared<WonRewardList>();
    platform::Runtime& runtime = GetRuntime();
    // Held for the loop, so that the records stay alive whatever a row's set-up does to the class-wide list.
    const SharedRewardList rewards = Shared()._possibleRewards;
    for (const std::shared_ptr<const SliderMinigameReward>& record : *rewards) {
        if (!record) {
            // A caller's list may hold an empty slot: it names no item and has no requirement to log.
            continue;
        }
        GetLog().Info(
            platform::FormatText("Req wins: {0} Current wins: {1} ", record->RequiredWins, successHits_));
        // RequiredWins is inclusive: with a requirement of 3, two hits skip the record and three
        // award it.
        if (successHits_ < record->RequiredWins) {
            continue;
        }
        // 32-bit float throughout; the one is subtracted in integers (widened, so no record can overflow).
        const float requiredBeyondFirst = static_cast<float>(static_cast<int64_t>(record->RequiredWins) - 1);
        // Hits before the required one reduce the amount by one each: 3 hits at 1.5 items with 2
        // required wins give 4.5 - 1 = 3.5.
        const float amount =
            static_cast<float>(successHits_) * record->ItemsPerSuccessHit - requiredBeyondFirst;
        // Halves go to the even neighbour, so 3.5 becomes 4 but 2.5 becomes 2.
        const int32_t wonAmount = platform::RoundToEvenInt(amount);

        WonReward won;
        won.Amount = wonAmount;
        won.ItemName = record->Name;
        wonRewards->push_back(std::move(won));

        // The reward is already in the list at this point, so a missing prefab or parent costs
        // only the row, not the award.
        platform::GameObject* prefab = Required(RewardItemDisplayPrefab_, "RewardItemDisplayPrefab");
        platform::GameObject* parent = Required(RewardDisplay_, "RewardDisplay");
        if (prefab == nullptr || parent == nullptr) {
            continue;
        }
        platform::GameObject& row = runtime.Instantiate(*prefab, parent);
        if (auto* display = row.GetComponent<SliderMinigameWonItemDisplay>()) {
            display->Set(record->Sprite, platform::ToText(wonAmount), record->Name);
        } else {
            required_.Report(*this, "SliderMinigameWonItemDisplay on RewardItemDisplayPrefab");
        }
        CachedRewards_.emplace_back(&row);
    }

    // Only 10 offsets exist; any further row sits at 0 with the others (which are all at 0 past 5 rows).
    const DisplayOffsets offsets = GetDisplayOffsets(static_cast<int32_t>(CachedRewards_.size()));
    for (size_t index = 0; index < CachedRewards_.size(); ++index) {
        // A row that no longer exists is skipped but still counts towards the spacing.
        if (platform::GameObject* row = CachedRewards_[index].Get()) {
            const float offset = index < offsets.size() ? offsets[index] : 0.0f;
            row->SetLocalPosition({offset, 0.0f, 0.0f});
        }
    }
    if (platform::AnimationController* animator = Required(ItemDisplayAnimator_, "ItemDisplayAnimator")) {
        animator->Play("Show");
    }
    // Called even when no record qualified; subscribers then receive an empty list.
    DistributeRewards(wonRewards);
}

// Centres the rows around 0, ItemOffset_ apart. Three rows get -1, 0 and 1 times ItemOffset_; four
// get -1.5, -0.5, 0.5 and 1.5 times. Unused entries stay 0.
SliderMinigame::DisplayOffsets SliderMinigame::GetDisplayOffsets(int32_t itemCount) const {
    DisplayOffsets offsets{};
    if (itemCount < 1 || itemCount > 5) {
        return offsets;
    }
    const float middle = static_cast<float>(itemCount - 1) / 2.0f;
    for (int32_t index = 0; index < itemCount; ++index) {
        offsets[static_cast<size_t>(index)] = (static_cast<float>(index) - middle) * ItemOffset_;
    }
    return offsets;
}

// Hands the same list to the class-wide event first, then to this minigame's own.
void SliderMinigame::DistributeRewards(const SharedWonRewards& wonRewards) {
    const ItemsWinEvent& any = Shared().OnAnyMinigameItemsWin;
    const bool anyHadSubscribers = !any.Empty();
    if (anyHadSubscribers) {
        any.Invoke(wonRewards);
    }
    // Noted before invoking, because a receiver may unsubscribe during its call, as TestMiniGame
    // does; testing afterwards would warn although the rewards were received.
    const bool ownHadSubscribers = !OnMinigameItemsWin_.Empty();
    if (ownHadSubscribers) {
        OnMinigameItemsWin_.Invoke(wonRewards);
    }
    if (!anyHadSubscribers && !ownHadSubscribers) {
        GetLog().Warning(
            "No receivers for Slider minigame rewards! Consider registering to 'SliderMinigame.OnItemsWin' "
            "event to receive and handle rewards");
    }
}
