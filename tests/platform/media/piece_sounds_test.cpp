#include "platform/media/piece_sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/physics/box_collider_2d.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// A piece as the game's drag scripts make one: it follows the pointer while held, snaps onto its place
// when let go within half a unit and goes back to its start otherwise; once placed it no longer moves.
class SnappingPiece : public Script {
    PIMO_COMPONENT(SnappingPiece)
    static void Declare(Declaration<SnappingPiece>&) {}

    GameObject* place = nullptr;
    bool placed = false;

protected:
    void OnFirstFrame() override { start_ = Object().Position(); }
    void OnPointerDrag() override {
        if (!placed) {
            const Vector2 screen = GetInput().PointerPosition();
            const Vector3 world = Camera::Main(GetRuntime())->ScreenToWorld({screen.x, screen.y, 0});
            Object().SetPosition({world.x, world.y, 0});
        }
    }
    void OnPointerRelease() override {
        const Vector3 at = Object().Position();
        const Vector3 target = place->Position();
        if (std::abs(at.x - target.x) <= 0.5f && std::abs(at.y - target.y) <= 0.5f) {
            Object().SetPosition(target);
            placed = true;
        } else {
            Object().SetPosition(start_);
        }
    }

private:
    Vector3 start_;
};

// Shows another picture at its own first frame, as a food piece shows its first stage.
class FirstPicture : public Script {
    PIMO_COMPONENT(FirstPicture)
    static void Declare(Declaration<FirstPicture>&) {}
    const Sprite* picture = nullptr;

protected:
    void OnFirstFrame() override { GetComponent<SpriteRenderer>()->SetSprite(picture); }
};

// A 1080 x 1920 screen seen by a camera of size 5 at the origin: 192 pixels per world unit.
class PieceSoundsTest : public ::testing::Test {
protected:
    PieceSoundsTest() {
        harness.device().SetScreenSize({1080, 1920});
        GameObject& camera = harness.Object("camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        Assets& assets = harness.runtime().GetAssets();
        pop = assets.AddSoundClip("pop", 0.1f);
        click = assets.AddSoundClip("click", 0.1f);
        crunch = assets.AddSoundClip("crunch", 0.2f);
    }

    static Vector2 Screen(float worldX, float worldY) { return {540 + worldX * 192, 960 + worldY * 192}; }

    PieceSounds& Piece(Vector3 at) {
        GameObject& object = harness.Object("piece");
        object.SetPosition(at);
        object.AddComponent<BoxCollider2D>();
        object.AddComponent<SpriteRenderer>().SetSprite(harness.runtime().GetAssets().AddSprite("piece"));
        return object.AddComponent<PieceSounds>();
    }

    void Drag(Vector2 from, Vector2 to) {
        harness.device().MovePointer(from);
        harness.device().PressPointer();
        harness.Frames(1);
        for (int step = 1; step <= 3; ++step) {
            const float t = static_cast<float>(step) / 3.0f;
            harness.device().MovePointer({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            harness.Frames(1);
        }
        harness.device().ReleasePointer();
        harness.Frames(1);
    }

    std::vector<std::string> Heard() {
        std::vector<std::string> clips;
        for (const auto& sound : harness.device().PlayedSounds()) {
            clips.push_back(sound.clip);
        }
        return clips;
    }

    testing::SceneHarness harness{1.0f / 60.0f};
    const SoundClip* pop = nullptr;
    const SoundClip* click = nullptr;
    const SoundClip* crunch = nullptr;
};

TEST_F(PieceSoundsTest, APickUpAndASnapEachSoundOnceAndAPieceThatCannotMoveIsQuiet) {
    GameObject& place = harness.Object("place");
    place.SetPosition({1, 2, 0});
    PieceSounds& sounds = Piece({-1, -2, 0});
    sounds.pickUpClip = pop;
    sounds.placeClip = click;
    sounds.place = &place;
    sounds.volume = 0.4f;
    sounds.Object().AddComponent<SnappingPiece>().place = &place;
    harness.Frames(1);

    Drag(Screen(-1, -2), Screen(1.8f, 2));  // misses by 0.8: back to the start
    EXPECT_EQ(Heard(), (std::vector<std::string>{"pop"}));
    Drag(Screen(-1, -2), Screen(1.3f, 2.4f));  // snaps
    EXPECT_EQ(Heard(), (std::vector<std::string>{"pop", "pop", "click"}));
    Drag(Screen(1, 2), Screen(0, 0));  // placed: it stays, and so does the silence
    harness.device().MovePointer(Screen(1, 2));
    harness.device().PressPointer();
    harness.Frames(1);
    harness.device().ReleasePointer();
    harness.Frames(1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"pop", "pop", "click"}));
    for (const auto& sound : harness.device().PlayedSounds()) {
        EXPECT_FLOAT_EQ(sound.volume, 0.4f);
        EXPECT_FALSE(sound.loop);
    }
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST_F(PieceSoundsTest, APieceThatDoesNotMoveShowsNothingOrHasNoPlaceOrClipsSoundsNothing) {
    PieceSounds& still = Piece({-2, 0, 0});  // no script moves it
    still.pickUpClip = pop;
    still.placeClip = click;                 // no place set
    PieceSounds& silent = Piece({2, 0, 0});  // no clips
    silent.Object().AddComponent<SnappingPiece>().place = &still.Object();
    PieceSounds& eaten = Piece({0, -3, 0});  // it moves, but shows no picture
    eaten.pickUpClip = pop;
    eaten.GetComponent<SpriteRenderer>()->SetSprite(nullptr);
    eaten.Object().AddComponent<SnappingPiece>().place = &still.Object();
    harness.Frames(1);
    Drag(Screen(-2, 0), Screen(-1, 1));
    Drag(Screen(2, 0), Screen(-2, 0));  // lands on the other piece, its place
    Drag(Screen(0, -3), Screen(0, -1));
    EXPECT_TRUE(Heard().empty());
}

TEST_F(PieceSoundsTest, EachNewPictureAfterTheFirstFrameSoundsOnce) {
    Assets& assets = harness.runtime().GetAssets();
    const Sprite* whole = assets.AddSprite("whole");
    const Sprite* bitten = assets.AddSprite("bitten");
    PieceSounds& sounds = Piece({0, 0, 0});
    sounds.pictureClip = crunch;
    sounds.Object().AddComponent<FirstPicture>().picture = whole;
    SpriteRenderer& renderer = *sounds.GetComponent<SpriteRenderer>();
    harness.Frames(3);  // the first picture, set at the first frame, is no change
    EXPECT_TRUE(Heard().empty());

    renderer.SetSprite(bitten);
    harness.Frames(2);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"crunch"}));
    renderer.SetSprite(whole);
    renderer.SetSprite(bitten);  // changed and back within one frame: nothing seen, nothing heard
    harness.Frames(1);
    renderer.SetSprite(nullptr);  // eaten up
    harness.Frames(1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"crunch", "crunch"}));
}

}  // namespace
}  // namespace platform
