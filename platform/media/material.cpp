/*
 * Keeps each integer property's latest value in a map, beside a log of the writes that set them.
 */
#include "platform/media/material.h"

#include "platform/objects/recent.h"

namespace platform {

void Material::SetInt(std::string_view name, int32_t value) {
    if (auto found = ints_.find(name); found != ints_.end()) {
        found->second = value;
    } else {
        ints_.emplace(std::string(name), value);
    }
    // Logged even when the value is unchanged: setting 3 twice adds two records.
    AppendRecent(writes_, IntWrite{std::string(name), value}, kKeptRecords);
}

std::optional<int32_t> Material::GetInt(std::string_view name) const {
    auto found = ints_.find(name);
    if (found == ints_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace platform
