#include <gtest/gtest.h>

#include <string>

#include "platform/media/particle_effect.h"
#include "platform/objects/camera.h"
#include "tests/window/window_scene.h"

namespace platform::testing {
namespace {

bool IsRed(const FramePixels& pixels, float x, float y) {
    uint8_t rgb[3];
    pixels.At(static_cast<int32_t>(x), static_cast<int32_t>(y), rgb);
    return rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 0;
}

// Red particles that stay where they are born, a world unit across, show at the effect's place on the
// screen while they live, and nowhere once a burst has had its lifetime or a stopped emission has run out.
TEST(ParticleDrawingTest, LiveParticlesShowTheirColourWhereTheEffectIsAndNothingOnceTheyDie) {
    struct Case {
        const char* name;
        float rate;
        int32_t burst;
        bool stopAfterPlay;  // a steady emission ends only when stopped
    };
    const Case cases[] = {{"a burst", 0.0f, 12, false}, {"a steady emission", 120.0f, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowScene scene({100.0f, 100.0f}, 100, 100);
        if (!scene.Ready()) {
            GTEST_SKIP() << scene.Error();
        }
        auto& camera = scene.Object("Camera").AddComponent<Camera>();
        camera.SetOrthographicSize(4.0f);  // 12.5 pixels a unit
        GameObject& object = scene.Object("Sparkles");
        object.SetPosition({1.5f, -1.0f, 0.0f});
        auto& effect = object.AddComponent<ParticleEffect>();
        ParticleSettings settings;
        settings.rate = c.rate;
        settings.burst = c.burst;
        settings.lifetime = 0.25f;
        settings.speed = 0.0f;
        settings.startSize = settings.endSize = 1.0f;
        settings.startColor = settings.endColor = {1.0f, 0.0f, 0.0f, 1.0f};
        effect.SetSettings(settings);
        effect.SetSprite(scene.White());
        scene.Frame();

        const Vector3 screen = camera.WorldToScreen(object.Position());
        const float x = screen.x;
        const float y = 100.0f - screen.y;  // window pixels count from the top
        const Vector3 aside = camera.WorldToScreen({-1.5f, 1.0f, 0.0f});
        EXPECT_FALSE(IsRed(scene.Frame(), x, y)) << "nothing before Play";

        effect.Play();
        for (int frame = 0; frame < 10; ++frame) {  // well inside a lifetime of 15 frames
            const FramePixels pixels = scene.Frame();
            ASSERT_TRUE(IsRed(pixels, x, y)) << "frame " << frame;
            EXPECT_TRUE(IsRed(pixels, x + 5.0f, y - 5.0f)) << "the particle is a unit across";
            EXPECT_FALSE(IsRed(pixels, x + 8.0f, y)) << "and no wider";
            EXPECT_FALSE(IsRed(pixels, aside.x, 100.0f - aside.y));
        }
        if (c.stopAfterPlay) {
            for (int frame = 0; frame < 30; ++frame) {
                EXPECT_TRUE(IsRed(scene.Frame(), x, y)) << "the emission keeps it lit, frame " << frame;
            }
            effect.Stop();
        }
        FramePixels pixels;
        for (int frame = 0; frame < 16; ++frame) {
            pixels = scene.Frame();
        }
        EXPECT_EQ(effect.Pool().LiveCount(), 0u);
        EXPECT_FALSE(IsRed(pixels, x, y)) << "dead particles draw nothing";
    }
}

}  // namespace
}  // namespace platform::testing
