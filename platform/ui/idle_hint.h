#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/entity.h"
#include "platform/objects/vector.h"
#include "platform/scripts/script.h"

namespace platform {

class GameObject;

// What the hint's hand shows: a finger tapping one point, or a finger pressing a thing and pulling it to
// its place.
enum class HintMotion { Tap, Drag };

// A picture of what to do, for a player who cannot read yet: its object (a hand, drawn in the UI by a
// UiImage or in the world by a SpriteRenderer, with whatever children it has) shows when it becomes active
// and again after `idleSeconds` without a press, touch or key, and goes away at the next one. While shown it
// loops its motion over the first of its targets still to do.
//
// The hand is moved, faded and squeezed through its pose only (see VisualPose), so what scripts read of it
// never changes; give its own animations to its children. Its position is where the fingertip sits: set
// the UiRectangle's pivot (or the sprite's) on the fingertip. The hand's images never catch taps, so a tap
// on what it points at always reaches it.
class IdleHint final : public Script {
    PIMO_COMPONENT(IdleHint)
    static void Declare(Declaration<IdleHint>& declaration) {
        declaration.Field("idleSeconds", &IdleHint::idleSeconds)
            .Range(0.5f, 60.0f)
            .Means(
                "seconds of game time without a press, touch or key before the hand shows again; a paused "
                "game (time scale 0) never shows it");
        declaration.Field("motion", &IdleHint::motion)
            .EnumNames({"Tap", "Drag"})
            .Means("Tap: the finger taps its point; Drag: it presses a thing and pulls it to its place");
        declaration.Field("from", &IdleHint::from)
            .Means(
                "what to tap or drag, the first still to do: one that is inactive or a button that cannot "
                "be pressed is done, and so is a drag whose thing lies on its place");
        declaration.Field("to", &IdleHint::to)
            .Means("for a drag, where each of `from` goes, by its place in the list");
        declaration.Field("fromPoint", &IdleHint::fromPoint)
            .Means(
                "with `from` empty: where the tap lands or the drag starts, in design pixels from the "
                "screen's centre");
        declaration.Field("toPoint", &IdleHint::toPoint)
            .Means("with `from` empty: where the drag ends, in design pixels from the screen's centre");
        declaration.Field("liftPixels", &IdleHint::liftPixels)
            .Range(0.0f, 400.0f)
            .Means("how far above its point the finger hovers between presses, in design pixels");
        declaration.Field("cycleSeconds", &IdleHint::cycleSeconds)
            .Range(0.0f, 20.0f)
            .Means("seconds of one loop of the motion; 0 takes the motion's own (1.2 a tap, 2.4 a drag)");
        declaration.State("shown", &IdleHint::shown_);
        declaration.Operation<&IdleHint::Show>("Show").Means(
            "show the hand now, from the start of its motion");
        declaration.Operation<&IdleHint::Hide>("Hide").Means(
            "hide the hand until the next idle time has passed");
    }

    float idleSeconds = 5.0f;
    HintMotion motion = HintMotion::Tap;
    std::vector<Ref<GameObject>> from;
    std::vector<Ref<GameObject>> to;
    Vector2 fromPoint;
    Vector2 toPoint;
    float liftPixels = 60.0f;
    float cycleSeconds = 0.0f;

    void Show();
    void Hide();
    bool IsShown() const { return shown_; }
    // Where the fingertip is drawn this frame, in design pixels from the screen's centre.
    Vector2 FingertipPoint() const { return fingertip_; }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

private:
    // Picks the first target still to do and where its motion starts and ends; false when none is left.
    bool PickStep();
    bool StepIsDone(int32_t step);
    // Where a target is seen, in design pixels: a UI element's centre, or a world object's position
    // through the main camera.
    bool DesignPointOf(const GameObject& target, Vector2& point);
    // The pose offset that puts the hand's position on a point given in design pixels.
    bool HandPlace(Vector2 design, Vector2& offset);
    void TellNoCamera();
    void Pose(float cycleTime);
    float CycleLength() const;

    bool shown_ = false;
    bool inUi_ = true;
    float idleTime_ = 0.0f;
    float shownTime_ = 0.0f;  // since the hand came, for its fade in
    float cycleTime_ = 0.0f;
    int32_t step_ = -1;  // index into `from`, or -1 for the points
    // The motion's ends in design pixels, and as the hand's pose offsets: on each end and above it. The
    // places are found once a loop, so a frame only blends between them.
    Vector2 start_;
    Vector2 end_;
    Vector2 startOffset_;
    Vector2 endOffset_;
    Vector2 startLifted_;
    Vector2 endLifted_;
    Vector2 fingertip_;
    bool toldNoCamera_ = false;
};

}  // namespace platform
