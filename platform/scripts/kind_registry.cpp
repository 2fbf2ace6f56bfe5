/*
 * Keeps component kinds findable by name through a map and listable in order through a vector;
 * both hold plain pointers, so a registered TypeInfo must outlive its use here.
 */
#include "platform/scripts/kind_registry.h"

namespace platform {

bool KindRegistry::Add(const TypeInfo& type) {
    auto [found, added] = byName_.emplace(std::string(type.TypeName()), &type);
    // emplace leaves an existing entry untouched, so a repeat never reaches kinds_.
    if (!added) {
        return found->second == &type;
    }
    kinds_.push_back(&type);
    return true;
}

const TypeInfo* KindRegistry::Find(std::string_view name) const {
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

std::vector<std::string_view> KindRegistry::Names() const {
    std::vector<std::string_view> names;
    names.reserve(kinds_.size());
    for (const TypeInfo* type : kinds_) {
        names.push_back(type->TypeName());
    }
    return names;
}

}  // namespace platform
