#include "platform/ui/ui_button.h"

#include <cmath>

#include "platform/objects/game_object.h"
#include "platform/runtime/devices.h"
#include "platform/runtime/runtime.h"

namespace platform {

namespace {
constexpr float kShakeCycles = 3.0f;  // side to side and back, in kShakeSeconds
constexpr float kTwoPi = 6.28318530717958647692f;
}  // namespace

bool UiButton::CanClick() const {
    return Object().ActiveInHierarchy() && Enabled() && interactable_;
}

void UiButton::Click() {
    if (!Object().ActiveInHierarchy() || !Enabled()) {
        return;
    }
    if (!interactable_) {
        Refuse();
        return;
    }
    if (ClicksAtOnce()) {
        RunClick();
    } else {
        Refuse();  // a guarded button tapped: it says "hold me", as a locked one says no
    }
}

bool UiButton::AnswersCancel() const {
    return clickOnCancel_ && CanClick() && ClicksAtOnce();
}

void UiButton::CompleteHold() {
    if (!ClicksAtOnce() && CanClick()) {
        RunClick();
    }
}

void UiButton::RunClick() {
    PlayUnowned(GetRuntime().GetDevices().audio, clickSound_);
    onClick_.Invoke();
}

void UiButton::Refuse() {
    if (lockedSound_ == nullptr) {
        return;
    }
    PlayUnowned(GetRuntime().GetDevices().audio, lockedSound_);
    shakeStartedAt_ = GetRuntime().GetTime().UnscaledElapsed();
}

float UiButton::ShakeOffset(double now) const {
    if (shakeStartedAt_ < 0.0) {
        return 0.0f;
    }
    const auto t = static_cast<float>(now - shakeStartedAt_);
    if (t < 0.0f || t >= kShakeSeconds) {
        return 0.0f;
    }
    // A head shake that dies away: full swing at first, still at the end.
    const float fade = 1.0f - t / kShakeSeconds;
    return kShakePixels * fade * std::sin(kTwoPi * kShakeCycles * t / kShakeSeconds);
}

}  // namespace platform
