#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/media/sprite_renderer.h"
#include "platform/runtime/assets.h"
#include "platform/runtime/runtime.h"
#include "platform/scripts/declaration.h"
#include "platform/scripts/routine.h"
#include "platform/scripts/script.h"
#include "platform/text/text_format.h"
#include "timing_bar/slider_minigame.h"

// Dresses the timing-bar minigame on its own scene object with a character picture that follows the play:
// idle, marker in the zone, success hit, failure by pressing outside, failure at the bar's end. It never
// changes the minigame: it looks at it through named state reads each frame and answers the object messages
// the minigame sends. Once a failure picture shows, it stays until a new start or the close resets it.
class MochiPoundingMinigameController : public platform::Script {
    PIMO_COMPONENT(MochiPoundingMinigameController)
    static void Declare(platform::Declaration<MochiPoundingMinigameController>& declaration);

    // Object messages from the minigame; callable directly too.
    void OnFailPressOutside();
    void OnBarEndReachFail();
    void ResetToIdle();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void CheckMinigameState();
    bool IsInSuccessArea() const;
    void CheckForSuccessHit();
    void OnMinigameStart();
    void SetIdleSprite();
    void OnEnterSuccessArea();
    void OnExitSuccessArea();
    void OnSuccessHit();
    platform::Routine ShowSuccessHitSprite();
    // Puts `sprite` on the renderer when both are there; false when either is missing.
    bool ShowSprite(const platform::Sprite* sprite);

    template <typename T>
    std::optional<T> Read(std::string_view field) const;

    // Diagnostic lines, only with enableDebugLogs: formatted only then, so a quiet overlay costs nothing.
    template <typename... Arguments>
    void DebugLog(std::string_view pattern, const Arguments&... arguments) {
        if (enableDebugLogs_) {
            GetLog().Info(platform::FormatText(pattern, arguments...));
        }
    }

    // Settings.
    platform::Ref<platform::SpriteRenderer> mochiPoundingSpriteRenderer_;
    const platform::Sprite* idleSprite_ = nullptr;
    const platform::Sprite* inSuccessAreaSprite_ = nullptr;
    const platform::Sprite* successHitSprite_ = nullptr;
    const platform::Sprite* failPressOutsideSprite_ = nullptr;
    const platform::Sprite* failBarEndSprite_ = nullptr;
    float successHitDisplayDuration_ = 1.0f;
    bool enableDebugLogs_ = false;

    // State.
    platform::Ref<SliderMinigame> sliderMinigame_;
    bool wasInSuccessArea_ = false;
    bool isMinigameActive_ = false;
    bool isInFailState_ = false;
    int32_t lastSuccessHits_ = 0;
    bool wasMinigameRunning_ = false;
};
