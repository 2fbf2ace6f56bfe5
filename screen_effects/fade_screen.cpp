#include "screen_effects/fade_screen.h"

#include <algorithm>

#include "platform/input/time.h"
#include "platform/objects/game_object.h"

namespace {
// Fully covered between the two halves of FadeOutAndIn, in seconds of scaled time.
constexpr float kPauseSeconds = 0.2f;

platform::Color WithAlpha(platform::Color color, float alpha) {
    color.a = alpha;
    return color;
}
}  // namespace

void FadeScreen::Declare(platform::Declaration<FadeScreen>& declaration) {
    using Self = FadeScreen;
    // The overloads that take a duration are reached by name with their parameter type after the name.
    declaration.Field("fadeImage", &Self::fadeImage)
        .Means("the full-screen image the fade colours; the scene lays it out")
        .Field("fadeDuration", &Self::fadeDuration)
        .Means("seconds of scaled time a fade takes; a running fade follows a change")
        .Field("fadeColor", &Self::fadeColor)
        .Means("colour of the cover; only red, green and blue are used, the fade sets the alpha")
        .Field("fadeInOnStart", &Self::fadeInOnStart)
        .Means("start covered and fade in on the first frame")
        .State("isFading", &Self::isFading_)
        .Means("true while a fade runs")
        .Operation<static_cast<void (Self::*)()>(&Self::FadeOut)>("FadeOut")
        .Means("cover the screen over fadeDuration; nothing without an image or while a fade runs")
        .Operation<static_cast<void (Self::*)()>(&Self::FadeIn)>("FadeIn")
        .Means("uncover the screen over fadeDuration; nothing without an image or while a fade runs")
        .Operation<&Self::FadeOutAndIn>("FadeOutAndIn")
        .Means("cover, wait 0.2 seconds, and uncover again")
        .Operation<static_cast<void (Self::*)(float)>(&Self::FadeOut)>("FadeOut(float)")
        .Means("make fadeDuration this many seconds for good, then FadeOut")
        .Operation<static_cast<void (Self::*)(float)>(&Self::FadeIn)>("FadeIn(float)")
        .Means("make fadeDuration this many seconds for good, then FadeIn")
        .Operation<&Self::SetFadeColor>("SetFadeColor")
        .Means("change the cover's colour, keeping how opaque it is now")
        .Operation<&Self::SetFadeDuration>("SetFadeDuration")
        .Means("change fadeDuration, in seconds");
}

void FadeScreen::OnFirstFrame() {
    platform::UiImage* image = fadeImage.Get();
    if (image == nullptr) {
        return;
    }
    image->SetColor(WithAlpha(fadeColor, 0.0f));
    if (fadeInOnStart) {
        image->SetColor(WithAlpha(fadeColor, 1.0f));
        FadeIn();
    }
}

void FadeScreen::OnActivate() {
    ForgetACutOffFade();
}

// Deactivating the object stops the fade routines before their end clears the flag, also while the
// script was already switched off and heard nothing of it; left set, it would lock every starter out for
// good.
void FadeScreen::ForgetACutOffFade() {
    if (isFading_ && !IsRoutineRunning(fade_)) {
        isFading_ = false;
    }
}

void FadeScreen::OnDeactivate() {
    // Its routines stop right after this hook.
    if (!Object().ActiveInHierarchy()) {
        isFading_ = false;
    }
}

void FadeScreen::FadeOut() {
    StartFade(1.0f);
}

void FadeScreen::FadeIn() {
    StartFade(0.0f);
}

void FadeScreen::FadeOut(float duration) {
    fadeDuration = duration;
    FadeOut();
}

void FadeScreen::FadeIn(float duration) {
    fadeDuration = duration;
    FadeIn();
}

void FadeScreen::FadeOutAndIn() {
    ForgetACutOffFade();
    if (fadeImage && !isFading_) {
        StartRoutine(FadeOutPauseIn());
    }
}

void FadeScreen::SetFadeColor(platform::Color color) {
    fadeColor = color;
    if (platform::UiImage* image = fadeImage.Get()) {
        image->SetColor(WithAlpha(color, image->GetColor().a));
    }
}

void FadeScreen::StartFade(float targetAlpha) {
    ForgetACutOffFade();
    if (platform::UiImage* image = fadeImage.Get(); image != nullptr && !isFading_) {
        fade_ = StartRoutine(Fade(image->GetColor().a, targetAlpha));
    }
}

platform::Routine FadeScreen::Fade(float startAlpha, float targetAlpha) {
    isFading_ = true;
    float elapsed = 0.0f;
    // The colour is taken once: a colour set during the fade shows only until the next step.
    platform::Color color = WithAlpha(fadeColor, startAlpha);
    // The image may be destroyed with its own object while the fade runs: each write looks it up.
    auto write = [this](platform::Color value) {
        if (platform::UiImage* image = fadeImage.Get()) {
            image->SetColor(value);
        }
    };
    write(color);
    while (elapsed < fadeDuration) {
        elapsed += GetTime().DeltaTime();
        const float t = std::clamp(elapsed / fadeDuration, 0.0f, 1.0f);
        color.a = startAlpha + (targetAlpha - startAlpha) * t;
        write(color);
        co_await platform::NextFrame{};
    }
    color.a = targetAlpha;
    write(color);
    isFading_ = false;
}

platform::Routine FadeScreen::FadeOutPauseIn() {
    // No flag of its own: during the pause the starters accept a new fade.
    fade_ = StartRoutine(Fade(0.0f, 1.0f));
    co_await fade_;
    co_await platform::WaitSeconds{platform::Clock::Scaled, kPauseSeconds};
    fade_ = StartRoutine(Fade(1.0f, 0.0f));
    co_await fade_;
}
