/*
 * Checks how UI elements are placed, sized and ordered on a 1080 x 1920 screen. The plain tests
 * cover the conversion between screen and design pixels and the edges of a rectangle. The scene
 * tests build a tree of objects, lay it out in one pass with UiLayout, and compare the result with
 * expected numbers and with UiElementRect, which works out one object alone. The two ways must
 * agree, so a change to one needs the same change in the other.
 */
#include "platform/ui/ui_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/sprite_renderer.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// The two spaces differ by half the screen, (540, 960): screen (540, 1200) becomes (0, 240), and
// design (-300, 100) becomes (240, 1060).
TEST(UiLayoutTest, ScreenPixelsFromTheBottomLeftAreDesignPixelsFromTheCentre) {
    const Vector2 screen{1080, 1920};
    EXPECT_EQ(ScreenToDesign({0, 0}, screen), (Vector2{-540, -960}));
    EXPECT_EQ(ScreenToDesign({540, 1200}, screen), (Vector2{0, 240}));
    EXPECT_EQ(DesignToScreen({-300, 100}, screen), (Vector2{240, 1060}));
}

// Centre (10, 20) with size (100, 40) spans x from -40 to 60 and y from 0 to 40, edges included. A
// NaN size holds nothing because comparisons with NaN are false.
TEST(UiLayoutTest, ARectangleHoldsItsEdgesAndANegativeOrNanSizeHoldsNothing) {
    const UiRect rect{{10, 20}, {100, 40}};
    EXPECT_TRUE(rect.Contains({-40, 0}));  // bottom-left corner
    EXPECT_TRUE(rect.Contains({60, 40}));  // top-right corner
    EXPECT_FALSE(rect.Contains({60.5f, 20}));
    EXPECT_FALSE(rect.Contains({10, -0.5f}));
    EXPECT_FALSE((UiRect{{0, 0}, {-10, 10}}).Contains({0, 0}));
    EXPECT_FALSE((UiRect{{0, 0}, {NAN, 10}}).Contains({0, 0}));
}

class UiLayoutSceneTest : public ::testing::Test {
protected:
    UiLayoutSceneTest() { harness.device().SetScreenSize({1080, 1920}); }

    // Creation order matters to callers: siblings, and roots among themselves, are drawn in the
    // order they were made. A null parent makes a root.
    GameObject& Element(std::string name, Vector3 local, GameObject* parent, Vector2 size) {
        GameObject& object = harness.Object(std::move(name), parent);
        object.SetLocalPosition(local);
        object.AddComponent<UiRectangle>().SetSize(size);
        object.AddComponent<UiImage>();
        return object;
    }

    std::vector<std::string> Names(const UiLayout& layout) {
        std::vector<std::string> names;
        for (const UiElement& element : layout.DrawOrder()) {
            names.push_back(element.object->Name());
        }
        return names;
    }

    testing::SceneHarness harness;
};

TEST_F(UiLayoutSceneTest, DrawOrderIsRootsInTheirOrderThenEachParentBeforeItsChildren) {
    GameObject& canvas = harness.Object("Canvas");  // no UI of its own: not listed, its children are
    GameObject& pad = Element("Pad", {0, -100, 0}, &canvas, {760, 760});
    Element("A", {-200, 200, 0}, &pad, {320, 320});
    Element("B", {200, 200, 0}, &pad, {320, 320});
    harness.Object("Title", &canvas).AddComponent<TextLabel>();
    GameObject& world = harness.Object("World");
    // A world sprite is not a UI element and must be missing from the list, as must the inactive
    // "Hidden" below.
    world.AddComponent<SpriteRenderer>();
    Element("Pause", {0, 0, 0}, nullptr, {1080, 1920});
    Element("Hidden", {0, 0, 0}, nullptr, {10, 10}).SetActive(false);
    harness.Frames(1);

    UiLayout layout;
    layout.Build(harness.runtime());
    EXPECT_EQ(Names(layout), (std::vector<std::string>{"Pad", "A", "B", "Title", "Pause"}));
    std::vector<std::string> topFirst;
    // The exact reverse of the drawing order, so what is drawn last comes first.
    for (const UiElement& element : layout.TopToBottom()) {
        topFirst.push_back(element.object->Name());
    }
    EXPECT_EQ(topFirst, (std::vector<std::string>{"Pause", "Title", "B", "A", "Pad"}));

    // Positions add up through the parents; the rectangle is centred there with its own size.
    const UiRect b = layout.DrawOrder()[2].rect;
    // The pad at (0, -100) plus the local (200, 200) gives (200, 100); the canvas adds nothing.
    EXPECT_EQ(b.centre, (Vector2{200, 100}));
    EXPECT_EQ(b.size, (Vector2{320, 320}));

    // Laid out again after a change, the list is rebuilt rather than added to.
    pad.SetActive(false);
    layout.Build(harness.runtime());
    // Switching the pad off takes its children A and B out of the list as well.
    EXPECT_EQ(Names(layout), (std::vector<std::string>{"Title", "Pause"}));
}

