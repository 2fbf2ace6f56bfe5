#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/ui/built_in_components.h"
#include "tests/support/scene_harness.h"
#include "timing_bar/slider_minigame.h"
#include "timing_bar/slider_minigame_won_item_display.h"

namespace timing_bar_testing {

// Sets a field the way a scene file does: by its declared name, checked against its kind.
template <typename T>
platform::Value AsFieldValue(T value) {
    using Plain = std::remove_cv_t<std::remove_pointer_t<T>>;
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<platform::Component, Plain>) {
        return platform::Value(platform::Ref<platform::Component>(const_cast<Plain*>(value)));
    } else if constexpr (std::is_pointer_v<T> && std::is_same_v<Plain, platform::GameObject>) {
        return platform::Value(platform::Ref<platform::GameObject>(const_cast<Plain*>(value)));
    } else if constexpr (std::is_enum_v<T>) {
        return platform::Value(static_cast<int32_t>(value));
    } else if constexpr (std::is_same_v<T, const char*>) {
        return platform::Value(std::string(value));
    } else {
        return platform::Value(value);
    }
}

template <typename T>
void SetField(platform::Component& component, std::string_view name, T value) {
    const platform::FieldInfo* field = component.Type().FindField(name);
    ASSERT_NE(field, nullptr) << component.Type().TypeName() << " has no field " << name;
    EXPECT_TRUE(field->set(component, AsFieldValue(value))) << "wrong kind for " << name;
}

// A named state read, as a sibling script makes it.
template <typename T>
T ReadState(const platform::Component& component, std::string_view name) {
    std::optional<platform::Value> value = component.GetRuntime().ReadState(component, name);
    if (!value || value->Get<T>() == nullptr) {
        ADD_FAILURE() << "no state " << name << " of the expected kind";
        return T{};
    }
    return *value->Get<T>();
}

// A complete minigame panel: a bar 1000 units wide and 40 high with values 0 to 100, the zone, every
// animator, text, particle effect and sound, the restart button and a won-item row template. The minigame
// is triggered with the space key. Nothing has joined the game yet, so a test may change settings first.
struct MinigamePanel {
    explicit MinigamePanel(platform::testing::SceneHarness& harness, std::string name = "Minigame");

    // Puts the marker at `value` and runs one frame of no time with a press, so the marker stays where it
    // was put while the press is judged.
    void PressAt(float value);
    // A frame of no time without a press: the marker stays where it was put.
    void StillFrame(float value);
    // Frames of `seconds` each, as the device gives them.
    void Frames(int count, float seconds);

    std::vector<float> RowPositions() const;
    std::vector<std::string> RowTexts() const;  // "amount name" per row, in order

    platform::testing::SceneHarness& harness;
    platform::Runtime& runtime;
    platform::GameObject& object;
    SliderMinigame& minigame;
    platform::UiSlider& bar;
    platform::UiRectangle& barRectangle;
    platform::UiImage& zone;
    platform::UiRectangle& zoneRectangle;
    platform::AnimationController& masterAnimator;
    platform::AnimationController& mainItemAnimator;
    platform::AnimationController& barAnimator;
    platform::AnimationController& resultScreenAnimator;
    platform::AnimationController& itemDisplayAnimator;
    platform::AnimationController& winCounterAnimator;
    platform::UiImage& mainPicture;
    platform::TextLabel& successAreaText;
    platform::TextLabel& winCounterText;
    platform::TextLabel& winCounterOldText;
    platform::TextLabel& resultText;
    platform::TextLabel& scoreText;
    platform::ParticleEffect& successParticles;
    platform::ParticleEffect& failedParticles;
    platform::ParticleEffect& idleParticles;
    platform::SoundSource& successSound;
    platform::SoundSource& failedSound;
    platform::SoundSource& enterSound;
    platform::GameObject& restartButton;
    platform::GameObject& rewardDisplay;
    platform::GameObject& rowTemplate;
};

// Writes the object messages of a timing-bar minigame it receives into a journal, as a sibling script on the
// minigame's object would receive them.
class MessageRecorder : public platform::Script {
    PIMO_COMPONENT(MessageRecorder)
    static void Declare(platform::Declaration<MessageRecorder>& declaration) {
        declaration.Operation<&MessageRecorder::OnBarEndReachFail>("OnBarEndReachFail");
        declaration.Operation<&MessageRecorder::OnFailPressOutside>("OnFailPressOutside");
        declaration.Operation<&MessageRecorder::ResetToIdle>("ResetToIdle");
    }

    std::vector<std::string> messages;

private:
    void OnBarEndReachFail() { messages.emplace_back("OnBarEndReachFail"); }
    void OnFailPressOutside() { messages.emplace_back("OnFailPressOutside"); }
    void ResetToIdle() { messages.emplace_back("ResetToIdle"); }
};

// Records the won-reward lists it receives.
struct RewardsReceiver {
    void Receive(const SharedWonRewards& rewards) { received.push_back(rewards); }
    std::vector<SharedWonRewards> received;
};

}  // namespace timing_bar_testing
