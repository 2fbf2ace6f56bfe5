#include <gtest/gtest.h>

#include "platform/objects/camera.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rectangle.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A parent at (10, 0) holding a child at local (2, 0): where the child lands for each parent's scale and
// rotation, and where a point one unit along the child's own x axis lands.
TEST(TransformTest, ChildrenTurnAndStretchWithTheirParents) {
    struct Case {
        const char* what;
        Vector2 parentScale;
        float parentRotation;
        Vector2 childScale;
        float childRotation;
        Vector2 childWorld;
        Vector2 childUnitX;  // the child's local (1, 0) in the world
    };
    const Case cases[] = {
        {"no scale, no rotation", {1, 1}, 0, {1, 1}, 0, {12, 0}, {13, 0}},
        {"parent doubled", {2, 2}, 0, {1, 1}, 0, {14, 0}, {16, 0}},
        {"parent a quarter turn", {1, 1}, 90, {1, 1}, 0, {10, 2}, {10, 3}},
        {"parent turned, child turned back", {1, 1}, 90, {1, 1}, -90, {10, 2}, {11, 2}},
        {"parent stretched in x, turned", {3, 1}, 90, {1, 1}, 0, {10, 6}, {10, 9}},
        {"child's own scale leaves its position", {1, 1}, 0, {5, 5}, 0, {12, 0}, {17, 0}},
        {"mirrored parent", {-1, 1}, 0, {1, 1}, 0, {8, 0}, {7, 0}},
        {"half turn", {1, 1}, 180, {1, 1}, 0, {8, 0}, {7, 0}},
    };
    for (const Case& c : cases) {
        testing::SceneHarness harness;
        GameObject& parent = harness.Object("parent");
        GameObject& child = harness.Object("child", &parent);
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalScale(c.parentScale);
        parent.SetLocalRotation(c.parentRotation);
        child.SetLocalPosition({2, 0, 0});
        child.SetLocalScale(c.childScale);
        child.SetLocalRotation(c.childRotation);
        const Vector3 world = child.Position();
        ExpectNear({world.x, world.y}, c.childWorld, c.what);
        ExpectNear(child.WorldTransform().Apply({1, 0}), c.childUnitX, c.what);
        // Setting the world position back lands on the same local one, whatever the parent does.
        child.SetPosition({c.childWorld.x, c.childWorld.y, 0});
        ExpectNear({child.LocalPosition().x, child.LocalPosition().y}, {2, 0}, c.what);
    }
}

TEST(TransformTest, WithoutScaleOrRotationPositionsAreThePlainSums) {
    testing::SceneHarness harness;
    GameObject& a = harness.Object("a");
    GameObject& b = harness.Object("b", &a);
    GameObject& c = harness.Object("c", &b);
    a.SetLocalPosition({0.1f, 0.7f, 1});
    b.SetLocalPosition({0.2f, 0.3f, 2});
    c.SetLocalPosition({0.3f, 1e-7f, 3});
    // Bit for bit the sum in the order it was always added, child first.
    const Vector3 expected = (Vector3{0.3f, 1e-7f, 3} + Vector3{0.2f, 0.3f, 2}) + Vector3{0.1f, 0.7f, 1};
    EXPECT_EQ(c.Position(), expected);
}

TEST(TransformTest, ReparentingKeepsWhereAnObjectIsAndWhichWayItFaces) {
    testing::SceneHarness harness;
    GameObject& holder = harness.Object("holder");
    holder.SetLocalPosition({5, 5, 0});
    holder.SetLocalRotation(90);
    holder.SetLocalScale({2, 2});
    GameObject& piece = harness.Object("piece");
    piece.SetLocalPosition({5, 9, 0});
    piece.SetLocalRotation(30);
    piece.SetParent(&holder);
    ExpectNear({piece.Position().x, piece.Position().y}, {5, 9}, "world position kept");
    ExpectNear({piece.LocalPosition().x, piece.LocalPosition().y}, {2, 0}, "local under the turned holder");
    EXPECT_NEAR(piece.Rotation(), 30, 1e-4f);
}

