/*
 * Checks that a shader is found by its exact name, case included, and that adding a name again
 * returns the same shader.
 */
#include "platform/runtime/shader_library.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ShaderLibraryTest, FindsShadersByExactNameAndAddsEachNameOnce) {
    ShaderLibrary shaders;
    const Shader* blend = shaders.Add("Custom/2D_Sprite_Shader");
    EXPECT_EQ(shaders.Add("Custom/2D_Sprite_Shader"), blend);
    EXPECT_EQ(shaders.Find("Custom/2D_Sprite_Shader"), blend);
    EXPECT_EQ(shaders.Find("custom/2d_sprite_shader"), nullptr);
    EXPECT_EQ(shaders.Find(""), nullptr);
}

}  // namespace
}  // namespace platform
