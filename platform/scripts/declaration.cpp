#include "platform/scripts/declaration.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/objects/component.h"

namespace platform {

std::unique_ptr<Component> TypeInfo::Create() const {
    return create_();
}

namespace {

// Sorted by hash; two names of one kind that reduce to one hash are a declaration error, caught the first
// time the kind is used, long before any scene depends on it.
template <typename Items, typename Keys>
void SortKeys(const Items& items, Keys& keys, const char* what, const std::string& type) {
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.hash < b.hash; });
    for (size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].hash == keys[i - 1].hash) {
            std::fprintf(stderr, "%s declares %s '%s' twice (or two names collide)\n", type.c_str(), what,
                         items[keys[i].index].name.c_str());
            std::abort();
        }
    }
}

}  // namespace

void TypeInfo::BuildIndex() {
    fieldKeys_.clear();
    for (size_t index = 0; index < fields_.size(); ++index) {
        const FieldInfo& field = fields_[index];
        fieldKeys_.push_back({{field.id.Hash(), static_cast<uint32_t>(index)}, field.place});
    }
    SortKeys(fields_, fieldKeys_, "field", name_);
    operationKeys_.clear();
    for (size_t index = 0; index < operations_.size(); ++index) {
        operationKeys_.push_back({operations_[index].id.Hash(), static_cast<uint32_t>(index)});
    }
    SortKeys(operations_, operationKeys_, "operation", name_);
}

}  // namespace platform
