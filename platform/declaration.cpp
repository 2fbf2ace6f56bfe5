#include "platform/declaration.h"

#include <cstdio>

#include "platform/component.h"

namespace platform {

std::unique_ptr<Component> TypeInfo::Create() const {
    return create_();
}

void TypeInfo::BuildIndex() {
    auto build = [](const auto& items, std::vector<Key>& keys, const char* what, const std::string& type) {
        keys.clear();
        keys.reserve(items.size());
        for (size_t index = 0; index < items.size(); ++index) {
            keys.push_back({items[index].id.Hash(), static_cast<uint32_t>(index)});
        }
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.hash < b.hash; });
        for (size_t i = 1; i < keys.size(); ++i) {
            if (keys[i].hash == keys[i - 1].hash) {
                // Two names of one kind reduce to one id: a declaration error, caught the first time the
                // kind is used, long before any scene depends on it.
                std::fprintf(stderr, "%s declares %s '%s' twice (or two names collide)\n", type.c_str(), what,
                             items[keys[i].index].name.c_str());
                std::abort();
            }
        }
    };
    build(fields_, fieldKeys_, "field", name_);
    build(operations_, operationKeys_, "operation", name_);
}

}  // namespace platform
