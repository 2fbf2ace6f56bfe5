// Its own test binary, linked with the allocation-counting library.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/render/null/null_gpu_device.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_image.h"
#include "tests/allocation_counting/allocation_count.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// Moving sprites of two textures, UI images and a label, drawn on the null device frame after frame:
// once the batch, the record and the caches have grown, a frame drawn anew allocates nothing.
TEST(SteadyDrawTest, DrawingAChangingFrameInSteadyStateAllocatesNothing) {
    testing::SceneHarness harness;
    NullGpuDevice device;
    std::string error;
    auto renderer = SceneRenderer::Create(device, harness.log(), {}, error);
    ASSERT_NE(renderer, nullptr) << error;
    harness.Object("Camera").AddComponent<Camera>();
    const Sprite* star = harness.runtime().GetAssets().AddSprite("Star");
    std::vector<GameObject*> moving;
    for (int index = 0; index < 50; ++index) {
        GameObject& object = harness.Object("Sprite");
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.SetSprite(star);
        sprite.SetOrderInLayer(index % 3);
        moving.push_back(&object);
    }
    GameObject& canvas = harness.Object("Canvas");
    canvas.AddComponent<UiImage>();
    harness.Object("Icon", &canvas).AddComponent<UiImage>().SetSprite(star);
    harness.Object("Label", &canvas).AddComponent<TextLabel>().SetText("Hello");
    renderer->DrawOnlyChanges(true);
    const Vector2 size = harness.runtime().GetScreenSize();
    const Letterbox letterbox = Letterbox::Fit(size, size);
    int drawn = 0;
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            for (GameObject* object : moving) {
                object->SetPosition({static_cast<float>(frame % 7) * 0.1f, 0.0f, 0.0f});
            }
            harness.Frames(1);
            device.ClearCommands();
            drawn += renderer->Draw(harness.runtime(), size, letterbox) ? 1 : 0;
        }
    };
    frames(10);
    const long before = testing::AllocationCount();
    drawn = 0;
    frames(60);
    EXPECT_EQ(testing::AllocationCount() - before, 0);
    EXPECT_EQ(drawn, 60) << "every frame moved, so every frame was drawn";
    EXPECT_EQ(renderer->LastFrame().quads, 50u + 2u + 5u);
}

}  // namespace
}  // namespace platform
