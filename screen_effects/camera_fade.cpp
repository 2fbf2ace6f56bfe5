#include "screen_effects/camera_fade.h"

#include <algorithm>

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"

namespace {
// Opaque between the two halves of FadeOutAndIn, in seconds of scaled time.
constexpr float kPauseSeconds = 0.2f;
}  // namespace

void CameraFade::Declare(platform::Declaration<CameraFade>& declaration) {
    declaration.Field("fadeDuration", &CameraFade::fadeDuration)
        .Means("seconds of scaled time a fade takes; FadeOutAndIn takes it twice")
        .Field("fadeColor", &CameraFade::fadeColor)
        .Means("colour of the overlay the camera fades to; its alpha caps how opaque it gets")
        .Field("fadeInOnStart", &CameraFade::fadeInOnStart)
        .Means("start fully covered and fade in as soon as this object is loaded")
        .State("isFading", &CameraFade::isFading_)
        .Means("true while a fade runs")
        .State("currentAlpha", &CameraFade::currentAlpha_)
        .Means("how much the overlay covers now, 0 (clear) to 1 (covered)")
        .Operation<&CameraFade::FadeOut>("FadeOut")
        .Means("cover the screen over fadeDuration; nothing while a fade runs")
        .Operation<&CameraFade::FadeIn>("FadeIn")
        .Means("uncover the screen over fadeDuration; nothing while a fade runs")
        .Operation<&CameraFade::FadeOutAndIn>("FadeOutAndIn")
        .Means("cover, wait 0.2 seconds, and uncover again; nothing while a fade runs")
        .Operation<&CameraFade::FadeOutCustom>("FadeOutCustom")
        .Means("cover the screen over this many seconds, leaving fadeDuration as it is")
        .Operation<&CameraFade::FadeInCustom>("FadeInCustom")
        .Means("uncover the screen over this many seconds, leaving fadeDuration as it is")
        .Operation<&CameraFade::SetFadeColor>("SetFadeColor")
        .Means("change the overlay's colour, at once, also during a fade")
        .Operation<&CameraFade::InstantFadeOut>("InstantFadeOut")
        .Means("cover the screen at once")
        .Operation<&CameraFade::InstantFadeIn>("InstantFadeIn")
        .Means("uncover the screen at once")
        .Operation<&CameraFade::SetFadeDuration>("SetFadeDuration")
        .Means("change fadeDuration, in seconds; a running fade keeps its own");
}

void CameraFade::OnCreate() {
    fadeTexture_ = std::make_unique<platform::OverlayTexture>(1, 1);
    fadeTexture_->SetPixel(0, 0, fadeColor);
    fadeTexture_->Upload();
    if (fadeInOnStart) {
        currentAlpha_ = 1.0f;
        FadeIn();
    }
}

void CameraFade::OnActivate() {
    ForgetACutOffFade();
}

// The object going inactive stops the fade routines where they are, also while the script was already
// switched off and heard nothing of it; the flag they would have cleared at their end must not keep every
// starter locked out for the rest of the script's life.
void CameraFade::ForgetACutOffFade() {
    if (isFading_ && !IsRoutineRunning(fade_)) {
        isFading_ = false;
    }
}

void CameraFade::OnDeactivate() {
    // Its routines stop right after this hook.
    if (!Object().ActiveInHierarchy()) {
        isFading_ = false;
    }
}

void CameraFade::OnOverlayDraw() {
    if (!(currentAlpha_ > 0.0f) || !fadeTexture_) {
        return;
    }
    platform::Overlay& overlay = GetRuntime().GetOverlay();
    overlay.SetTint({fadeColor.r, fadeColor.g, fadeColor.b, currentAlpha_});
    const platform::Vector2 screen = overlay.GetScreenSize();
    overlay.DrawTexture({0.0f, 0.0f, screen.x, screen.y}, *fadeTexture_);
    overlay.SetTint(platform::Color::White());
}

void CameraFade::FadeOut() {
    StartFade(1.0f, fadeDuration);
}

void CameraFade::FadeIn() {
    StartFade(0.0f, fadeDuration);
}

void CameraFade::FadeOutCustom(float duration) {
    StartFade(1.0f, duration);
}

void CameraFade::FadeInCustom(float duration) {
    StartFade(0.0f, duration);
}

void CameraFade::FadeOutAndIn() {
    ForgetACutOffFade();
    if (!isFading_) {
        StartRoutine(FadeOutPauseIn());
    }
}

void CameraFade::SetFadeColor(platform::Color color) {
    fadeColor = color;
    if (fadeTexture_) {
        fadeTexture_->SetPixel(0, 0, color);
        fadeTexture_->Upload();
    }
}

void CameraFade::StartFade(float targetAlpha, float duration) {
    ForgetACutOffFade();
    if (!isFading_) {
        fade_ = StartRoutine(Fade(currentAlpha_, targetAlpha, duration));
    }
}

platform::Routine CameraFade::Fade(float startAlpha, float targetAlpha, float duration) {
    isFading_ = true;
    float elapsed = 0.0f;
    // Written so that a duration of 0, below 0 or not a number ends at once at the target.
    while (elapsed < duration) {
        elapsed += GetTime().DeltaTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        currentAlpha_ = startAlpha + t * (targetAlpha - startAlpha);
        co_await platform::NextFrame{};
    }
    currentAlpha_ = targetAlpha;
    isFading_ = false;
}

platform::Routine CameraFade::FadeOutPauseIn() {
    // No flag of its own: during the pause the starters accept a new fade.
    fade_ = StartRoutine(Fade(currentAlpha_, 1.0f, fadeDuration));
    co_await fade_;
    co_await platform::WaitSeconds{platform::Clock::Scaled, kPauseSeconds};
    fade_ = StartRoutine(Fade(1.0f, 0.0f, fadeDuration));
    co_await fade_;
}
