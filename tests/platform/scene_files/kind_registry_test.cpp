/*
 * Checks how a KindRegistry maps the name of a component type to its TypeInfo. The first test
 * gives it two unrelated classes that share a name, to pin down a repeat and a clash. The second
 * fills a fresh registry through RegisterBuiltInKinds and compares it with a written list of
 * kinds.
 */
#include "platform/scripts/kind_registry.h"

#include <gtest/gtest.h>

#include "platform/gallery/gallery_item_view.h"
#include "platform/gallery/gallery_manager.h"
#include "platform/objects/camera.h"
#include "platform/objects/component.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/scene_files/built_in_kinds.h"
#include "platform/ui/built_in_components.h"
#include "platform/ui/state_machine_state.h"
#include "platform/ui/state_transition.h"

namespace platform {
namespace {

namespace first {
// Registered under the bare name Widget, without its namespace, so it clashes with the other
// Widget below.
class Widget : public Component {
    PIMO_COMPONENT(Widget)
    static void Declare(Declaration<Widget>&) {}
};
}  // namespace first
namespace second {
class Widget : public Component {
    PIMO_COMPONENT(Widget)
    static void Declare(Declaration<Widget>&) {}
};
}  // namespace second

TEST(KindRegistryTest, AKindIsFoundByItsNameAndANameStaysWithTheFirstKindGivenIt) {
    KindRegistry kinds;
    EXPECT_TRUE(kinds.Add<first::Widget>());
    EXPECT_TRUE(kinds.Add<first::Widget>());  // the same kind again changes nothing
    // A different type under a taken name is refused, and the lookup below shows that the first
    // type keeps its place.
    EXPECT_FALSE(kinds.Add<second::Widget>());
    EXPECT_EQ(kinds.Find("Widget"), &TypeOf<first::Widget>());
    // Names match by exact case, and a miss comes back as a null pointer.
    EXPECT_EQ(kinds.Find("widget"), nullptr);
    EXPECT_EQ(kinds.Kinds().size(), 1u);
}

TEST(KindRegistryTest, TheEngineRegistersEachOfItsOwnKinds) {
    KindRegistry kinds;
    RegisterBuiltInKinds(kinds);
    const TypeInfo* expected[] = {&TypeOf<UiRectangle>(),
                                  &TypeOf<UiSlider>(),
                                  &TypeOf<UiImage>(),
                                  &TypeOf<TextLabel>(),
                                  &TypeOf<UiButton>(),
                                  &TypeOf<IdleHint>(),
                                  &TypeOf<AnimationController>(),
                                  &TypeOf<AnimationClipPlayer>(),
                                  &TypeOf<ParticleEffect>(),
                                  &TypeOf<SoundSource>(),
                                  &TypeOf<PieceSounds>(),
                                  &TypeOf<SpriteRenderer>(),
                                  &TypeOf<StateMachine>(),
                                  &TypeOf<StateMachineState>(),
                                  &TypeOf<StateTransition>(),
                                  &TypeOf<Camera>(),
                                  &TypeOf<BoxCollider2D>(),
                                  &TypeOf<CircleCollider2D>(),
                                  &TypeOf<PolygonCollider2D>(),
                                  &TypeOf<GalleryItemView>(),
                                  &TypeOf<GalleryManager>()};
    for (const TypeInfo* type : expected) {
        // Compares addresses, so another type registered under the same name would fail here.
        EXPECT_EQ(kinds.Find(type->TypeName()), type) << type->TypeName();
    }
    // Together with the lookups this makes the list exact: a newly registered built-in kind fails
    // the test until it is added above.
    EXPECT_EQ(kinds.Kinds().size(), std::size(expected));
}

}  // namespace
}  // namespace platform
