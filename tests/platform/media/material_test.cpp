#include "platform/media/material.h"

#include <gtest/gtest.h>

#include "platform/media/shader_library.h"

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

}  // namespace
}  // namespace platform
