#pragma once

#include <memory>

#include "platform/objects/color.h"
#include "platform/runtime/overlay_texture.h"
#include "platform/scripts/routine.h"
#include "platform/scripts/script.h"

// Covers the whole screen with one colour drawn in the overlay pass and animates its opacity on scaled
// time: fading out hides the scene behind the colour, fading in shows it again.
class CameraFade final : public platform::Script {
    PIMO_COMPONENT(CameraFade)
    static void Declare(platform::Declaration<CameraFade>& declaration);

    float fadeDuration = 1.0f;
    platform::Color fadeColor = platform::Color::Black();
    bool fadeInOnStart = false;

    // The starters: each does nothing while a fade runs.
    void FadeOut();
    void FadeIn();
    void FadeOutAndIn();
    // As FadeOut and FadeIn, over `duration` instead of fadeDuration, which is left as it is.
    void FadeOutCustom(float duration);
    void FadeInCustom(float duration);

    // Takes effect on the next overlay draw, also during a fade.
    void SetFadeColor(platform::Color color);
    // Not guarded: a running fade writes over them at its next step.
    void InstantFadeOut() { currentAlpha_ = 1.0f; }
    void InstantFadeIn() { currentAlpha_ = 0.0f; }
    bool IsFading() const { return isFading_ && IsRoutineRunning(fade_); }
    // A running fade keeps the duration it started with.
    void SetFadeDuration(float duration) { fadeDuration = duration; }
    float GetCurrentAlpha() const { return currentAlpha_; }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnOverlayDraw() override;

private:
    void StartFade(float targetAlpha, float duration);
    void ForgetACutOffFade();
    platform::Routine Fade(float startAlpha, float targetAlpha, float duration);
    platform::Routine FadeOutPauseIn();

    bool isFading_ = false;
    platform::RoutineHandle fade_;  // the fade started last
    std::unique_ptr<platform::OverlayTexture> fadeTexture_;
    float currentAlpha_ = 0.0f;
};
