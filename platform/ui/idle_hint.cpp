#include "platform/ui/idle_hint.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/media/animation_clip.h"
#include "platform/objects/camera.h"
#include "platform/objects/game_object.h"
#include "platform/text/log.h"
#include "platform/text/text_format.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"

namespace platform {

namespace {

constexpr float kTapSeconds = 1.2f;
constexpr float kDragSeconds = 2.4f;
constexpr float kFadeInSeconds = 0.25f;
constexpr float kPressedScale = 0.88f;  // the hand squeezes a little while its finger is down
// A dragged thing this close to its place, in design pixels, has been put there: pieces snap exactly.
constexpr float kOnPlacePixels = 2.0f;

// A press, a touch or a key, down this frame or held: a child who is busy needs no hint. A finger that is
// lifting is not: the tap that opened a scene ends in that scene's first frame, and the hand must show then.
bool AnyInput(const InputState& input) {
    for (int32_t index = 0; index < input.TouchCount(); ++index) {
        const TouchPhase phase = input.GetTouch(index).phase;
        if (phase != TouchPhase::Ended && phase != TouchPhase::Canceled) {
            return true;
        }
    }
    return input.AnyKeyDownOrHeld();  // the pointer's buttons are keys too
}

bool DrawnInUi(const GameObject& object) {
    if (IsUiElement(object)) {
        return true;
    }
    for (const GameObject* child : object.Children()) {
        if (DrawnInUi(*child)) {
            return true;
        }
    }
    return false;
}

void StopCatchingTaps(GameObject& object) {
    if (UiImage* image = object.GetComponent<UiImage>()) {
        image->SetPointerTarget(false);
    }
    for (GameObject* child : object.Children()) {
        StopCatchingTaps(*child);
    }
}

Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void IdleHint::OnCreate() {
    StopCatchingTaps(Object());
    Hide();
    if (motion == HintMotion::Drag && to.size() != from.size()) {
        GetLog().Warning(FormatText(
            "[IdleHint] '{0}' drags {1} things to {2} places; each thing needs its place, and one without is "
            "never shown",
            Object().Name(), from.size(), to.size()));
    }
}

void IdleHint::OnActivate() {
    // Shown from the first frame on, once the whole scene (its camera too) is in place.
    Hide();
    idleTime_ = idleSeconds;
}

void IdleHint::OnDeactivate() {
    Hide();
}

void IdleHint::Show() {
    if (!PickStep()) {
        return;
    }
    shown_ = true;
    shownTime_ = 0.0f;
    cycleTime_ = 0.0f;
    Pose(0.0f);
}

void IdleHint::Hide() {
    shown_ = false;
    idleTime_ = 0.0f;
    VisualPose& pose = Object().MutablePose();
    pose.offset = {};
    pose.scale = {1.0f, 1.0f};
    pose.tint.a = 0.0f;
}

void IdleHint::OnFrame() {
    if (AnyInput(GetInput())) {
        if (shown_) {
            Hide();
        }
        idleTime_ = 0.0f;
        return;
    }
    const float seconds = GetTime().DeltaTime();
    if (!shown_) {
        idleTime_ += seconds;
        if (idleTime_ >= idleSeconds) {
            Show();
        }
        return;
    }
    if (step_ >= 0 && StepIsDone(step_)) {
        // Done by some other way than a touch (a script placed it): point at the next, from its start.
        if (!PickStep()) {
            Hide();
            return;
        }
        cycleTime_ = 0.0f;
    }
    shownTime_ += seconds;
    cycleTime_ += seconds;
    if (const float length = CycleLength(); cycleTime_ >= length) {
        cycleTime_ = std::fmod(cycleTime_, length);
        if (!PickStep()) {  // the targets may have moved, or been done meanwhile
            Hide();
            return;
        }
    }
    Pose(cycleTime_);
}

float IdleHint::CycleLength() const {
    if (cycleSeconds > 0.0f) {
        return cycleSeconds;
    }
    return motion == HintMotion::Tap ? kTapSeconds : kDragSeconds;
}

bool IdleHint::DesignPointOf(const GameObject& target, Vector2& point) {
    Runtime& runtime = GetRuntime();
    if (IsUiElement(target)) {
        point = UiElementRect(target, runtime.GetScreenSize()).centre;
        return true;
    }
    const Camera* camera = Camera::Main(runtime);
    if (camera == nullptr) {
        TellNoCamera();
        return false;
    }
    const Vector3 screen = camera->WorldToScreen(target.Position());
    point = ScreenToDesign({screen.x, screen.y}, runtime.GetScreenSize());
    return true;
}

bool IdleHint::HandPlace(Vector2 design, Vector2& offset) {
    GameObject& hand = Object();
    Vector2 world = design;
    if (!inUi_) {
        const Camera* camera = Camera::Main(GetRuntime());
        if (camera == nullptr) {
            TellNoCamera();
            return false;
        }
        const Vector2 screen = DesignToScreen(design, GetRuntime().GetScreenSize());
        const Vector3 placed = camera->ScreenToWorld({screen.x, screen.y, 0.0f});
        world = {placed.x, placed.y};
    }
    Vector2 local = world;
    if (const GameObject* parent = hand.Parent();
        parent != nullptr && !parent->WorldTransform().Invert(world, local)) {
        return false;
    }
    const Vector3 rest = hand.LocalPosition();
    offset = {local.x - rest.x, local.y - rest.y};
    return true;
}

void IdleHint::TellNoCamera() {
    if (!toldNoCamera_) {
        toldNoCamera_ = true;
        GetLog().Warning(
            FormatText("[IdleHint] '{0}' has no main camera to find world objects by; it stays hidden",
                       Object().Name()));
    }
}

bool IdleHint::StepIsDone(int32_t step) {
    const GameObject* thing = from[static_cast<size_t>(step)].Get();
    if (thing == nullptr || !thing->ActiveInHierarchy()) {
        return true;
    }
    // A button that cannot be pressed now is no way forward to show.
    if (const UiButton* button = thing->GetComponent<UiButton>();
        button != nullptr && (!button->Enabled() || !button->IsInteractable())) {
        return true;
    }
    if (motion != HintMotion::Drag) {
        return false;
    }
    const GameObject* place =
        static_cast<size_t>(step) < to.size() ? to[static_cast<size_t>(step)].Get() : nullptr;
    if (place == nullptr) {
        return true;  // a drag to nowhere cannot be shown
    }
    Vector2 thingPoint;
    Vector2 placePoint;
    if (!DesignPointOf(*thing, thingPoint) || !DesignPointOf(*place, placePoint)) {
        return true;
    }
    return Distance(placePoint, thingPoint) <= kOnPlacePixels;
}

bool IdleHint::PickStep() {
    inUi_ = DrawnInUi(Object());
    step_ = -1;
    Vector2 start = fromPoint;
    Vector2 end = motion == HintMotion::Drag ? toPoint : fromPoint;
    if (!from.empty()) {
        const int32_t count = static_cast<int32_t>(from.size());
        int32_t found = -1;
        for (int32_t step = 0; step < count && found < 0; ++step) {
            if (!StepIsDone(step) && DesignPointOf(*from[static_cast<size_t>(step)].Get(), start)) {
                found = step;
            }
        }
        if (found < 0) {
            return false;
        }
        step_ = found;
        if (motion == HintMotion::Drag) {
            DesignPointOf(*to[static_cast<size_t>(found)].Get(), end);
        } else {
            end = start;
        }
    }
    const Vector2 lift{0.0f, liftPixels};
    start_ = start;
    end_ = end;
    return HandPlace(start, startOffset_) && HandPlace(end, endOffset_) &&
           HandPlace(start + lift, startLifted_) && HandPlace(end + lift, endLifted_);
}

void IdleHint::Pose(float cycleTime) {
    const float u = cycleTime / CycleLength();
    const Vector2 lift{0.0f, liftPixels};
    // Each phase gives where the fingertip is, as a share between two of the four places, and whether the
    // finger is down; the same shares place it in design pixels for whoever asks where it is.
    Vector2 offset;
    Vector2 design;
    bool pressed = false;
    float alpha = std::min(1.0f, shownTime_ / kFadeInSeconds);
    const auto between = [&](Vector2 fromOffset, Vector2 toOffset, Vector2 fromDesign, Vector2 toDesign,
                             float t) {
        offset = Lerp(fromOffset, toOffset, t);
        design = Lerp(fromDesign, toDesign, t);
    };
    if (motion == HintMotion::Tap) {
        // Down onto the point, a short press, back up, a rest.
        if (u < 0.3f) {
            between(startLifted_, startOffset_, start_ + lift, start_, Ease(Easing::EaseIn, u / 0.3f));
        } else if (u < 0.45f) {
            between(startOffset_, startOffset_, start_, start_, 0.0f);
            pressed = true;
        } else if (u < 0.75f) {
            between(startOffset_, startLifted_, start_, start_ + lift,
                    Ease(Easing::EaseOut, (u - 0.45f) / 0.3f));
        } else {
            between(startLifted_, startLifted_, start_ + lift, start_ + lift, 0.0f);
        }
    } else {
        // Comes in over the thing, presses it, pulls it to its place, lets go there and fades, so the jump
        // back to the start is never seen.
        if (u < 0.12f) {
            between(startLifted_, startOffset_, start_ + lift, start_, Ease(Easing::EaseIn, u / 0.12f));
            alpha = std::min(alpha, u / 0.12f);
        } else if (u < 0.22f) {
            between(startOffset_, startOffset_, start_, start_, 0.0f);
            pressed = true;
        } else if (u < 0.72f) {
            between(startOffset_, endOffset_, start_, end_, Ease(Easing::EaseInOut, (u - 0.22f) / 0.5f));
            pressed = true;
        } else if (u < 0.82f) {
            between(endOffset_, endOffset_, end_, end_, 0.0f);
            pressed = true;
        } else if (u < 0.9f) {
            between(endOffset_, endLifted_, end_, end_ + lift, Ease(Easing::EaseOut, (u - 0.82f) / 0.08f));
        } else {
            between(endLifted_, endLifted_, end_ + lift, end_ + lift, 0.0f);
            alpha = std::min(alpha, (1.0f - u) / 0.1f);
        }
    }
    fingertip_ = design;
    VisualPose& pose = Object().MutablePose();
    pose.offset = offset;
    pose.scale = pressed ? Vector2{kPressedScale, kPressedScale} : Vector2{1.0f, 1.0f};
    pose.tint.a = alpha;
}

}  // namespace platform