TEST_F(UiLayoutSceneTest, AnElementWithoutARectangleTakesItsNearestAncestorsSizeOrTheScreens) {
    GameObject& background = harness.Object("Background");
    background.AddComponent<UiImage>();
    // Hint's size must come from Pad, its nearest ancestor with a rectangle. Background has no
    // such ancestor, so it takes the whole screen.
    GameObject& holder = harness.Object("Holder", &background);  // no UI: passes the size on unchanged
    GameObject& pad = Element("Pad", {100, 50, 0}, &holder, {320, 200});
    GameObject& hint = harness.Object("Hint", &pad);
    hint.AddComponent<UiImage>();
    hint.SetLocalPosition({5, 0, 0});
    harness.Frames(1);

    UiLayout layout;
    layout.Build(harness.runtime());
    ASSERT_EQ(layout.DrawOrder().size(), 3u);
    const Vector2 screen = harness.runtime().GetScreenSize();
    for (const UiElement& element : layout.DrawOrder()) {
        // The one-object function and the whole-scene pass agree.
        const UiRect alone = UiElementRect(*element.object, screen);
        EXPECT_EQ(alone.centre, element.rect.centre) << element.object->Name();
        EXPECT_EQ(alone.size, element.rect.size) << element.object->Name();
    }
    EXPECT_EQ(layout.DrawOrder()[0].rect.size, (Vector2{1080, 1920}));
    // Holder and Background sit at the origin, so Hint's centre is the pad's (100, 50) plus its
    // own (5, 0), while its size is the pad's unchanged.
    EXPECT_EQ(layout.DrawOrder()[2].rect.centre, (Vector2{105, 50}));
    EXPECT_EQ(layout.DrawOrder()[2].rect.size, (Vector2{320, 200}));
}

