#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/text_label.h"
#include "platform/ui/ui_rectangle.h"
#include "tests/window/window_scene.h"

namespace platform {
namespace {

// White letters over black in a 400 x 400 game drawn 1:1, a label's box at the centre. The letters are 48
// pixels on 56-pixel lines at full size.
class TextFitTest : public ::testing::Test {
protected:
    struct Ink {
        int inside = 0;                                      // lit pixels within the box
        int outside = 0;                                     // lit pixels anywhere else
        int top = 400, bottom = -1, left = 400, right = -1;  // rows and columns of the lit pixels
        int lines = 0;                                       // bands of lit rows with dark rows between
        int Height() const { return bottom - top + 1; }
        int Width() const { return right - left + 1; }
    };

    // Draws `text` in a box of `size` and measures where it lit the screen.
    Ink Draw(const std::string& text, Vector2 size, FramePixels* frame = nullptr) {
        testing::WindowScene scene({400.0f, 400.0f}, 400, 400);
        if (!scene.Ready()) {
            skipped = scene.Error();
            return {};
        }
        GameObject& label = scene.Object("Label");
        label.AddComponent<UiRectangle>().SetSize(size);
        label.AddComponent<TextLabel>().SetText(text);
        const FramePixels pixels = scene.Frame();
        const float halfWidth = size.x * 0.5f;
        const float halfHeight = size.y * 0.5f;
        Ink ink;
        bool litRowAbove = false;
        for (int y = 0; y < 400; ++y) {
            bool litRow = false;
            for (int x = 0; x < 400; ++x) {
                uint8_t rgb[3];
                pixels.At(x, y, rgb);
                if (rgb[0] < 24) {
                    continue;
                }
                // Pixel centres, from the screen's centre, y up.
                const float px = static_cast<float>(x) + 0.5f - 200.0f;
                const float py = 200.0f - (static_cast<float>(y) + 0.5f);
                const bool within =
                    px >= -halfWidth && px <= halfWidth && py >= -halfHeight && py <= halfHeight;
                (within ? ink.inside : ink.outside) += 1;
                litRow = true;
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
            ink.lines += litRow && !litRowAbove ? 1 : 0;
            litRowAbove = litRow;
        }
        if (frame != nullptr) {
            *frame = pixels;
        }
        return ink;
    }

    std::string skipped;
};

TEST_F(TextFitTest, TextTooLargeForItsBoxShrinksOrBreaksIntoLinesAndNeverInksOutsideIt) {
    struct Case {
        const char* text;
        Vector2 box;
        int lines;
    };
    const Case cases[] = {
        {"Hide and seek", {300, 100}, 1},                             // a little too long: one line, smaller
        {"Pound when the mallet is over the mochi!", {360, 200}, 4},  // far too long: lines, larger
        {"Supercalifragilistic", {150, 100}, 1},                      // one word: it can only shrink
        {"one\ntwo\nthree\nfour", {200, 120}, 4},                     // too tall as written
        {"Find three things on the beach", {60, 300}, 6},             // a narrow column: a word a line
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        const Ink ink = Draw(test.text, test.box);
        if (!skipped.empty()) {
            GTEST_SKIP() << skipped;
        }
        EXPECT_EQ(ink.outside, 0);
        EXPECT_GT(ink.inside, 100);
        // The letters fill a fair part of the box: shrunk no further than they must be.
        EXPECT_GT(std::max(ink.Width() / test.box.x, ink.Height() / test.box.y), 0.6f);
        EXPECT_EQ(ink.lines, test.lines);
    }
}

TEST_F(TextFitTest, TextThatFitsIsDrawnAsItAlwaysWas) {
    // In a box that just holds it and in one with room to spare, the same pixels.
    FramePixels snug;
    FramePixels roomy;
    const Ink inSnug = Draw("Play", {120, 60}, &snug);
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
    const Ink inRoomy = Draw("Play", {400, 400}, &roomy);
    EXPECT_EQ(inSnug.outside, 0);
    EXPECT_GT(inSnug.Width(), 80);  // full size: nearly its 99 pixels of advance
    EXPECT_EQ(snug.rgb, roomy.rgb);
    EXPECT_EQ(inRoomy.inside, inSnug.inside);
}

}  // namespace
}  // namespace platform
