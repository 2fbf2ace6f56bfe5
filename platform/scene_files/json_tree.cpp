/*
 * Reads a JSON text in one recursive pass into a flat tree of values, items and members. During
 * the pass values refer to each other by index, since the arrays that hold them may still grow and
 * move; pointers are filled in once everything is read. The children of open lists and objects
 * wait on shared stacks and move out as one unbroken run when their container closes, members
 * sorted by key for later binary search. A failed step returns false all the way up, and the read
 * position at that moment becomes the error offset.
 */
#include "platform/scene_files/json_tree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/scene_files/problem.h"
#include "platform/text_format.h"

namespace platform {

// Relies on the order SortMembers leaves. As that sort is stable, a key given twice finds the
// value written first; a key that is absent gives null.
const JsonValue* JsonValue::Find(std::string_view key) const {
    const std::span<const JsonMember> members = Members();
    auto found = std::lower_bound(
        members.begin(), members.end(), key,
        [](const JsonMember& member, std::string_view wanted) { return member.key < wanted; });
    return found != members.end() && found->key == key ? found->value : nullptr;
}

// Good for one text and one call of Read, which moves the tree out of the reader.
class JsonReader {
public:
    JsonReader(std::string_view text, size_t deepest) : text_(text), deepest_(deepest) {
        // One value per sixteen bytes is only an estimate that saves reallocations; the storage
        // still grows when a text holds more.
        tree_.values_.reserve(text.size() / 16 + 1);
    }

    JsonReadResult Read() {
        JsonReadResult result;
        // A byte-order mark may open the text, and nowhere else.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            at_ = 3;
        }
        SkipSpace();
        const uint32_t root = NewValue();
        if (!ReadValue(root, 0)) {
            result.errorOffset = at_;
            return result;
        }
        SkipSpace();
        // As the library reads it, a zero byte ends the text: what follows it is never read.
        if (!AtEnd() && Peek() != 0) {
            result.errorOffset = at_;
            return result;
        }
        // The check above let only the end or a zero byte through, so not being at the end means a
        // zero byte stopped the reading.
        result.endsAtZeroByte = !AtEnd();
        // Must come before the tree is moved out, while the index arrays beside it can still be
        // matched to it.
        Link();
        // Repeats are recorded when their object closes, so inner ones come first. In
        // {"a":1,"a":2,"b":{"c":1,"c":2}} the second "c" is recorded before the second "a";
        // sorting by offset puts them back in text order.
        std::stable_sort(
            repeated_.begin(), repeated_.end(),
            [](const JsonRepeatedKey& a, const JsonRepeatedKey& b) { return a.offset < b.offset; });
        result.tree = std::move(tree_);
        result.repeated = std::move(repeated_);
        return result;
    }

private:
    struct Member {
        std::string_view key;
        uint32_t value;
        size_t keyOffset;
    };
    // One open list or object on the way down: how a repeated key's pointer is made.
    struct Step {
        bool isObject;
        std::string_view key;  // objects: the key whose value is being read
        size_t index;          // lists: the item being read
    };

    bool AtEnd() const { return at_ >= text_.size(); }
    // Gives zero both at the end and for a real zero byte; where the difference matters, AtEnd
    // decides. Unsigned, so that bytes of UTF-8 sequences compare as 0x80 and above.
    unsigned char Peek() const { return AtEnd() ? 0 : static_cast<unsigned char>(text_[at_]); }
    static bool IsDigit(unsigned char character) { return character >= '0' && character <= '9'; }

    void SkipSpace() {
        while (!AtEnd()) {
            const char character = text_[at_];
            if (character != ' ' && character != '\n' && character != '\r' && character != '\t') {
                return;
            }
            ++at_;
        }
    }

