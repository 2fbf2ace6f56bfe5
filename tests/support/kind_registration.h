#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "platform/scene_files/built_in_kinds.h"
#include "platform/scene_files/scene_builder.h"
#include "platform/scene_files/scene_file.h"
#include "platform/scripts/declaration.h"
#include "platform/scripts/kind_registry.h"
#include "tests/support/scene_harness.h"

namespace platform::testing {

struct ExpectedKind {
    std::string_view name;
    const TypeInfo& type;
};

// A subsystem's registration, as the game makes it (after the engine's own kinds): each expected kind is
// found under its own name, so a kind left out or shadowed by an earlier one of the same name shows here;
// and a scene file with one object per kind, nothing set, builds and plays a few frames.
inline void ExpectKindsPlayFromSceneFiles(void (*registerKinds)(KindRegistry&),
                                          std::span<const ExpectedKind> expected) {
    KindRegistry kinds;
    RegisterBuiltInKinds(kinds);
    registerKinds(kinds);
    std::string objects;
    for (const ExpectedKind& kind : expected) {
        EXPECT_EQ(kinds.Find(kind.name), &kind.type) << kind.name;
        const std::string name(kind.name);
        objects += (objects.empty() ? "" : ",\n") +
                   ("{\"name\": \"" + name + "\", \"components\": [{\"kind\": \"" + name + "\"}]}");
    }
    const SceneFileResult scene =
        ParseSceneText("{\"objects\": [\n" + objects + "\n]}", "kinds.json", kinds, AssetCatalog{});
    ASSERT_TRUE(scene.Ok()) << FormatProblems(scene.problems);

    SceneHarness harness;
    const std::vector<GameObject*> built = BuildScene(*scene.plan, harness.runtime());
    harness.Frames(3);
    ASSERT_EQ(built.size(), expected.size());
    for (size_t index = 0; index < built.size(); ++index) {
        ASSERT_EQ(built[index]->ComponentCount(), 1u) << expected[index].name;
        EXPECT_EQ(&built[index]->GetComponentAt(0).Type(), &expected[index].type) << expected[index].name;
    }
}

}  // namespace platform::testing
