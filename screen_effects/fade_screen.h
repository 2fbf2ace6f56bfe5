#pragma once

#include "platform/objects/color.h"
#include "platform/objects/entity.h"
#include "platform/scripts/routine.h"
#include "platform/scripts/script.h"
#include "platform/ui/ui_image.h"

// Fades the screen through a full-screen UI image of the scene: animates the image's alpha between 0
// (scene visible) and 1 (covered) on scaled time and keeps its red, green and blue at the fade colour.
class FadeScreen final : public platform::Script {
    PIMO_COMPONENT(FadeScreen)
    static void Declare(platform::Declaration<FadeScreen>& declaration);

    platform::Ref<platform::UiImage> fadeImage;
    float fadeDuration = 1.0f;
    platform::Color fadeColor = platform::Color::White();
    bool fadeInOnStart = false;

    // The starters: each does nothing without an image or while a fade runs.
    void FadeOut();
    void FadeIn();
    void FadeOutAndIn();
    // Store the duration for good, whether or not a fade then starts.
    void FadeOut(float duration);
    void FadeIn(float duration);

    void SetFadeColor(platform::Color color);
    bool IsFading() const { return isFading_ && IsRoutineRunning(fade_); }
    void SetFadeDuration(float duration) { fadeDuration = duration; }

protected:
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void StartFade(float targetAlpha);
    void ForgetACutOffFade();
    platform::Routine Fade(float startAlpha, float targetAlpha);
    platform::Routine FadeOutPauseIn();

    bool isFading_ = false;
    platform::RoutineHandle fade_;  // the fade started last
};
