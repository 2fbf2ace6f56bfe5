#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interactions/hidden_items/hidden_item.h"
#include "interactions/hidden_items/hidden_item_manager.h"
#include "platform/media/sound_source.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/physics/box_collider_2d.h"
#include "tests/support/scene_harness.h"

namespace hidden_items_test {

using platform::Touch;
using platform::TouchPhase;
using platform::Vector2;
using platform::Vector3;
using Lines = std::vector<std::string>;

// A phone screen (1080 x 1920) under a main camera of size 5 at the origin: 192 pixels per world unit, the
// screen's centre on the world's origin. Items are unit boxes.
class HiddenItemsScene {
public:
    HiddenItemsScene() {
        harness.device().SetScreenSize({1080, 1920});
        platform::GameObject& camera = harness.Object("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<platform::Camera>();
    }

    static Vector2 Screen(Vector2 world) { return {540 + world.x * 192, 960 + world.y * 192}; }

    HiddenItemManager& Manager(std::string name = "manager", int32_t requiredClicks = 2) {
        platform::GameObject& object = harness.Object(std::move(name));
        HiddenItemManager& manager = object.AddComponent<HiddenItemManager>();
        manager.requiredClicks = requiredClicks;
        manager.gameEventName = "ItemsFound";
        manager.ItemFx = &object.AddComponent<platform::SoundSource>();
        return manager;
    }

    // A unit box at `position`; `sprite` gives its renderer's layer id and order, none leaves it without one.
    platform::GameObject& Collider(std::string name, Vector2 position,
                                   std::optional<std::pair<int32_t, int32_t>> sprite = std::pair{0, 0}) {
        platform::GameObject& object = harness.Object(std::move(name));
        object.SetPosition({position.x, position.y, 0});
        object.AddComponent<platform::BoxCollider2D>();
        if (sprite) {
            auto& renderer = object.AddComponent<platform::SpriteRenderer>();
            renderer.SetSortingLayerId(sprite->first);
            renderer.SetOrderInLayer(sprite->second);
        }
        return object;
    }

    HiddenItem& Item(std::string name, Vector2 position, HiddenItemManager* manager,
                     std::optional<std::pair<int32_t, int32_t>> sprite = std::pair{0, 0}) {
        const std::string clip = name + " sound";
        HiddenItem& item = Collider(std::move(name), position, sprite).AddComponent<HiddenItem>();
        item.Manager = manager;
        item.clickSound = harness.runtime().GetAssets().AddSoundClip(clip);
        return item;
    }

    // Fingers for the next frame, then none for the frame after, so that each call is one touch.
    void Touches(std::vector<Touch> touches) {
        harness.device().SetTouches(std::move(touches));
        harness.Frames(1);
        harness.device().SetTouches({});
        harness.Frames(1);
    }
    void Tap(Vector2 world) { Touches({{0, TouchPhase::Began, Screen(world)}}); }

    Lines Infos() const { return harness.Infos(); }
    // Only the lines of this run that mention items or the group.
    Lines ItemLines() const {
        Lines lines;
        for (const std::string& line : harness.Infos()) {
            if (line.rfind("[Hidden", 0) == 0 || line == "SendGameEvent") {
                lines.push_back(line);
            }
        }
        return lines;
    }

    mutable platform::testing::SceneHarness harness{1.0f / 60.0f};
};

}  // namespace hidden_items_test