// A UI rectangle and a box collider on a turned, stretched object are hit where they are drawn.
TEST(TransformTest, UiRectanglesAndCollidersAreHitWhereTheyAreDrawn) {
    testing::SceneHarness harness;
    GameObject& panel = harness.Object("panel");
    panel.SetLocalPosition({100, 0, 0});
    panel.SetLocalRotation(90);
    GameObject& bar = harness.Object("bar", &panel);
    bar.SetLocalPosition({50, 0, 0});
    bar.SetLocalScale({2, 1});
    bar.AddComponent<UiRectangle>().SetSize({100, 10});  // drawn 200 long, along the world's y axis
    GameObject& block = harness.Object("block", &panel);
    block.SetLocalScale({3, 1});
    block.AddComponent<BoxCollider2D>().SetSize({1, 1});  // 3 wide along its x: the world's y axis
    GameObject& disc = harness.Object("disc");
    disc.SetLocalPosition({0, -50, 0});
    disc.SetLocalScale({4, 1});
    disc.AddComponent<CircleCollider2D>().SetRadius(1);  // an ellipse, 8 wide and 2 high
    harness.Awaken();

    const UiRect rect = UiElementRect(bar, {1080, 1920});
    ExpectNear(rect.centre, {100, 50}, "bar centre");
    ExpectNear(rect.size, {200, 10}, "bar size");
    UiLayout layout;
    layout.Build(harness.runtime());
    ASSERT_EQ(layout.DrawOrder().size(), 1u);
    ExpectNear(layout.DrawOrder()[0].rect.centre, rect.centre, "one pass, same centre");
    struct UiCase {
        Vector2 point;
        bool hit;
    };
    for (const UiCase& c : {UiCase{{100, 140}, true}, UiCase{{103, -40}, true}, UiCase{{140, 50}, false},
                            UiCase{{100, 160}, false}}) {
        EXPECT_EQ(layout.DrawOrder()[0].rect.Contains(c.point), c.hit) << c.point.x << ", " << c.point.y;
    }

    Physics2D& physics = Physics2D::Of(harness.runtime());
    struct HitCase {
        Vector2 point;
        const GameObject* hit;
    };
    const HitCase hits[] = {
        {{100, 1.4f}, &block}, {{100, -1.4f}, &block}, {{101, 0}, nullptr},  // the block, turned upright
        {{3.5f, -50}, &disc},  {{0, -50.9f}, &disc},   {{0, -51.5f}, nullptr},
    };
    for (const HitCase& c : hits) {
        const auto found = physics.OverlapPointAll(c.point);
        if (c.hit == nullptr) {
            EXPECT_TRUE(found.empty()) << c.point.x << ", " << c.point.y;
        } else {
            ASSERT_EQ(found.size(), 1u) << c.point.x << ", " << c.point.y;
            EXPECT_EQ(&found[0].collider->Object(), c.hit);
        }
    }
    // Turning the holder back moves the block's shape with it at the next query.
    panel.SetLocalRotation(0);
    EXPECT_TRUE(physics.OverlapPointAll({100, 1.4f}).empty());
    EXPECT_EQ(physics.OverlapPointAll({101.4f, 0}).size(), 1u);
}

TEST(TransformTest, ATurnedCameraTurnsItsConversions) {
    testing::SceneHarness harness;
    harness.device().SetScreenSize({1000, 2000});
    GameObject& eye = harness.Object("eye");
    eye.SetLocalPosition({3, 0, -10});
    eye.SetLocalRotation(90);
    Camera& camera = eye.AddComponent<Camera>();  // 200 pixels per unit
    harness.Awaken();
    // 200 pixels to the right of the centre is one unit along the camera's x axis: the world's y.
    const Vector3 world = camera.ScreenToWorld({700, 1000, 10});
    ExpectNear({world.x, world.y}, {3, 1}, "screen to world");
    const Vector3 back = camera.WorldToScreen(world);
    ExpectNear({back.x, back.y}, {700, 1000}, "and back");
}

}  // namespace
}  // namespace platform
