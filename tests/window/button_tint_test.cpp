/*
 * Draws a single button over black in a 40 x 40 window for each case and compares the pixel at its
 * centre with the brightness its tint should leave. The picture is white, so the channel read back
 * is the tint's channel times its alpha times 255. Each case builds its own WindowScene, so no
 * colour or state carries over from the case before.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "tests/window/window_scene.h"

namespace platform::testing {
namespace {

// A white button picture over the black background shows the tint it is drawn with.
TEST(ButtonTintTest, ANotInteractableButtonDrawsInItsDisabledColourGreyUnlessTheDesignerSaysOtherwise) {
    struct Case {
        const char* name;
        bool interactable;
        std::optional<Color> disabledColor;
        int expected;  // each channel at the button's centre
    };
    const Case cases[] = {
        {"interactable", true, std::nullopt, 255},
        {"greyed and half seen by default", false, std::nullopt, 100},  // 0.78 x 0.5 over black
        {"kept bright by a white disabled colour", false, Color::White(), 255},
        {"any colour the designer picks", false, Color{0.5f, 0.5f, 0.5f, 1.0f}, 128},
        {"the disabled colour means nothing while interactable", true, Color::Clear(), 255},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WindowScene scene({40.0f, 40.0f}, 40, 40);
        if (!scene.Ready()) {
            GTEST_SKIP() << scene.Error();
        }
        GameObject& canvas = scene.Object("Canvas");
        canvas.AddComponent<UiRectangle>().SetSize({40.0f, 40.0f});
        GameObject& pad = scene.Object("Pad", &canvas);
        pad.AddComponent<UiRectangle>().SetSize({20.0f, 20.0f});
        pad.AddComponent<UiImage>();
        auto& button = pad.AddComponent<UiButton>();
        button.SetInteractable(test.interactable);
        // Left uncalled for the cases without a colour, so those show the button's own default
        // rather than one set here.
        if (test.disabledColor) {
            button.SetDisabledColor(*test.disabledColor);
        }
        const FramePixels pixels = scene.Frame();
        uint8_t rgb[3];
        // The pad sits in the middle of the canvas and covers 10 to 30 both ways, so (20, 20) is
        // well inside it.
        pixels.At(20, 20, rgb);
        EXPECT_NEAR(rgb[0], test.expected, 2);
        EXPECT_NEAR(rgb[2], test.expected, 2);
    }
}

}  // namespace
}  // namespace platform::testing