    // Returns an index because the next call may move the values: a reference from ValueAt must
    // not be held across reading a nested value.
    uint32_t NewValue() {
        tree_.values_.emplace_back();
        return static_cast<uint32_t>(tree_.values_.size() - 1);
    }
    JsonValue& ValueAt(uint32_t index) { return tree_.values_[index]; }

    // Moves only on a full match. What follows the word is left to the caller: "truex" matches
    // here and fails when the x is found where a comma, a bracket or the end belongs.
    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    // Fills the slot `index`, which the caller has already made. `depth` is the number of
    // containers open around the value: with a limit of 2, [[1]] is read, while [[[1]]] fails with
    // the position on the third bracket.
    bool ReadValue(uint32_t index, size_t depth) {
        switch (Peek()) {
            case '{':
                return depth < deepest_ && ReadObject(index, depth);
            case '[':
                return depth < deepest_ && ReadList(index, depth);
            case '"': {
                std::string_view text;
                if (!ReadString(text)) {
                    return false;
                }
                JsonValue& value = ValueAt(index);
                value.type_ = JsonType::Text;
                value.text_ = text.data();
                value.count_ = static_cast<uint32_t>(text.size());
                return true;
            }
            case 't':
            case 'f': {
                const bool isTrue = Peek() == 't';
                if (!Literal(isTrue ? "true" : "false")) {
                    return false;
                }
                ValueAt(index).type_ = JsonType::Boolean;
                ValueAt(index).boolean_ = isTrue;
                return true;
            }
            case 'n':
                // Nothing is written: the slot stays as NewValue made it.
                return Literal("null");
            // Takes whatever begins no other value, the end of the text included; ReadNumber
            // refuses it unless it starts with a digit or a minus. The reference holds because no
            // value is added meanwhile.
            default:
                return ReadNumber(ValueAt(index));
        }
    }

    bool ReadList(uint32_t index, size_t depth) {
        ++at_;
        SkipSpace();
        // Entries from `mark` on belong to this list. A nested list pushes above them and cuts
        // back to its own mark, so each run comes out unbroken. For [1,[2,3],4], with the root as
        // value 0, the inner list moves out 3, 4 (first 0, count 2), then the outer one 1, 2, 5
        // (first 2, count 3).
        const size_t mark = itemStack_.size();
        if (Peek() == ']') {
            ++at_;
        } else {
            // A failure below returns without popping this step or the stacks; that is harmless
            // because the whole read ends with it.
            steps_.push_back({false, {}, 0});
            for (;;) {
                const uint32_t item = NewValue();
                itemStack_.push_back(item);
                if (!ReadValue(item, depth + 1)) {
                    return false;
                }
                // Advanced after the item is read, so that during the reading it is the item's own
                // index.
                ++steps_.back().index;
                SkipSpace();
                if (Peek() == ',') {
                    ++at_;
                    // The loop now demands a value, so the trailing comma in [1,] fails at the
                    // bracket.
                    SkipSpace();
                    continue;
                }
                if (Peek() != ']') {
                    return false;
                }
                ++at_;
                break;
            }
            steps_.pop_back();
        }
        // Fetched only now, since reading the items may have moved the values.
        JsonValue& list = ValueAt(index);
        list.type_ = JsonType::List;
        list.first_ = static_cast<uint32_t>(itemValues_.size());
        list.count_ = static_cast<uint32_t>(itemStack_.size() - mark);
        itemValues_.insert(itemValues_.end(), itemStack_.begin() + static_cast<std::ptrdiff_t>(mark),
                           itemStack_.end());
        itemStack_.resize(mark);
        return true;
    }

