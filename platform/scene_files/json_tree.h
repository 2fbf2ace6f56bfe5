#pragma once

// A JSON text read in one pass into one flat array of values: no node is allocated on its own, a text
// that holds no escape points into the text it came from, and each object keeps its members sorted by
// key, which is both how a key is found and the order members are visited in.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/json_limits.h"

namespace platform {

class JsonTree;

enum class JsonType : uint8_t { Null, Boolean, Integer, Unsigned, Float, Text, List, Object };

class JsonValue;

struct JsonMember {
    std::string_view key;
    const JsonValue* value = nullptr;
};

// One value of a tree; it lives as long as its tree. Numbers are kept as the text wrote them: a whole
// number with a minus sign as a signed integer, one without as an unsigned one, any other as a double;
// a whole number too large for its integer is a double.
class JsonValue {
public:
    JsonType Type() const { return type_; }
    // Where the value starts in the text it was read from, in bytes: how a problem with it is placed.
    size_t Offset() const { return offset_; }
    bool IsNull() const { return type_ == JsonType::Null; }
    bool IsBoolean() const { return type_ == JsonType::Boolean; }
    bool IsNumber() const {
        return type_ == JsonType::Integer || type_ == JsonType::Unsigned || type_ == JsonType::Float;
    }
    bool IsWholeNumber() const { return type_ == JsonType::Integer || type_ == JsonType::Unsigned; }
    bool IsUnsigned() const { return type_ == JsonType::Unsigned; }
    bool IsText() const { return type_ == JsonType::Text; }
    bool IsList() const { return type_ == JsonType::List; }
    bool IsObject() const { return type_ == JsonType::Object; }

    bool Boolean() const { return boolean_; }
    std::string_view Text() const { return {text_, count_}; }
    std::string String() const { return std::string(Text()); }
    // A number converted to T straight from the kind it was read as.
    template <typename T>
    T As() const {
        switch (type_) {
            case JsonType::Integer:
                return static_cast<T>(integer_);
            case JsonType::Unsigned:
                return static_cast<T>(unsigned_);
            case JsonType::Float:
                return static_cast<T>(float_);
            case JsonType::Boolean:
                return static_cast<T>(boolean_);
            default:
                return T{};
        }
    }

    // Items of a list; none for anything else.
    size_t Size() const { return type_ == JsonType::List ? count_ : 0; }
    const JsonValue& operator[](size_t index) const { return *items_[index]; }
    // Members of an object, sorted by key; none for anything else.
    std::span<const JsonMember> Members() const {
        return type_ == JsonType::Object ? std::span<const JsonMember>(members_, count_)
                                         : std::span<const JsonMember>();
    }
    // The member of that key, or null; of a key given twice, the first.
    const JsonValue* Find(std::string_view key) const;
    const JsonMember* FindMember(std::string_view key) const;

private:
    friend class JsonReader;

    JsonType type_ = JsonType::Null;
    bool boolean_ = false;
    uint32_t count_ = 0;  // items, members, or bytes of a text
    uint32_t first_ = 0;  // while reading: where the items or members start in the tree's lists of them
    uint32_t offset_ = 0;
    union {
        int64_t integer_ = 0;
        uint64_t unsigned_;
        double float_;
        const char* text_;
        const JsonValue* const* items_;  // into the tree's lists, which keep their place when it moves
        const JsonMember* members_;
    };
};

class JsonTree {
public:
    JsonTree() = default;
    JsonTree(const JsonTree&) = delete;
    JsonTree& operator=(const JsonTree&) = delete;
    JsonTree(JsonTree&&) = default;
    JsonTree& operator=(JsonTree&&) = default;

    const JsonValue& Root() const { return values_.front(); }
    std::string_view Text() const { return text_; }  // what it was read from

private:
    friend class JsonReader;

    std::string_view text_;
    std::vector<JsonValue> values_;        // the root first, then every value in the order of the text
    std::vector<const JsonValue*> items_;  // each list's items, one run per list
    std::vector<JsonMember> members_;      // each object's members, one run per object, sorted by key
    std::deque<std::string> decoded_;      // texts that held escapes, decoded; they never move
};

// A key given twice in one object: the JSON pointer of the repeated key, and where it is repeated.
struct JsonRepeatedKey {
    std::string pointer;
    size_t offset = 0;
};

struct JsonReadResult {
    std::optional<JsonTree> tree;           // none when the text is not JSON
    std::vector<JsonRepeatedKey> repeated;  // in the order of the text
    // When the text is not JSON: the byte where reading stopped and what is wrong there, in the words of
    // the JSON library the rest of the engine writes with, so that a file's problem reads the same
    // whichever reader met it. Empty for nesting past the limit, which is told on its own.
    size_t errorOffset = 0;
    std::string error;
    std::string tooLargeNumber;   // instead of `error`: a number past the largest double, as written
    bool endsAtZeroByte = false;  // read up to a zero byte, with more text after it
};

// Reads text as strict JSON (an optional byte-order mark first, UTF-8 texts, no trailing commas or
// comments, nothing after the value but a zero byte and whatever follows it). The text must outlive the
// tree. Lists and objects nested deeper than `deepest` are not read either.
JsonReadResult ReadJsonTree(std::string_view text, size_t deepest);

// A place in a text, for people: line and column from 1; 0 when unknown.
struct TextPosition {
    int line = 0;
    int column = 0;  // counting characters (UTF-8 sequences), not bytes
};

// Where a byte offset falls. An offset past the end gives the position just after the last character.
TextPosition PositionOfOffset(std::string_view text, size_t offset);

// Where the value a JSON pointer names starts in the tree's text, or, where the pointer leads nowhere (a
// key that is missing), the deepest value it reached. With JsonPlace::Key, the opening quote of the key
// that names the pointer's last member instead of its value, for problems about the key itself.
enum class JsonPlace { Value, Key };
size_t OffsetOfPointer(const JsonTree& tree, std::string_view pointer, JsonPlace place = JsonPlace::Value);

}  // namespace platform
