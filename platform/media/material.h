#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/shader_library.h"

namespace platform {

// A shader with values for its properties, drawn with by renderers that use it. Made by whoever needs
// one and shared with the renderers (std::shared_ptr), so a renderer never draws with a freed material.
class Material {
public:
    explicit Material(const Shader& shader) : shader_(&shader) {}

    const Shader& GetShader() const { return *shader_; }

    // Integer properties by name, as the shader reads them (blend factors, operations...).
    void SetInt(std::string_view name, int32_t value);
    // Nothing when the property was never set on this material: the shader's own default applies.
    std::optional<int32_t> GetInt(std::string_view name) const;

    // The property writes asked of this material, oldest first, so that a caller's pattern of writes
    // (which, in what order, how often) can be seen: all of them, or at least the last kKeptRecords.
    struct IntWrite {
        std::string name;
        int32_t value;
        friend bool operator==(const IntWrite&, const IntWrite&) = default;
    };
    const std::vector<IntWrite>& IntWrites() const { return writes_; }

private:
    const Shader* shader_;
    std::map<std::string, int32_t, std::less<>> ints_;
    std::vector<IntWrite> writes_;
};

}  // namespace platform
