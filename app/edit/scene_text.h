#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pimo {

// A scene file's text as it was written, with where each value lies in it, so that an edit replaces one
// value's bytes and nothing else: key order, spacing, line breaks and keys the editor does not know stay
// as the author left them. Text that was never edited is given back byte for byte.
class SceneText {
public:
    // Null, with what is wrong and at which byte in `error`, when the text is not JSON.
    static std::optional<SceneText> Parse(std::string text, std::string& error);

    const std::string& Text() const { return text_; }

    // The value a JSON pointer names ("/objects/2/position"), as written; nothing when there is none.
    std::optional<std::string_view> ValueAt(std::string_view pointer) const;
    // The decoded text of a text value at the pointer; nothing when it is missing or not a text.
    std::optional<std::string> TextAt(std::string_view pointer) const;
    // How many items the list at the pointer has; 0 when it is missing or not a list.
    size_t ListSize(std::string_view pointer) const;

    // Writes `value` at the pointer. An existing value is replaced in place; a member missing from an
    // object that exists is added to it on one line, right after the member `after` when the object has
    // one, else after its last member. Returns what went wrong, or an empty text.
    std::string SetValue(std::string_view pointer, const nlohmann::json& value, std::string_view after = {});

    // A value written on one line the way the scene files write theirs: "[0, 1.5]", {"a": 1, "b": true}.
    static std::string OneLine(const nlohmann::json& value);

    // A value's text as written, with the column its first line starts at, so that it can be written
    // again elsewhere with its later lines shifted to the new place's indentation.
    struct Fragment {
        std::string text;
        size_t column = 0;
    };
    std::optional<Fragment> FragmentAt(std::string_view pointer) const;
    // Takes item `index` out of the list at the pointer with its separator; an emptied list reads "[]".
    std::string RemoveItem(std::string_view list, size_t index);
    // Puts a value in the list at the pointer before its item `index` (at the end for the list's size),
    // separated and indented as the list's items are. A list missing from an object that exists is added
    // to it as its last member, on lines of its own.
    std::string InsertItem(std::string_view list, size_t index, const Fragment& item);

private:
    friend class SceneTextReader;
    enum class Type { Scalar, Text, List, Object };
    struct Member {
        std::string key;
        size_t value = 0;  // node index
    };
    struct Node {
        Type type = Type::Scalar;
        size_t begin = 0;  // the value's first byte
        size_t end = 0;    // one past its last
        std::vector<Member> members;
        std::vector<size_t> items;
    };

    explicit SceneText(std::string text) : text_(std::move(text)) {}
    // Reads the text afresh into nodes; an empty text on success.
    std::string Index();
    // Takes an edited text when it reads as JSON; else keeps the old one and says why.
    std::string Take(std::string edited);
    // How far into its line a byte is, and how many spaces start that line.
    size_t ColumnOf(size_t at) const;
    size_t IndentOf(size_t at) const;
    // The node a pointer names; with `parent`, also the deepest container reached and the token left over
    // when only the last token is missing.
    std::optional<size_t> Find(std::string_view pointer, size_t* parent = nullptr,
                               std::string* missing = nullptr) const;

    std::string text_;
    std::vector<Node> nodes_;  // the root first
};

// "/objects/0/children/3" style pointers, with "~" and "/" in a token escaped.
std::string PointerToken(std::string_view token);

}  // namespace pimo