    bool ReadObject(uint32_t index, size_t depth) {
        ++at_;
        SkipSpace();
        const size_t mark = memberStack_.size();
        if (Peek() == '}') {
            ++at_;
        } else {
            steps_.push_back({true, {}, 0});
            for (;;) {
                // Also checked after a comma, so {"a":1,} fails at the closing brace.
                if (Peek() != '"') {
                    return false;
                }
                const size_t keyOffset = at_;
                std::string_view key;
                if (!ReadString(key)) {
                    return false;
                }
                SkipSpace();
                if (Peek() != ':') {
                    return false;
                }
                ++at_;
                SkipSpace();
                // Set before the value is read, because a repeated key further down needs it for
                // its pointer.
                steps_.back().key = key;
                const uint32_t value = NewValue();
                memberStack_.push_back({key, value, keyOffset});
                if (!ReadValue(value, depth + 1)) {
                    return false;
                }
                SkipSpace();
                if (Peek() == ',') {
                    ++at_;
                    SkipSpace();
                    continue;
                }
                if (Peek() != '}') {
                    return false;
                }
                ++at_;
                break;
            }
            // Runs while this object's step is still on the stack: PointerOfRepeat leaves out the
            // last step and would otherwise drop the parent's.
            SortMembers(mark);
            steps_.pop_back();
        }
        JsonValue& object = ValueAt(index);
        object.type_ = JsonType::Object;
        object.first_ = static_cast<uint32_t>(memberValues_.size());
        object.count_ = static_cast<uint32_t>(memberStack_.size() - mark);
        for (size_t at = mark; at < memberStack_.size(); ++at) {
            // Grows in step with memberValues_, so one index, counted from first_, serves both.
            // The null is replaced in Link.
            tree_.members_.push_back({memberStack_[at].key, nullptr});
            memberValues_.push_back(memberStack_[at].value);
        }
        memberStack_.resize(mark);
        return true;
    }

    // Members by key, those of one key in the order written; each after the first is a repeat.
    void SortMembers(size_t mark) {
        const auto begin = memberStack_.begin() + static_cast<std::ptrdiff_t>(mark);
        const auto end = memberStack_.end();
        auto byKey = [](const Member& a, const Member& b) { return a.key < b.key; };
        if (end - begin <= 16) {
            // The usual small object: sorted in place, with no buffer.
            for (auto next = begin + 1; next < end; ++next) {
                // Swaps only when strictly smaller, so equal keys keep the order in which they
                // were written.
                for (auto at = next; at > begin && byKey(*at, *(at - 1)); --at) {
                    std::iter_swap(at, at - 1);
                }
            }
        } else {
            std::stable_sort(begin, end, byKey);
        }
        // Needs at least one member, which holds because empty objects never get here. Equal keys
        // are now neighbours, so a key given three times makes two entries.
        for (auto at = begin + 1; at < end; ++at) {
            if (at->key == (at - 1)->key) {
                repeated_.push_back({PointerOfRepeat(at->key), at->keyOffset});
            }
        }
    }

    // The last step is the repeating object itself, whose stored key is merely the last one read,
    // so the repeated key is added in its place. In {"a":[0,{"b":1,"b":2,"c":3}]} the steps give
    // "a" and 1, then "b" is added and "c" is not used.
    std::string PointerOfRepeat(std::string_view key) const {
        std::string pointer;
        for (size_t step = 0; step + 1 < steps_.size(); ++step) {
            pointer = steps_[step].isObject ? PointerChild(pointer, steps_[step].key)
                                            : PointerChild(pointer, steps_[step].index);
        }
        return PointerChild(pointer, key);
    }

