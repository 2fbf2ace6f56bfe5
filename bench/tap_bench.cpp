// One tap over a stack of hidden items, each polling the finger, against one Box2D query of that point
// and a pick of its topmost hit: the cost per item should not grow with the stack.

#include <box2d/box2d.h>

#include <vector>

#include "bench/fixture.h"
#include "bench/suite.h"
#include "interactions/hidden_items/hidden_item.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/physics/box_collider_2d.h"

namespace {

// Items stand 0.0002 apart, so a point 0.1 to the right of the first is inside all 1,024 unit boxes.

// Drawing orders that are a shuffle of 0..count-1, so the topmost is neither first nor last.
int32_t OrderOf(int index, int count) {
    return static_cast<int32_t>((static_cast<int64_t>(index) * 37 + 11) % count);
}

void OneQuery(benchmark::State& state, int count) {
    b2World world(b2Vec2(0.0f, 0.0f));
    std::vector<int32_t> orders;
    for (int i = 0; i < count; ++i) {
        b2BodyDef definition;
        definition.position.Set(0.0002f * static_cast<float>(i), 0.0f);
        b2Body* body = world.CreateBody(&definition);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.userData.pointer = static_cast<uintptr_t>(i);
        body->CreateFixture(&fixture);
        orders.push_back(OrderOf(i, count));
    }
    struct Collector final : b2QueryCallback {
        b2Vec2 point;
        std::vector<uintptr_t> hits;
        bool ReportFixture(b2Fixture* fixture) override {
            if (fixture->TestPoint(point)) {
                hits.push_back(fixture->GetUserData().pointer);
            }
            return true;
        }
    } collector;
    collector.point.Set(0.1f, 0.0f);
    collector.hits.reserve(static_cast<size_t>(count));
    for (auto _ : state) {
        collector.hits.clear();
        b2AABB box;
        box.lowerBound = collector.point;
        box.upperBound = collector.point;
        world.QueryAABB(&collector, box);
        uintptr_t top = collector.hits.front();
        for (uintptr_t hit : collector.hits) {
            if (orders[hit] > orders[top]) {
                top = hit;
            }
        }
        benchmark::DoNotOptimize(top);
    }
}

// A frame in which the first finger comes down on the stack; the item found is put back for the next.
void Tap(benchmark::State& state, int count) {
    bench::Engine engine;
    engine.device.SetScreenSize({1080, 1920});
    platform::GameObject& camera = engine->CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<platform::Camera>();
    std::vector<HiddenItem*> items;
    HiddenItem* expected = nullptr;
    for (int i = 0; i < count; ++i) {
        platform::GameObject& object = engine->CreateObject("item" + std::to_string(i));
        object.SetPosition({0.0002f * static_cast<float>(i), 0.0f, 0.0f});
        object.AddComponent<platform::BoxCollider2D>();
        object.AddComponent<platform::SpriteRenderer>().SetOrderInLayer(OrderOf(i, count));
        items.push_back(&object.AddComponent<HiddenItem>());
        if (OrderOf(i, count) == count - 1) {
            expected = items.back();
        }
    }
    engine->Frame();
    engine->Frame();
    // World (0.1, 0), inside every item, under a camera of size 5 on a 1080 x 1920 screen.
    const platform::Touch touch{0, platform::TouchPhase::Began, {540.0f + 0.1f * 192.0f, 960.0f}};
    for (auto _ : state) {
        engine.device.SetTouches({touch});
        engine->Frame();
        if (expected->Object().ActiveSelf()) {
            state.SkipWithError("the tap did not find the topmost item");
            break;
        }
        expected->ResetItem();
        engine->GetLog().ClearLines();
    }
}

void AddTap(const char* name, int count) {
    bench::Add({name, "flat", 0.0, [count](benchmark::State& s) { OneQuery(s, count); },
                [count](benchmark::State& s) { Tap(s, count); }});
}

const bool added = (AddTap("tap over 16 stacked items", 16), AddTap("tap over 256 stacked items", 256),
                    AddTap("tap over 1024 stacked items", 1024), true);

}  // namespace