// A hint with no rectangle of its own over a pad lies exactly on the pad, however the pad is held and
// however its holder mirrors or turns it; the one-pass layout and the one-object rectangle agree.
TEST_F(UiLayoutSceneTest, AnElementWithoutARectangleCoversItsAncestorsRectangleWhateverItsPivot) {
    struct Case {
        const char* what;
        Vector2 pivot;
        Vector2 holderScale;
        float holderRotation;
    };
    const Case cases[] = {
        {"by its bottom-left corner", {0, 0}, {1, 1}, 0},
        {"by its right edge", {1, 0.5f}, {1, 1}, 0},
        {"by its top-left corner", {0, 1}, {1, 1}, 0},
        {"mirrored left to right", {0, 0}, {-1, 1}, 0},
        {"mirrored top to bottom and stretched", {0, 0}, {1, -2}, 0},
        {"turned", {0.25f, 0}, {1, 1}, 30},
        {"mirrored and turned", {0, 0}, {-1, 1}, 90},
    };
    GameObject& holder = harness.Object("Holder");
    holder.SetLocalPosition({-50, 80, 0});
    GameObject& pad = Element("Pad", {100, 50, 0}, &holder, {320, 200});
    // Left at the pad's own position, which is the pad's pivot and not its middle. With pivot (0,
    // 0) and the holder at (-50, 80) mirrored in x, that point is (-150, 130), but the pad's
    // centre is (-310, 230). A hint merely centred on its position would miss the pad.
    GameObject& hint = harness.Object("Hint", &pad);
    hint.AddComponent<UiImage>();
    harness.Frames(1);
    const Vector2 screen = harness.runtime().GetScreenSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pad.GetComponent<UiRectangle>()->SetPivot(c.pivot);
        holder.SetLocalScale(c.holderScale);
        holder.SetLocalRotation(c.holderRotation);
        // Built after the pivot, scale and rotation are set, with no frame between, so the pass
        // must read the current values.
        UiLayout layout;
        layout.Build(harness.runtime());
        ASSERT_EQ(layout.DrawOrder().size(), 2u);
        const UiRect padRect = layout.DrawOrder()[0].rect;
        const UiRect hintRect = layout.DrawOrder()[1].rect;
        const UiRect alone = UiElementRect(hint, screen);
        for (const UiRect& rect : {hintRect, alone}) {
            // A tolerance is needed here because turning brings in rounding; the unturned scenes
            // compare exactly.
            EXPECT_NEAR(rect.centre.x, padRect.centre.x, 1e-3f);
            EXPECT_NEAR(rect.centre.y, padRect.centre.y, 1e-3f);
            EXPECT_NEAR(rect.size.x, padRect.size.x, 1e-3f);
            EXPECT_NEAR(rect.size.y, padRect.size.y, 1e-3f);
        }
        // Just inside and just outside each of the pad's corners, as it lies on the screen.
        for (const Vector2 corner : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{1, 1}, Vector2{-1, 1}}) {
            const Vector2 half = padRect.size * 0.5f;
            // The corner signs pick a point one pixel within the edges in the rectangle's own
            // axes: for an unscaled 320 x 200 pad the bottom-left one is (-159, -99), and the
            // outside one (-161, -101). FromOwnAxes then carries it to where the turned pad lies,
            // so the test follows the rotation.
            const Vector2 inside{corner.x * (half.x - 1), corner.y * (half.y - 1)};
            const Vector2 outside{corner.x * (half.x + 1), corner.y * (half.y + 1)};
            EXPECT_TRUE(hintRect.Contains(padRect.FromOwnAxes(inside)));
            EXPECT_FALSE(hintRect.Contains(padRect.FromOwnAxes(outside)));
        }
    }
}

TEST_F(UiLayoutSceneTest, APivotHoldsTheRectangleByThatPointWhereTheOnePassAndTheOneObjectAgree) {
    GameObject& bar = Element("Bar", {0, 0, 0}, nullptr, {800, 60});
    // Has no UI of its own, so it shifts the zone without being listed; that is why two elements
    // are expected and the zone is the second.
    GameObject& start = harness.Object("Start", &bar);  // the bar's left end
    start.SetLocalPosition({-400, 0, 0});
    struct Case {
        Vector2 pivot;
        Vector2 centre;
    };
    // The zone's position is -400 + 100 = -300, and its centre lies (0.5 - pivot) times the size
    // from there. Pivot (0, 0.5) gives -300 + 60 = -240; pivot (1, 0) gives -300 - 60 = -360 and 0
    // + 15 = 15.
    const Case cases[] = {
        {{0.5f, 0.5f}, {-300, 0}},    // the default: centred on its position
        {{0.0f, 0.5f}, {-240, 0}},    // held by its left edge: a zone 100 along the bar starts there
        {{1.0f, 0.0f}, {-360, 15}},   // held by its bottom-right corner
        {{0.5f, 1.0f}, {-300, -15}},  // hanging from its top edge
    };
    GameObject& zone = Element("Zone", {100, 0, 0}, &start, {120, 30});
    harness.Frames(1);
    for (const Case& test : cases) {
        zone.GetComponent<UiRectangle>()->SetPivot(test.pivot);
        UiLayout layout;
        layout.Build(harness.runtime());
        ASSERT_EQ(layout.DrawOrder().size(), 2u);
        const UiRect laid = layout.DrawOrder()[1].rect;
        EXPECT_EQ(laid.centre, test.centre) << test.pivot.x << ", " << test.pivot.y;
        // The pivot moves the rectangle but must leave its size alone.
        EXPECT_EQ(laid.size, (Vector2{120, 30}));
        EXPECT_EQ(UiElementRect(zone, harness.runtime().GetScreenSize()).centre, test.centre);
    }
}

}  // namespace
}  // namespace platform
