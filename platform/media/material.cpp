#include "platform/media/material.h"

#include <algorithm>

namespace platform {

void Material::SetInt(std::string_view name, int32_t value) {
    writes_.push_back({std::string(name), value});
}

std::optional<int32_t> Material::GetInt(std::string_view name) const {
    auto found =
        std::find_if(writes_.rbegin(), writes_.rend(), [&](const IntWrite& w) { return w.name == name; });
    if (found == writes_.rend()) {
        return std::nullopt;
    }
    return found->value;
}

}  // namespace platform
