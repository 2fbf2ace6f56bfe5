/*
 * Checks how a camera maps between screen pixels and world points, and which camera counts as the
 * main one. The mapping tests fix the screen size on the device, then follow the same pairs of
 * points in both directions. The main camera test changes tags, activity and existence step by
 * step and asks again after each change, so its steps depend on their order.
 */
#include "platform/objects/camera.h"

#include <gtest/gtest.h>

#include "tests/support/scene_harness.h"

namespace platform {
namespace {

class CameraTest : public ::testing::Test {
protected:
    Camera& MakeCamera(std::string name, Vector3 position = {}, std::string tag = "") {
        GameObject& object = harness.Object(std::move(name));
        object.SetPosition(position);
        object.SetTag(std::move(tag));
        return object.AddComponent<Camera>();
    }

    testing::SceneHarness harness;
};

// Allows a thousandth of a unit or pixel for the rounding of float arithmetic.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWaysAroundTheCamerasObject) {
    harness.device().SetScreenSize({1000, 2000});
    Camera& camera = MakeCamera("camera", {3, -2, -10});
    harness.Awaken();
    // Size 5 over 2000 pixels: 200 pixels per world unit, the screen's centre on the camera.
    struct Case {
        Vector3 screen;
        Vector3 world;
    };
    // The last case, traced: 700 is 200 pixels right of the centre at 500, so one unit, and x is 3
    // + 1 = 4. 1100 is 100 pixels above 1000, half a unit, so y is -2 + 0.5 = -1.5. Depth 4 adds
    // to the camera's z: -10 + 4 = -6.
    const Case cases[] = {
        {{500, 1000, 0}, {3, -2, -10}},    // centre, depth 0: the camera's own plane
        {{0, 0, 10}, {0.5f, -7, 0}},       // bottom left, 10 in front of the camera
        {{1000, 2000, 10}, {5.5f, 3, 0}},  // top right
        {{700, 1100, 4}, {4, -1.5f, -6}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera.ScreenToWorld(c.screen), c.world);
        ExpectNear(camera.WorldToScreen(c.world), c.screen);
    }

    // Whoever moves the camera's object moves the view.
    camera.Object().SetPosition({0, 0, -10});
    ExpectNear(camera.ScreenToWorld({500, 1000, 0}), {0, 0, -10});
    camera.SetOrthographicSize(10);
    // The size is half the visible height: 10 gives 20 units over 2000 pixels, or 100 pixels per
    // unit. The corner lies 500 and 1000 pixels from the centre, hence 5 and 10 units.
    ExpectNear(camera.ScreenToWorld({1000, 2000, 10}), {5, 10, 0});
}

TEST_F(CameraTest, ADegenerateViewMapsEverythingToItsCentreWithoutNumbersGoingBad) {
    harness.device().SetScreenSize({0, 0});
    Camera& camera = MakeCamera("camera", {1, 2, -10});
    harness.Awaken();
    // With a screen of no size there is no scale to divide by. x and y fall back to the camera's
    // own, while depth still counts: -10 + 10 = 0.
    ExpectNear(camera.ScreenToWorld({300, 400, 10}), {1, 2, 0});
    ExpectNear(camera.WorldToScreen({7, 7, 0}), {0, 0, 10});
}

TEST_F(CameraTest, TheMainCameraIsTheFirstActiveTaggedOneElseTheFirstActive) {
    EXPECT_EQ(Camera::Main(harness.runtime()), nullptr);
    Camera& plain = MakeCamera("plain");
    Camera& tagged = MakeCamera("tagged", {}, "MainCamera");
    Camera& later = MakeCamera("later", {}, "MainCamera");
    harness.Awaken();
    EXPECT_EQ(Camera::Main(harness.runtime()), &tagged);

    tagged.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(harness.runtime()), &later);
    // Switching off the component alone rules a camera out just as deactivating its object does.
    later.SetEnabled(false);
    EXPECT_EQ(Camera::Main(harness.runtime()), &plain);

    harness.runtime().Destroy(plain.Object());
    // The destroyed camera is only expected to be gone once a frame has run, whereas the activity
    // changes around it show at once.
    harness.Frames(1);
    EXPECT_EQ(Camera::Main(harness.runtime()), nullptr);
    tagged.Object().SetActive(true);
    EXPECT_EQ(Camera::Main(harness.runtime()), &tagged);
}

}  // namespace
}  // namespace platform
