#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// A name of a message, operation, routine, field or event, reduced once to a 64-bit hash so that lookups
// compare integers, never strings. Built from a literal it folds to a constant; nothing is allocated and
// nothing global is kept. Tables that hold names check for collisions when they are built.
//
// The text is kept only so that a warning can say which name was not found; it is a view, valid while the
// string it came from lives, and plays no part in equality.
class Name {
public:
    constexpr Name() = default;
    constexpr Name(std::string_view text) : hash_(HashOf(text)), text_(text) {}  // NOLINT: implicit by design
    constexpr Name(const char* text) : Name(std::string_view(text)) {}           // NOLINT: implicit by design

    // A name known only by its hash, for a holder that needs no warning text.
    static constexpr Name FromHash(uint64_t hash) {
        Name name;
        name.hash_ = hash;
        return name;
    }

    constexpr uint64_t Hash() const { return hash_; }
    constexpr std::string_view Text() const { return text_; }
    constexpr bool IsEmpty() const { return hash_ == HashOf({}); }

    friend constexpr bool operator==(const Name& left, const Name& right) {
        return left.hash_ == right.hash_;
    }
    friend constexpr bool operator<(const Name& left, const Name& right) { return left.hash_ < right.hash_; }

    // FNV-1a: simple, fast for the short identifiers used here, and a good enough spread for 64 bits.
    static constexpr uint64_t HashOf(std::string_view text) {
        uint64_t hash = 14695981039346656037ull;
        for (char character : text) {
            hash ^= static_cast<unsigned char>(character);
            hash *= 1099511628211ull;
        }
        return hash;
    }

private:
    uint64_t hash_ = HashOf({});
    std::string_view text_;
};

struct NameHasher {
    size_t operator()(Name name) const { return static_cast<size_t>(name.Hash()); }
};

}  // namespace platform
