/*
 * Builds a whole minigame panel in code and drives it frame by frame for tests. The constructor
 * creates the objects and components, then connects them to the minigame through its declared
 * field names, as a scene file would. PressAt, StillFrame and Frames change the device's frame
 * time for their own frames and put it back afterwards. RowPositions and RowTexts read back the
 * won-item rows that appear under the reward display.
 */
#include "tests/timing_bar/minigame_panel.h"

#include "platform/text/text_format.h"

namespace timing_bar_testing {

namespace {

// Makes a new object under the parent and returns the component rather than the object; callers
// that need the object, as for the bar and the zone, go through Object().
template <typename T>
T& ChildWith(platform::Runtime& runtime, std::string name, platform::GameObject* parent) {
    return runtime.CreateObject(std::move(name), parent).AddComponent<T>();
}

// The name is passed on by copy because it is used again for the clip: "EnterSound" plays
// "EnterSound clip".
platform::SoundSource& Sound(platform::Runtime& runtime, std::string name, platform::GameObject* parent) {
    auto& source = ChildWith<platform::SoundSource>(runtime, name, parent);
    source.SetClip(runtime.GetAssets().AddSoundClip(name + " clip"));
    return source;
}

// The pattern for one won-item row. The display component and its three parts must stay connected,
// since RowTexts reads a row's amount and name through it.
platform::GameObject& RowTemplate(platform::Runtime& runtime) {
    platform::GameObject& row = runtime.CreateTemplate("Row");
    auto& display = row.AddComponent<SliderMinigameWonItemDisplay>();
    display.image = &ChildWith<platform::UiImage>(runtime, "Image", &row);
    display.amountText = &ChildWith<platform::TextLabel>(runtime, "Amount", &row);
    display.nameText = &ChildWith<platform::TextLabel>(runtime, "Name", &row);
    return row;
}

}  // namespace

// Members are initialised in the order the struct declares them, not the order written here, and
// later ones use earlier ones: runtime before object, object before its children, bar before the
// zone that sits under it. Moving a field in the header can therefore leave an initialiser using a
// reference that is not yet bound.
MinigamePanel::MinigamePanel(platform::testing::SceneHarness& theHarness, std::string name)
    : harness(theHarness),
      runtime(theHarness.runtime()),
      object(runtime.CreateObject(std::move(name))),
      minigame(object.AddComponent<SliderMinigame>()),
      bar(ChildWith<platform::UiSlider>(runtime, "Bar", &object)),
      barRectangle(bar.Object().AddComponent<platform::UiRectangle>()),
      zone(ChildWith<platform::UiImage>(runtime, "Zone", &bar.Object())),
      zoneRectangle(zone.Object().AddComponent<platform::UiRectangle>()),
      masterAnimator(ChildWith<platform::AnimationController>(runtime, "Master", &object)),
      mainItemAnimator(ChildWith<platform::AnimationController>(runtime, "MainItem", &object)),
      barAnimator(ChildWith<platform::AnimationController>(runtime, "BarAnimator", &object)),
      resultScreenAnimator(ChildWith<platform::AnimationController>(runtime, "ResultScreen", &object)),
      itemDisplayAnimator(ChildWith<platform::AnimationController>(runtime, "ItemDisplay", &object)),
      winCounterAnimator(ChildWith<platform::AnimationController>(runtime, "WinCounter", &object)),
      mainPicture(ChildWith<platform::UiImage>(runtime, "MainPicture", &object)),
      successAreaText(ChildWith<platform::TextLabel>(runtime, "SuccessAreaText", &object)),
      winCounterText(ChildWith<platform::TextLabel>(runtime, "WinCounterText", &object)),
      winCounterOldText(ChildWith<platform::TextLabel>(runtime, "WinCounterOldText", &object)),
      resultText(ChildWith<platform::TextLabel>(runtime, "ResultText", &object)),
      scoreText(ChildWith<platform::TextLabel>(runtime, "ScoreText", &object)),
      successParticles(ChildWith<platform::ParticleEffect>(runtime, "SuccessParticles", &object)),
      failedParticles(ChildWith<platform::ParticleEffect>(runtime, "FailedParticles", &object)),
      idleParticles(ChildWith<platform::ParticleEffect>(runtime, "IdleParticles", &object)),
      successSound(Sound(runtime, "SuccessSound", &object)),
      failedSound(Sound(runtime, "FailedSound", &object)),
      enterSound(Sound(runtime, "EnterSound", &object)),
      restartButton(runtime.CreateObject("RestartButton", &object)),
      rewardDisplay(runtime.CreateObject("RewardDisplay", &object)),
      rowTemplate(RowTemplate(runtime)) {
    // With values up to 100 on a bar 1000 units wide, one step of value spans 10 units of width.
    bar.SetMaxValue(100.0f);
    barRectangle.SetSize({1000.0f, 40.0f});
    zoneRectangle.SetLocalPosition({0.0f, 7.0f, 3.0f});
    // Hidden from the start, so a test that later finds it active knows that the minigame showed
    // it.
    restartButton.SetActive(false);

    // SetField fails the test on an unknown name or a wrong kind. Its fatal check leaves SetField
    // alone, so the constructor still goes on to the remaining fields after a failure.
    SetField(minigame, "SuccessRangeDisplay", &zone);
    SetField(minigame, "Bar", &bar);
    SetField(minigame, "BarAnimator", &barAnimator);
    SetField(minigame, "MasterAnimator", &masterAnimator);
    SetField(minigame, "MainItemAnimator", &mainItemAnimator);
    SetField(minigame, "MainPicture", &mainPicture);
    // Must stay the key that PressAt taps; the mining-road tests tap it directly too. As an enum
    // it is stored as a 32-bit integer.
    SetField(minigame, "TriggerKey", platform::KeyCode::Space);
    SetField(minigame, "SuccessAreaTextComponent", &successAreaText);
    SetField(minigame, "WinCounterTextComponent", &winCounterText);
    SetField(minigame, "WinCounterOldTextComponent", &winCounterOldText);
    SetField(minigame, "WinCounterAnim", &winCounterAnimator);
    SetField(minigame, "RewardItemDisplayPrefab", &rowTemplate);
    SetField(minigame, "RewardDisplay", &rewardDisplay);
    SetField(minigame, "ResultScreenTextComponent", &resultText);
    SetField(minigame, "ScoreTextComponent", &scoreText);
    SetField(minigame, "ResultScreenAnimator", &resultScreenAnimator);
    SetField(minigame, "ItemDisplayAnimator", &itemDisplayAnimator);
    SetField(minigame, "SuccessAreaHitParticles", &successParticles);
    SetField(minigame, "FailedAreaHitParticles", &failedParticles);
    SetField(minigame, "IdleParticles", &idleParticles);
    SetField(minigame, "SuccessAreaHitSfx", &successSound);
    SetField(minigame, "FailedAreaHitSfx", &failedSound);
    SetField(minigame, "SuccessAreaEnterSfx", &enterSound);
    SetField(minigame, "RestartButtonActive", &restartButton);
    // Three different texts, so the result label tells which outcome was chosen; four hits
    // followed by a miss show "Well done".
    SetField(minigame, "AnyWinsText", "Well done");
    SetField(minigame, "ZeroWinsText", "Try again");
    SetField(minigame, "MaxWinsText", "Perfect");
}

// The frame time goes to zero before the frame runs, otherwise the marker would move on from
// `value` before the press is judged. The earlier frame time is restored last, so later frames run
// at the test's own pace.
void MinigamePanel::PressAt(float value) {
    const float seconds = harness.device().FrameSeconds();
    harness.device().SetFrameSeconds(0.0f);
    bar.SetValue(value);
    harness.device().TapKey(platform::KeyCode::Space);
    runtime.Frame();
    harness.device().SetFrameSeconds(seconds);
}

// Works as PressAt does but taps no key, which lets the minigame notice where the marker is
// without a hit or a miss by key.
void MinigamePanel::StillFrame(float value) {
    const float seconds = harness.device().FrameSeconds();
    harness.device().SetFrameSeconds(0.0f);
    bar.SetValue(value);
    runtime.Frame();
    harness.device().SetFrameSeconds(seconds);
}

void MinigamePanel::Frames(int count, float seconds) {
    // Kept so that the new length holds for these frames alone.
    const float previous = harness.device().FrameSeconds();
    harness.device().SetFrameSeconds(seconds);
    harness.Frames(count);
    harness.device().SetFrameSeconds(previous);
}

// Positions are relative to the reward display and follow the order of its children. Two rows give
// -125 and 125 in the mining-road test.
std::vector<float> MinigamePanel::RowPositions() const {
    std::vector<float> positions;
    for (platform::GameObject* row : rewardDisplay.Children()) {
        // A row marked for destruction can still be listed as a child, and counting it would mix
        // old winnings with new ones.
        if (!row->IsBeingDestroyed()) {
            positions.push_back(row->LocalPosition().x);
        }
    }
    return positions;
}

std::vector<std::string> MinigamePanel::RowTexts() const {
    std::vector<std::string> texts;
    for (platform::GameObject* row : rewardDisplay.Children()) {
        if (row->IsBeingDestroyed()) {
            continue;
        }
        // Used without a null check: each live child of the reward display must carry this
        // component, with both labels set. An amount "4x" and a name "Iron ore" read as "4x Iron
        // ore".
        const auto* display = row->GetComponent<SliderMinigameWonItemDisplay>();
        texts.push_back(display->amountText->Text() + " " + display->nameText->Text());
    }
    return texts;
}

}  // namespace timing_bar_testing
