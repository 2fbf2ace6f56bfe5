#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scripts/declaration.h"

namespace platform {

// Component kinds that scene files may name, each by its TypeInfo: the kind's own declaration is the
// only list of its settings and operations the loader reads.
class KindRegistry {
public:
    // False (and nothing changes) when another kind of the same name is already registered; adding the
    // same kind again is harmless.
    bool Add(const TypeInfo& type);
    template <typename T>
    bool Add() {
        return Add(TypeOf<T>());
    }
    const TypeInfo* Find(std::string_view name) const;
    // In the order they were added.
    const std::vector<const TypeInfo*>& Kinds() const { return kinds_; }
    std::vector<std::string_view> Names() const;

private:
    std::vector<const TypeInfo*> kinds_;
    // Looked up by a view of the file's text, with no string made for it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    std::unordered_map<std::string, const TypeInfo*, NameHash, std::equal_to<>> byName_;
};

}  // namespace platform
