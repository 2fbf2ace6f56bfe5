/*
 * Compares the blend modes of sprites, as really drawn in a window, with the same formulas worked
 * out on the CPU. Draw puts a coloured sprite over a background one, renders, and returns the
 * centre pixel; Expected gives the value each channel should have. Inputs are first rounded to 8
 * bits, as the renderer's colours are, so that the comparison can be held to about one colour
 * step. Two modes have a second formula, chosen by whether the renderer reports advanced blending.
 * The last test sets a blend material directly, without the component that chooses a mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "screen_effects/sprite_blending_mode.h"
#include "tests/window/window_scene.h"

namespace platform::testing {
namespace {

using CustomBlendModes::BlendModes;
using Rgb = std::array<float, 3>;

// Colours as the vertex stream carries them: 8 bits a channel.
float Quantised(float value) {
    // For example 0.25 becomes 64/255, about 0.251, while 0.6 is exactly 153/255 and stays as it
    // is.
    return std::round(value * 255.0f) / 255.0f;
}

// The source picks the branch, and both give d at s = 0.5, so there is no jump. With s = 0.8 and d
// = 0.25 the result is 1 - 2 * 0.2 * 0.75 = 0.7.
float HardLight(float s, float d) {
    return s <= 0.5f ? 2.0f * s * d : 1.0f - 2.0f * (1.0f - s) * (1.0f - d);
}
float SoftLight(float s, float d) {
    if (s <= 0.5f) {
        return d - (1.0f - 2.0f * s) * d * (1.0f - d);
    }
    // The two bright branches meet at d = 0.25, where the polynomial and the square root both add
    // (2s - 1) * 0.25; with s = 0.8 that gives 0.4.
    if (d <= 0.25f) {
        return d + (2.0f * s - 1.0f) * d * ((16.0f * d - 12.0f) * d + 3.0f);
    }
    return d + (2.0f * s - 1.0f) * (std::sqrt(d) - d);
}

// What each mode makes of source colour s (alpha a) over destination d, one channel. Factors that do not
// weigh by alpha get the colour premultiplied; minimum pushes clear texels to white; the advanced
// equations blend f(s, d) by alpha over an opaque destination.
float Expected(BlendModes mode, float s, float a, float d, bool advanced) {
    const float p = s * a;
    switch (mode) {
        case BlendModes::Opaque:
            return s * a + d * (1.0f - a);
        case BlendModes::Add:
            return std::min(1.0f, p + d);
        case BlendModes::Multiply:
            return p * d + d * (1.0f - a);
        case BlendModes::Screen:
            return (1.0f - d) * p + d;
        case BlendModes::Overlay:
            // Multiplied out, this is p + d - p * d, the same value as Screen, reached with the
            // factors the other way round.
            return std::min(1.0f, p + d * (1.0f - p));
        case BlendModes::Darken:
            // At alpha 0 the first term is 1, so the minimum keeps d; with s = 0.8 and alpha 0.6
            // it is 0.88.
            return std::min(1.0f + (s - 1.0f) * a, d);
        case BlendModes::Lighten:
            return std::max(p, d);
        case BlendModes::Subtract:
            return std::max(0.0f, d - p);
        case BlendModes::HardLightApproximation:
            // Without the advanced equations, both light modes fall back to the same formula as
            // Multiply.
            return advanced ? HardLight(s, d) * a + d * (1.0f - a) : p * d + d * (1.0f - a);
        case BlendModes::SoftLightApproximation:
            return advanced ? SoftLight(s, d) * a + d * (1.0f - a) : p * d + d * (1.0f - a);
    }
    // Lies outside the 0 to 1 range of a channel, so a mode with no case above fails the
    // comparison.
    return -1.0f;
}

class BlendModesTest : public ::testing::Test {
protected:
    BlendModesTest() : scene({64.0f, 64.0f}, 64, 64) {}

    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the bodies can use the
        // renderer without checking again.
        if (!scene.Ready()) {
            GTEST_SKIP() << "no window: " << scene.Error();
        }
        GameObject& camera = scene.Object("Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>().SetOrthographicSize(0.5f);  // one world unit fills the screen
    }

    // One sprite of the mode over a background sprite; the pixel at the centre.
    Rgb Draw(BlendModes mode, Color source, Color destination) {
        GameObject& back = scene.Object("Back");
        auto& backRenderer = back.AddComponent<SpriteRenderer>();
        backRenderer.SetSprite(scene.White());
        backRenderer.SetColor(destination);
        GameObject& front = scene.Object("Front");
        auto& frontRenderer = front.AddComponent<SpriteRenderer>();
        frontRenderer.SetSprite(scene.White());
        frontRenderer.SetColor(source);
        frontRenderer.SetOrderInLayer(1);
        front.AddComponent<CustomBlendModes::SpriteBlendingMode>().blendMode = mode;
        scene.Frame();  // the mode is written on the first frame
        const FramePixels pixels = scene.Frame();
        // A test calls Draw many times on one scene, so both sprites are removed to keep them from
        // lying under the next mode's pair. The pixels have already been read by then.
        scene.runtime().Destroy(back);
        scene.runtime().Destroy(front);
        uint8_t rgb[3];
        pixels.At(32, 32, rgb);
        return {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f};
    }

    WindowScene scene;
};

TEST_F(BlendModesTest, EachModeGivesItsFormulaWithinOneStep) {
    // Asked of the renderer at run time, so the test holds on drivers with and without the
    // advanced equations.
    const bool advanced = scene.renderer().HasAdvancedBlending();
    const Color destination{0.25f, 0.5f, 0.75f, 1.0f};
    const BlendModes modes[] = {BlendModes::Opaque,
                                BlendModes::Add,
                                BlendModes::Multiply,
                                BlendModes::Screen,
                                BlendModes::Overlay,
                                BlendModes::Darken,
                                BlendModes::Lighten,
                                BlendModes::Subtract,
                                BlendModes::HardLightApproximation,
                                BlendModes::SoftLightApproximation};
    // At alpha 1 the parts weighted by 1 - alpha vanish, so 0.6 is what tests them: Opaque red
    // gives 0.8 * 0.6 + 0.25 * 0.4, about 0.58.
    for (const float alpha : {1.0f, 0.6f}) {
        const Color source{0.8f, 0.4f, 0.1f, alpha};
        for (const BlendModes mode : modes) {
            const Rgb shown = Draw(mode, source, destination);
            const float s[3] = {Quantised(source.r), Quantised(source.g), Quantised(source.b)};
            const float d[3] = {Quantised(destination.r), Quantised(destination.g), Quantised(destination.b)};
            for (int channel = 0; channel < 3; ++channel) {
                const float expected = Expected(mode, s[channel], Quantised(alpha), d[channel], advanced);
                // One 8-bit step allows for the GPU's rounding, and the small extra for float
                // error in the expected value.
                EXPECT_NEAR(shown[channel], expected, 1.0f / 255.0f + 1e-4f)
                    << "mode " << static_cast<int>(mode) << ", alpha " << alpha << ", channel " << channel;
            }
        }
    }
}

TEST_F(BlendModesTest, ClearTexelsLeaveWhatLiesBehindInMinimumAndMaximum) {
    const Color destination{0.25f, 0.5f, 0.75f, 1.0f};
    // With alpha 0 the premultiplied colour is 0, so Lighten and Add leave d, while Darken
    // compares d with white.
    for (const BlendModes mode : {BlendModes::Darken, BlendModes::Lighten, BlendModes::Add}) {
        const Rgb shown = Draw(mode, {0.8f, 0.4f, 0.1f, 0.0f}, destination);
        EXPECT_NEAR(shown[0], Quantised(0.25f), 1.0f / 255.0f) << static_cast<int>(mode);
        EXPECT_NEAR(shown[1], Quantised(0.5f), 1.0f / 255.0f) << static_cast<int>(mode);
        EXPECT_NEAR(shown[2], Quantised(0.75f), 1.0f / 255.0f) << static_cast<int>(mode);
    }
}

TEST_F(BlendModesTest, ABlendMaterialThatNeverWroteItsPropertiesDrawsAsOrdinaryAlpha) {
    // A sprite left Opaque never writes the three properties: the shader's defaults apply.
    GameObject& back = scene.Object("Back");
    auto& backRenderer = back.AddComponent<SpriteRenderer>();
    backRenderer.SetSprite(scene.White());
    backRenderer.SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    GameObject& front = scene.Object("Front");
    auto& frontRenderer = front.AddComponent<SpriteRenderer>();
    frontRenderer.SetSprite(scene.White());
    frontRenderer.SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    frontRenderer.SetOrderInLayer(1);
    // The material is assigned by hand and no SpriteBlendingMode is added, so nothing here writes
    // the blend properties.
    frontRenderer.SetMaterial(
        std::make_shared<Material>(*scene.runtime().GetShaders().Find("Custom/2D_Sprite_Shader")));
    const FramePixels pixels = scene.Frame();
    uint8_t rgb[3];
    pixels.At(32, 32, rgb);
    // Alpha 0.5 is stored as 128/255, so red comes to about 128 and the blue behind keeps 255 -
    // 128 = 127. Neither sprite has any green, so that channel must be exactly 0.
    EXPECT_NEAR(rgb[0], 128, 1);
    EXPECT_EQ(rgb[1], 0);
    EXPECT_NEAR(rgb[2], 127, 1);
}

}  // namespace
}  // namespace platform::testing
