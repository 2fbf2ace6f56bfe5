#include "platform/media/piece_sounds.h"

#include <algorithm>
#include <cmath>

#include "platform/media/sprite_renderer.h"
#include "platform/runtime/devices.h"

namespace platform {

namespace {

// Closer than this, in world units, counts as the same spot: a snap sets the place's position exactly,
// and a piece that followed the pointer by less has not been picked up.
constexpr float kSameSpot = 0.001f;

bool SameSpot(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) <= kSameSpot && std::fabs(a.y - b.y) <= kSameSpot;
}

}  // namespace

void PieceSounds::OnPointerPress() {
    held_ = true;
    pickedUp_ = false;
    pressedAt_ = Object().Position();
    onPlaceAtPress_ = RestsOnPlace();
}

void PieceSounds::OnPointerRelease() {
    held_ = false;
    released_ = true;
}

// After every script's frame and pointer hooks, so what the piece's own scripts did this frame is seen,
// in whatever order the object's scripts got the hooks.
void PieceSounds::OnLateFrame() {
    const SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
    const Sprite* shown = renderer != nullptr ? renderer->GetSprite() : nullptr;
    if (held_ && !pickedUp_ && !SameSpot(Object().Position(), pressedAt_)) {
        pickedUp_ = true;
        // A piece whose picture is gone (food eaten up) is seen to move nothing.
        if (renderer == nullptr || shown != nullptr) {
            Sound(pickUpClip);
        }
    }
    if (released_) {
        released_ = false;
        if (!onPlaceAtPress_ && RestsOnPlace()) {
            Sound(placeClip);
        }
    }
    if (pictureKnown_ && shown != picture_) {
        Sound(pictureClip);
    }
    pictureKnown_ = true;
    picture_ = shown;
}

bool PieceSounds::RestsOnPlace() const {
    const GameObject* target = place.Get();
    return target != nullptr && SameSpot(Object().Position(), target->Position());
}

void PieceSounds::Sound(const SoundClip* clip) {
    PlayUnowned(GetRuntime().GetDevices().audio, clip,
                VoiceSettings{.volume = std::clamp(volume, 0.0f, 1.0f)});
}

}  // namespace platform
