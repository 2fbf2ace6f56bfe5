#pragma once

#include "platform/objects/entity.h"
#include "platform/objects/game_object.h"
#include "platform/objects/vector.h"
#include "platform/runtime/assets.h"
#include "platform/scripts/script.h"

namespace platform {

// Short sounds for a piece the player moves with the pointer, whatever script moves it: one when it is
// picked up, one when it is set down on its place, one when its picture changes (a bite taken, a stage
// reached). Each sound answers what the player sees happen, so a piece that cannot move (locked, or busy)
// stays quiet, and each action sounds once. The sounds play to their end, even when the piece goes away.
// Needs the object's 2D collider for the pointer, and its sprite renderer for the picture sound.
class PieceSounds final : public Script {
    PIMO_COMPONENT(PieceSounds)
    static void Declare(Declaration<PieceSounds>& declaration) {
        declaration.Field("pickUpClip", &PieceSounds::pickUpClip)
            .Means(
                "played when the pointer, pressed on this object's collider, first moves the object, unless "
                "its sprite renderer shows no picture; none plays nothing");
        declaration.Field("placeClip", &PieceSounds::placeClip)
            .Means(
                "played when the pointer lets go of the object and it then rests on the place, having not "
                "rested there at the press; none plays nothing");
        declaration.Field("place", &PieceSounds::place)
            .Means("the object whose position is the piece's place; none: placeClip never plays");
        declaration.Field("pictureClip", &PieceSounds::pictureClip)
            .Means(
                "played when the object's sprite renderer comes to show another picture, or none, after the "
                "first frame; none plays nothing");
        declaration.Field("volume", &PieceSounds::volume).Range(0.0f, 1.0f).Means("loudness of all three");
    }

    const SoundClip* pickUpClip = nullptr;
    const SoundClip* placeClip = nullptr;
    Ref<GameObject> place;
    const SoundClip* pictureClip = nullptr;
    float volume = 1.0f;

protected:
    void OnPointerPress() override;
    void OnPointerRelease() override;
    void OnLateFrame() override;

private:
    bool RestsOnPlace() const;
    void Sound(const SoundClip* clip);

    // Between a press on the object and its release.
    bool held_ = false;
    Vector3 pressedAt_;
    bool pickedUp_ = false;
    bool onPlaceAtPress_ = false;
    // A release to look at after the frame's scripts have moved the piece.
    bool released_ = false;
    // The picture seen at the last late frame; before the first one, none is known.
    bool pictureKnown_ = false;
    const Sprite* picture_ = nullptr;
};

}  // namespace platform
