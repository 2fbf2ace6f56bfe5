#include "platform/media/material.h"

#include <gtest/gtest.h>

#include "platform/objects/recent.h"
#include "platform/runtime/shader_library.h"

namespace platform {
namespace {

TEST(MaterialTest, KeepsEveryIntWriteInOrderAndReadsTheLastOne) {
    ShaderLibrary shaders;
    Material material(*shaders.Add("Blend"));
    EXPECT_FALSE(material.GetInt("_BlendOp").has_value()) << "never set: the shader's default applies";
    material.SetInt("_BlendOp", 3);
    material.SetInt("_SourceBlend", 1);
    material.SetInt("_BlendOp", 28);
    EXPECT_EQ(material.GetInt("_BlendOp"), 28);
    EXPECT_EQ(material.IntWrites(),
              (std::vector<Material::IntWrite>{{"_BlendOp", 3}, {"_SourceBlend", 1}, {"_BlendOp", 28}}));
}

// A mode switched every frame for a whole run must not grow the material's record without end, and a value
// whose write has long left the record still reads back.
TEST(MaterialTest, ALongRunKeepsTheRecentWritesOnlyAndEveryValue) {
    ShaderLibrary shaders;
    Material material(*shaders.Add("Blend"));
    material.SetInt("_SourceBlend", 5);
    const int32_t written = 5 * static_cast<int32_t>(kKeptRecords);
    for (int32_t index = 0; index < written; ++index) {
        material.SetInt("_BlendOp", index);
    }
    ASSERT_GE(material.IntWrites().size(), kKeptRecords);
    EXPECT_LE(material.IntWrites().size(), 2 * kKeptRecords);
    EXPECT_EQ(material.IntWrites().back(), (Material::IntWrite{"_BlendOp", written - 1}));
    EXPECT_EQ(material.IntWrites().front().value,
              written - static_cast<int32_t>(material.IntWrites().size()));
    EXPECT_EQ(material.GetInt("_SourceBlend"), 5);
    EXPECT_EQ(material.GetInt("_BlendOp"), written - 1);
    EXPECT_FALSE(material.GetInt("_DestinationBlend").has_value());
}

}  // namespace
}  // namespace platform
