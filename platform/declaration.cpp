#include "platform/declaration.h"

#include <cstdio>
#include <numeric>

#include "platform/component.h"

namespace platform {

std::unique_ptr<Component> TypeInfo::Create() const {
    return create_();
}

void TypeInfo::BuildIndex() {
    auto build = [](const auto& items, std::vector<uint32_t>& order, const char* what,
                    const std::string& type) {
        order.resize(items.size());
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(),
                  [&](uint32_t a, uint32_t b) { return items[a].id < items[b].id; });
        for (size_t i = 1; i < order.size(); ++i) {
            if (items[order[i]].id == items[order[i - 1]].id) {
                // Two names of one kind reduce to one id: a declaration error, caught the first time the
                // kind is used, long before any scene depends on it.
                std::fprintf(stderr, "%s declares %s '%s' twice (or two names collide)\n", type.c_str(), what,
                             items[order[i]].name.c_str());
                std::abort();
            }
        }
    };
    build(fields_, fieldOrder_, "field", name_);
    build(operations_, operationOrder_, "operation", name_);
}

}  // namespace platform
