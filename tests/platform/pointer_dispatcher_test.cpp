#include "platform/runtime/pointer_dispatcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/physics/box_collider_2d.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

using Journal = std::vector<std::string>;

// Writes "label:press", "label:drag" and "label:release" into a shared journal.
class PointerRecorder : public Script {
    PIMO_COMPONENT(PointerRecorder)
    static void Declare(Declaration<PointerRecorder>&) {}

    std::string label;
    // The fixture owns the journal, and it must be set before the first hook runs because the
    // hooks do not check for null.
    Journal* journal = nullptr;

protected:
    void OnPointerPress() override { journal->push_back(label + ":press"); }
    void OnPointerDrag() override { journal->push_back(label + ":drag"); }
    void OnPointerRelease() override { journal->push_back(label + ":release"); }
};

// A 1080 x 1920 screen seen by a camera of size 5 at the origin: 192 pixels per world unit, (540, 960) is
// the world's origin.
class PointerDispatcherTest : public ::testing::Test {
protected:
    PointerDispatcherTest() {
        harness.device().SetScreenSize({1080, 1920});
        GameObject& camera = harness.Object("camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
    }

    // The 192 comes from 1920 pixels covering twice the camera size of 5. Screen(1, 0), for
    // example, is (732, 960).
    static Vector2 Screen(float worldX, float worldY) { return {540 + worldX * 192, 960 + worldY * 192}; }

    PointerRecorder& Piece(std::string name, Vector3 position, int32_t order) {
        GameObject& object = harness.Object(name);
        object.SetPosition(position);
        object.AddComponent<BoxCollider2D>();
        object.AddComponent<SpriteRenderer>().SetOrderInLayer(order);
        PointerRecorder& recorder = object.AddComponent<PointerRecorder>();
        // The name is moved only here, after the object has taken it; moving it earlier would
        // leave the object unnamed.
        recorder.label = std::move(name);
        recorder.journal = &journal;
        return recorder;
    }

    testing::SceneHarness harness{1.0f / 60.0f};
    Journal journal;
};

TEST_F(PointerDispatcherTest, PressGoesToTheTopmostColliderAndDragsAndReleaseFollowIt) {
    Piece("under", {0, 0, 0}, 1);
    // This box spans x -0.3 to 0.7 and the one under it -0.5 to 0.5, so the press at 0.1 touches
    // both and the greater order decides. The third piece has the highest order but is not under
    // the press.
    Piece("over", {0.2f, 0, 0}, 2);
    Piece("elsewhere", {3, 0, 0}, 9);
    harness.Frames(1);

    harness.device().MovePointer(Screen(0.1f, 0));
    harness.device().PressPointer();
    harness.Frames(1);
    harness.Frames(1);  // held still: no drag
    // At x = 1 the pointer has left the pressed piece, which still receives the drag: the press
    // fixes the receiver until the release.
    harness.device().MovePointer(Screen(1, 0));
    harness.Frames(1);
    harness.device().MovePointer(Screen(3, 0));  // over another piece: still the pressed one's drag
    harness.Frames(1);
    harness.device().ReleasePointer();
    harness.Frames(1);
    harness.device().MovePointer(Screen(0.1f, 0));  // moving after the release drags nothing
    harness.Frames(1);
    EXPECT_EQ(journal, (Journal{"over:press", "over:drag", "over:drag", "over:release"}));
}

TEST_F(PointerDispatcherTest, ATapWithinOneFramePressesAndReleasesTheSamePiece) {
    Piece("piece", {0, 0, 0}, 0);
    harness.Frames(1);
    // Press and release both arrive before the next frame, so neither may be lost and the press
    // must come first.
    harness.device().Tap(Screen(0, 0));
    harness.Frames(1);
    EXPECT_EQ(journal, (Journal{"piece:press", "piece:release"}));
}

TEST_F(PointerDispatcherTest, NothingLandsOffEveryColliderWithoutACameraOrOnAScriptThatIsOff) {
    PointerRecorder& piece = Piece("piece", {0, 0, 0}, 0);
    harness.Frames(1);

    harness.device().Tap(Screen(2, 2));  // empty space
    harness.Frames(1);
    piece.SetEnabled(false);  // its collider still answers; the script is off
    harness.device().Tap(Screen(0, 0));
    harness.Frames(1);
    piece.SetEnabled(true);
    harness.runtime().FindObject("camera")->SetActive(false);
    harness.device().Tap(Screen(0, 0));
    harness.Frames(1);
    // One check at the end covers all three taps, since any hook that ran would have left its
    // entry in the journal.
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerDispatcherTest, EveryActiveScriptOnThePressedObjectGetsTheHooks) {
    PointerRecorder& first = Piece("first", {0, 0, 0}, 0);
    // The hooks reach both recorders in the order they were added, as the journal below shows.
    PointerRecorder& second = first.Object().AddComponent<PointerRecorder>();
    second.label = "second";
    second.journal = &journal;
    harness.Frames(1);
    harness.device().MovePointer(Screen(0, 0));
    harness.device().PressPointer();
    harness.Frames(1);
    // Deactivated while held: the release finds no one to tell.
    first.Object().SetActive(false);
    harness.device().ReleasePointer();
    harness.Frames(1);
    EXPECT_EQ(journal, (Journal{"first:press", "second:press"}));
}

// A tap on the pixel that shows a collider's edge presses it, on every edge, and the pixel just beyond
// presses nothing, whatever the screen's height and the camera's size make of a pixel. Each box's edges
// lie on whole pixels, at world points a float holds exactly.
TEST_F(PointerDispatcherTest, ATapOnTheEdgeOfAColliderPressesItAndOnePixelBeyondDoesNot) {
    struct Case {
        Vector2 screen;
        float cameraSize;
        Vector2 centre;  // world
        float halfSide;  // world
    };
    const Case cases[] = {
        {{1080, 1920}, 5.0f, {0, 0}, 0.5f},       // 192 pixels a unit
        {{1080, 1920}, 8.0f, {-2, 0}, 0.5f},      // 120
        {{1080, 1920}, 4.0f, {0, -2}, 0.5f},      // 240
        {{1080, 1920}, 4.5f, {1.5f, 0}, 0.375f},  // 213.3
        {{720, 1280}, 6.0f, {0, -1.5f}, 0.375f},  // 106.7
        {{1000, 2000}, 8.0f, {0, 2}, 1.0f},       // 125
    };
    harness.Frames(1);
    Camera* camera = Camera::Main(harness.runtime());
    ASSERT_NE(camera, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.y << " pixels high, camera size " << c.cameraSize);
        harness.device().SetScreenSize(c.screen);
        camera->SetOrthographicSize(c.cameraSize);
        PointerRecorder& piece = Piece("box", {c.centre.x, c.centre.y, 0}, 0);
        piece.Object().GetComponent<BoxCollider2D>()->SetSize({2 * c.halfSide, 2 * c.halfSide});
        harness.Frames(1);
        const auto onScreen = [&](float world) {
            const double pixels = world * static_cast<double>(c.screen.y) / (2.0 * c.cameraSize);
            EXPECT_EQ(pixels, std::round(pixels)) << "the case's edge is not on a whole pixel";
            return static_cast<float>(pixels);
        };
        const Vector2 middle = c.screen * 0.5f + Vector2{onScreen(c.centre.x), onScreen(c.centre.y)};
        const float half = onScreen(c.halfSide);
        for (const Vector2 side : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}}) {
            for (const float beyond : {0.0f, 1.0f}) {
                journal.clear();
                harness.device().Tap(middle + side * (half + beyond));
                harness.Frames(1);
                EXPECT_EQ(journal.size(), beyond == 0.0f ? 2u : 0u)
                    << "side " << side.x << ", " << side.y << ", " << beyond << " pixels beyond";
            }
        }
        harness.runtime().Destroy(piece.Object());
        harness.Frames(1);
    }
}

}  // namespace
}  // namespace platform