    // At an opening quote; stops after the closing one. A text with no escape is a view of the text read.
    bool ReadString(std::string_view& out) {
        const size_t start = ++at_;
        while (!AtEnd()) {
            const unsigned char character = Peek();
            if (character == '"') {
                out = text_.substr(start, at_ - start);
                ++at_;
                return true;
            }
            if (character == '\\') {
                // The first escape ends the use of a plain view: what came before is copied into a
                // string the tree owns, and the rest is appended to it. `out` and later the value
                // point into that string, so decoded_ must keep its strings in place as more are
                // added.
                std::string& decoded = tree_.decoded_.emplace_back(text_.substr(start, at_ - start));
                if (!ReadEscapedRest(decoded)) {
                    return false;
                }
                out = decoded;
                return true;
            }
            // JSON allows control characters in a string only as escapes, so a raw line break
            // fails here.
            if (character < 0x20) {
                return false;
            }
            if (character < 0x80) {
                ++at_;
            } else if (!SkipUtf8()) {
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    // Continues from the first backslash, which is still unread, and stops after the closing
    // quote.
    bool ReadEscapedRest(std::string& decoded) {
        while (!AtEnd()) {
            const unsigned char character = Peek();
            if (character == '"') {
                ++at_;
                return true;
            }
            if (character < 0x20) {
                return false;
            }
            if (character >= 0x80) {
                const size_t start = at_;
                if (!SkipUtf8()) {
                    return false;
                }
                decoded.append(text_.substr(start, at_ - start));
                continue;
            }
            ++at_;
            if (character != '\\') {
                decoded += static_cast<char>(character);
                continue;
            }
            // At the end of the text this is zero, which no case accepts, so a lone final
            // backslash fails.
            const unsigned char escape = Peek();
            ++at_;
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                    decoded += static_cast<char>(escape);
                    break;
                case 'b':
                    decoded += '\b';
                    break;
                case 'f':
                    decoded += '\f';
                    break;
                case 'n':
                    decoded += '\n';
                    break;
                case 'r':
                    decoded += '\r';
                    break;
                case 't':
                    decoded += '\t';
                    break;
                case 'u':
                    if (!ReadCodePoint(decoded)) {
                        return false;
                    }
                    break;
                default:
                    return false;
            }
        }
        return false;
    }

    bool ReadHex4(unsigned& code) {
        // The position is never past the end here, so the subtraction cannot wrap.
        if (text_.size() - at_ < 4) {
            return false;
        }
        code = 0;
        for (int digit = 0; digit < 4; ++digit) {
            const unsigned char character = Peek();
            // Each digit moves the earlier ones up four bits: "00e9" goes 0, 0, 0xE, 0xE9. On a
            // bad digit the position stays on it.
            code <<= 4;
            if (IsDigit(character)) {
                code |= character - '0';
            } else if (character >= 'a' && character <= 'f') {
                code |= character - 'a' + 10;
            } else if (character >= 'A' && character <= 'F') {
                code |= character - 'A' + 10;
            } else {
                return false;
            }
            ++at_;
        }
        return true;
    }

    // After "\u": one code point, a surrogate pair written as two escapes, never half of one.
    bool ReadCodePoint(std::string& decoded) {
        unsigned code = 0;
        if (!ReadHex4(code)) {
            return false;
        }
        // A low surrogate with no high one before it stands for no character.
        if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (!Literal("\\u") || !ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code < 0x80) {
            decoded += static_cast<char>(code);
        } else if (code < 0x800) {
            decoded += static_cast<char>(0xC0 | (code >> 6));
            decoded += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            decoded += static_cast<char>(0xE0 | (code >> 12));
            decoded += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            decoded += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            decoded += static_cast<char>(0xF0 | (code >> 18));
            decoded += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            decoded += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            decoded += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes: no overlong form, no surrogate, nothing past
    // U+10FFFF.
    bool SkipUtf8() {
        const size_t length = Utf8SequenceLength(text_, at_);
        // Both callers come with a byte of 0x80 or more, so a length below two means that no valid
        // sequence starts here.
        if (length < 2) {
            return false;
        }
        at_ += length;
        return true;
    }

    // A whole number is kept as an integer when it fits one (signed with a minus sign, unsigned without),
    // anything else as a finite double; a number too large for a double is not read.
    bool ReadNumber(JsonValue& value) {
        const size_t start = at_;
        bool whole = true;
        const bool negative = Peek() == '-';
        if (negative) {
            ++at_;
        }
        if (!IsDigit(Peek())) {
            return false;
        }
        // A leading zero stands alone: for "01" the number ends after the 0, and the caller fails
        // on the 1.
        if (Peek() == '0') {
            ++at_;
        } else {
            while (IsDigit(Peek())) {
                ++at_;
            }
        }
        if (Peek() == '.') {
            ++at_;
            whole = false;
            if (!IsDigit(Peek())) {
                return false;
            }
            while (IsDigit(Peek())) {
                ++at_;
            }
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at_;
            whole = false;
            if (Peek() == '+' || Peek() == '-') {
                ++at_;
            }
            if (!IsDigit(Peek())) {
                return false;
            }
            while (IsDigit(Peek())) {
                ++at_;
            }
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        // A whole number outside the integer's range fails the conversion and falls through to the
        // double below. "-0" has a minus sign and no fraction, so it becomes the integer 0.
        if (whole) {
            if (negative) {
                const auto [end, error] = std::from_chars(first, last, value.integer_);
                if (error == std::errc() && end == last) {
                    value.type_ = JsonType::Integer;
                    return true;
                }
            } else {
                const auto [end, error] = std::from_chars(first, last, value.unsigned_);
                if (error == std::errc() && end == last) {
                    value.type_ = JsonType::Unsigned;
                    return true;
                }
            }
        }
        double number = 0.0;
        const auto [end, error] = std::from_chars(first, last, number);
        if (error != std::errc() || end != last) {
            // Out of range either way: strtod tells a number too small (read as zero or a subnormal) from
            // one too large.
            const std::string token(first, last);
            // strtod needs a terminating zero, which the text does not have after the number,
            // hence the copy. 1e-400 comes back as zero and is kept; 1e400 comes back as infinity
            // and is refused below.
            number = std::strtod(token.c_str(), nullptr);
        }
        if (!std::isfinite(number)) {
            // Steps back so that the error points at the number's first character and not behind
            // it.
            at_ = start;
            return false;
        }
        value.type_ = JsonType::Float;
        value.float_ = number;
        return true;
    }

    // Once every value has its place: lists and objects point at their runs of items and members.
    void Link() {
        // Sized once before any pointer into it is taken. From here on none of the three arrays
        // may grow, or the pointers set below would dangle.
        tree_.items_.resize(itemValues_.size());
        for (size_t index = 0; index < itemValues_.size(); ++index) {
            tree_.items_[index] = &tree_.values_[itemValues_[index]];
        }
        for (size_t index = 0; index < memberValues_.size(); ++index) {
            tree_.members_[index].value = &tree_.values_[memberValues_[index]];
        }
        for (JsonValue& value : tree_.values_) {
            if (value.type_ == JsonType::List) {
                // first_ is this list's start in the shared array. An empty list may get the
                // array's end, with a count of zero.
                value.items_ = tree_.items_.data() + value.first_;
            } else if (value.type_ == JsonType::Object) {
                value.members_ = tree_.members_.data() + value.first_;
            }
        }
    }

    std::string_view text_;
    size_t deepest_;  // the reader recurses once per level
    size_t at_ = 0;
    JsonTree tree_;
    std::vector<uint32_t> itemStack_;     // items of the lists being read, innermost last
    std::vector<Member> memberStack_;     // members of the objects being read, innermost last
    std::vector<uint32_t> itemValues_;    // beside tree_.items_: the value of each, by index
    std::vector<uint32_t> memberValues_;  // beside tree_.members_
    // The path of open containers that have children, outermost first; used only to name repeated
    // keys.
    std::vector<Step> steps_;
    std::vector<JsonRepeatedKey> repeated_;
};

// The stacks go with the temporary reader, but unescaped texts and keys in the result still point
// into `text`, which must therefore outlive the tree.
JsonReadResult ReadJsonTree(std::string_view text, size_t deepest) {
    return JsonReader(text, deepest).Read();
}

}  // namespace platform
