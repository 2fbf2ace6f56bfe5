/*
 * Makes components of a declared kind and builds the hash tables that find its fields and
 * operations by name; BuildIndex has to run after Declare has filled both lists, as later
 * additions would not be found.
 */
#include "platform/scripts/declaration.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/objects/component.h"

namespace platform {

std::unique_ptr<Component> TypeInfo::Create() const {
    return create_();
}

// Two names of one kind that reduce to one hash are a declaration error, caught the first time the kind is
// used, long before any scene depends on it.
template <typename Items, typename Table, typename MakeKey>
void TypeInfo::FillTable(const Items& items, Table& table, MakeKey makeKey, const char* what,
                         const std::string& type) {
    // At least two places per item, so a probe always meets an empty one: 3 items give 8 places,
    // and no items give 1, which stays empty.
    size_t size = 1;
    while (size < 2 * items.size()) {
        size *= 2;
    }
    table.places.assign(size, {});
    table.mask = size - 1;
    for (size_t index = 0; index < items.size(); ++index) {
        const uint64_t hash = items[index].id.Hash();
        for (size_t place = FirstPlace(hash);; ++place) {
            auto& key = table.places[place & table.mask];
            if (key.index == kNoItem) {
                key = makeKey(index);
                break;
            }
            // Equal hashes probe the same places in the same order, so the second meets the first
            // before any empty place.
            if (key.hash == hash) {
                std::fprintf(stderr, "%s declares %s '%s' twice (or two names collide)\n", type.c_str(), what,
                             items[index].name.c_str());
                std::abort();
            }
        }
    }
}

void TypeInfo::BuildIndex() {
    FillTable(
        fields_, fieldKeys_,
        [this](size_t index) {
            FieldKey key;
            key.hash = fields_[index].id.Hash();
            key.index = static_cast<uint32_t>(index);
            // A copy: changing the field's place afterwards would not reach FindFieldPlace.
            key.place = fields_[index].place;
            return key;
        },
        "field", name_);
    FillTable(
        operations_, operationKeys_,
        [this](size_t index) {
            return Key{operations_[index].id.Hash(), static_cast<uint32_t>(index)};
        },
        "operation", name_);
}

}  // namespace platform
