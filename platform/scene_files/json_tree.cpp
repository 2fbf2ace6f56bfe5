#include "platform/scene_files/json_tree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/files/problem.h"
#include "platform/text/text_format.h"

namespace platform {

const JsonMember* JsonValue::FindMember(std::string_view key) const {
    const std::span<const JsonMember> members = Members();
    auto found = std::lower_bound(
        members.begin(), members.end(), key,
        [](const JsonMember& member, std::string_view wanted) { return member.key < wanted; });
    return found != members.end() && found->key == key ? &*found : nullptr;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    const JsonMember* member = FindMember(key);
    return member != nullptr ? member->value : nullptr;
}

class JsonReader {
public:
    JsonReader(std::string_view text, size_t deepest) : text_(text), deepest_(deepest) {
        tree_.text_ = text;
        tree_.values_.reserve(text.size() / 16 + 1);
    }

    JsonReadResult Read() {
        JsonReadResult result;
        // A byte-order mark may open the text, and nowhere else.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            at_ = 3;
        } else if (Peek() == 0xEF) {
            BadByteOrderMark();
            Fail(result);
            return result;
        }
        SkipSpace();
        const uint32_t root = NewValue();
        if (!ReadValue(root, 0)) {
            Fail(result);
            return result;
        }
        SkipSpace();
        // As the library reads it, a zero byte ends the text: what follows it is never read.
        if (!AtEnd() && Peek() != 0) {
            Unexpected("value", "end of input");
            Fail(result);
            return result;
        }
        result.endsAtZeroByte = !AtEnd();
        Link();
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

    // At the word's first letter.
    bool ReadWord(std::string_view word) {
        if (text_.substr(at_, word.size()) == word) {
            at_ += word.size();
            return true;
        }
        size_t at = at_ + 1;
        while (at < text_.size() && text_[at] == word[at - at_]) {
            ++at;
        }
        return Lex("invalid literal", at);
    }

    // What is wrong, told once where reading stops; none of it runs while a text reads well. A lexer's
    // error says what is wrong with the token being read; otherwise the token read is not one that may
    // come there. Both are placed where the library stops: at the byte it could not take, or at the last
    // byte of the token that does not belong.
    static constexpr std::string_view kValueStart = "'[', '{', or a literal";

    [[gnu::cold, gnu::noinline]] bool Lex(std::string_view problem, size_t offset) {
        lexError_ = true;
        lexProblem_ = problem;
        errorAt_ = std::min(offset, text_.size());
        return false;
    }

    [[gnu::cold, gnu::noinline]] bool Syntax(std::string_view context, std::string_view expected) {
        error_ = "syntax error while parsing " + std::string(context) + " - ";
        if (lexError_) {
            error_ += lexProblem_ + "; last read: '" + LastRead() + "'";
        } else {
            error_ += "unexpected " + std::string(unexpected_);
        }
        if (!expected.empty()) {
            error_ += "; expected " + std::string(expected);
        }
        return false;
    }

    [[gnu::cold, gnu::noinline]] bool Unexpected(std::string_view context, std::string_view expected) {
        Classify();
        return Syntax(context, expected);
    }

    // Reads the token that starts here, only to name it, or to find what is wrong with it.
    [[gnu::cold, gnu::noinline]] void Classify() {
        errorAt_ = at_;
        switch (Peek()) {
            case 0:
                unexpected_ = "end of input";
                return;
            case '[':
                unexpected_ = "'['";
                return;
            case ']':
                unexpected_ = "']'";
                return;
            case '{':
                unexpected_ = "'{'";
                return;
            case '}':
                unexpected_ = "'}'";
                return;
            case ':':
                unexpected_ = "':'";
                return;
            case ',':
                unexpected_ = "','";
                return;
            case '"': {
                std::string_view text;
                if (ReadString(text)) {
                    Token("string literal");
                }
                return;
            }
            case 't':
                if (ReadWord("true")) {
                    Token("true literal");
                }
                return;
            case 'f':
                if (ReadWord("false")) {
                    Token("false literal");
                }
                return;
            case 'n':
                if (ReadWord("null")) {
                    Token("null literal");
                }
                return;
            default:
                break;
        }
        if (Peek() == '-' || IsDigit(Peek())) {
            JsonValue number;
            if (ReadNumber(number) || !tooLarge_.empty()) {
                tooLarge_ = {};  // out of place before it is out of range
                Token("number literal");
            }
            return;
        }
        Lex("invalid literal", at_);
    }
    void Token(std::string_view name) {
        unexpected_ = name;
        errorAt_ = at_ - 1;
    }

    // The bytes from the start of the last text or number through the one where reading stopped, control
    // bytes spelled out, as the library quotes what it last read.
    std::string LastRead() const {
        const size_t end = std::min(errorAt_ + 1, text_.size());
        std::string read;
        for (const char character : text_.substr(lastToken_, end - std::min(lastToken_, end))) {
            if (static_cast<unsigned char>(character) < 0x20) {
                read += FormatHex4("<U+", static_cast<unsigned char>(character)) + ">";
            } else {
                read += character;
            }
        }
        return read;
    }

    static std::string FormatHex4(std::string_view before, unsigned code) {
        constexpr char kDigits[] = "0123456789ABCDEF";
        std::string out(before);
        for (int shift = 12; shift >= 0; shift -= 4) {
            out += kDigits[(code >> shift) & 0xF];
        }
        return out;
    }

    // Apart, so that building the message costs the loop over a text nothing.
    [[gnu::cold, gnu::noinline]] bool ControlCharacterAt(size_t at) {
        return Lex(ControlCharacterProblem(static_cast<unsigned char>(text_[at])), at);
    }
    [[gnu::cold, gnu::noinline]] bool IllFormedUtf8At(size_t start) {
        return Lex("invalid string: ill-formed UTF-8 byte", IllFormedByte(start));
    }

    static std::string ControlCharacterProblem(unsigned char character) {
        static constexpr const char* kNames[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                                 "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                                 "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                                 "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
        std::string problem = FormatHex4("invalid string: control character U+", character) + " (" +
                              kNames[character] + ") must be escaped to " + FormatHex4("\\u", character);
        switch (character) {
            case '\b':
                return problem + " or \\b";
            case '\t':
                return problem + " or \\t";
            case '\n':
                return problem + " or \\n";
            case '\f':
                return problem + " or \\f";
            case '\r':
                return problem + " or \\r";
            default:
                return problem;
        }
    }

    // The byte that breaks a sequence that is not well-formed UTF-8, or the end of the text.
    size_t IllFormedByte(size_t start) const {
        const auto byte = [&](size_t at) { return static_cast<unsigned char>(text_[at]); };
        const unsigned char lead = byte(start);
        if (lead < 0xC2 || lead > 0xF4) {
            return start;
        }
        // The range the second byte must fall in depends on the lead; later bytes are plain continuations.
        size_t length = 4;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead <= 0xDF) {
            length = 2;
        } else if (lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else {
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        for (size_t at = start + 1; at < start + length; ++at) {
            if (at >= text_.size()) {
                return text_.size();
            }
            if (byte(at) < low || byte(at) > high) {
                return at;
            }
            low = 0x80;
            high = 0xBF;
        }
        return start;
    }

    // A text that opens with the mark's first byte but not the rest of it.
    [[gnu::cold, gnu::noinline]] void BadByteOrderMark() {
        size_t at = 1;
        while (at < 3 && at < text_.size() && text_[at] == "\xEF\xBB\xBF"[at]) {
            ++at;
        }
        Lex("invalid BOM; must be 0xEF 0xBB 0xBF if given", at);
        Syntax("value", {});
    }

    void Fail(JsonReadResult& result) {
        result.errorOffset = errorAt_;
        result.error = std::move(error_);
        result.tooLargeNumber = std::string(tooLarge_);
    }

    bool ReadValue(uint32_t index, size_t depth) {
        ValueAt(index).offset_ = static_cast<uint32_t>(at_);
        switch (Peek()) {
            case '{':
            case '[':
                if (depth >= deepest_) {
                    errorAt_ = at_;  // told on its own, from the depth of the whole text
                    return false;
                }
                return Peek() == '{' ? ReadObject(index, depth) : ReadList(index, depth);
            case '"': {
                std::string_view text;
                if (!ReadString(text)) {
                    return Syntax("value", {});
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
                if (!ReadWord(isTrue ? "true" : "false")) {
                    return Syntax("value", {});
                }
                ValueAt(index).type_ = JsonType::Boolean;
                ValueAt(index).boolean_ = isTrue;
                return true;
            }
            case 'n':
                return ReadWord("null") || Syntax("value", {});
            default:
                if (Peek() == '-' || IsDigit(Peek())) {
                    if (ReadNumber(ValueAt(index))) {
                        return true;
                    }
                    // A number too large is told on its own, not as a syntax error.
                    return !tooLarge_.empty() ? false : Syntax("value", {});
                }
                Classify();
                // What the token is not, when it is one; what is wrong with it, when it is none.
                return Syntax("value", lexError_ ? std::string_view() : kValueStart);
        }
    }

    bool ReadList(uint32_t index, size_t depth) {
        ++at_;
        SkipSpace();
        const size_t mark = itemStack_.size();
        if (Peek() == ']') {
            ++at_;
        } else {
            steps_.push_back({false, {}, 0});
            for (;;) {
                const uint32_t item = NewValue();
                itemStack_.push_back(item);
                if (!ReadValue(item, depth + 1)) {
                    return false;
                }
                ++steps_.back().index;
                SkipSpace();
                if (Peek() == ',') {
                    ++at_;
                    SkipSpace();
                    continue;
                }
                if (Peek() != ']') {
                    return Unexpected("array", "']'");
                }
                ++at_;
                break;
            }
            steps_.pop_back();
        }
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
                if (Peek() != '"') {
                    return Unexpected("object key", "string literal");
                }
                const size_t keyOffset = at_;
                std::string_view key;
                if (!ReadString(key)) {
                    return Syntax("object key", "string literal");
                }
                SkipSpace();
                if (Peek() != ':') {
                    return Unexpected("object separator", "':'");
                }
                ++at_;
                SkipSpace();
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
                    return Unexpected("object", "'}'");
                }
                ++at_;
                break;
            }
            SortMembers(mark);
            steps_.pop_back();
        }
        JsonValue& object = ValueAt(index);
        object.type_ = JsonType::Object;
        object.first_ = static_cast<uint32_t>(memberValues_.size());
        object.count_ = static_cast<uint32_t>(memberStack_.size() - mark);
        for (size_t at = mark; at < memberStack_.size(); ++at) {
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
    // Kept inline, as the explanations of a failure would otherwise tip the compiler into calling it for
    // every text.
    [[gnu::always_inline]] bool ReadString(std::string_view& out) {
        lastToken_ = at_;
        const size_t start = ++at_;
        while (!AtEnd()) {
            const unsigned char character = Peek();
            if (character == '"') {
                out = text_.substr(start, at_ - start);
                ++at_;
                return true;
            }
            if (character == '\\') {
                std::string& decoded = tree_.decoded_.emplace_back(text_.substr(start, at_ - start));
                if (!ReadEscapedRest(decoded)) {
                    return false;
                }
                out = decoded;
                return true;
            }
            if (character < 0x20) {
                return ControlCharacterAt(at_);
            }
            if (character < 0x80) {
                ++at_;
            } else if (!SkipUtf8()) {
                return false;
            }
        }
        return Lex("invalid string: missing closing quote", at_);
    }

    bool ReadEscapedRest(std::string& decoded) {
        while (!AtEnd()) {
            const unsigned char character = Peek();
            if (character == '"') {
                ++at_;
                return true;
            }
            if (character < 0x20) {
                return ControlCharacterAt(at_);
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
            const size_t escapeAt = at_;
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
                    return Lex("invalid string: forbidden character after backslash", escapeAt);
            }
        }
        return Lex("invalid string: missing closing quote", at_);
    }

    bool ReadHex4(unsigned& code) {
        code = 0;
        for (int digit = 0; digit < 4; ++digit) {
            const unsigned char character = Peek();
            code <<= 4;
            if (IsDigit(character)) {
                code |= character - '0';
            } else if (character >= 'a' && character <= 'f') {
                code |= character - 'a' + 10;
            } else if (character >= 'A' && character <= 'F') {
                code |= character - 'A' + 10;
            } else {
                return Lex("invalid string: '\\u' must be followed by 4 hex digits", at_);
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
        if (code >= 0xDC00 && code <= 0xDFFF) {
            return Lex("invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF", at_ - 1);
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            constexpr const char* kUnpaired =
                "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
            for (const char expected : {'\\', 'u'}) {
                if (Peek() != static_cast<unsigned char>(expected)) {
                    return Lex(kUnpaired, at_);
                }
                ++at_;
            }
            unsigned low = 0;
            if (!ReadHex4(low)) {
                return false;
            }
            if (low < 0xDC00 || low > 0xDFFF) {
                return Lex(kUnpaired, at_ - 1);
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
        if (length < 2) {
            return IllFormedUtf8At(at_);
        }
        at_ += length;
        return true;
    }

    // A whole number is kept as an integer when it fits one (signed with a minus sign, unsigned without),
    // anything else as a finite double; a number too large for a double is not read.
    // Inline for the same reason as ReadString.
    [[gnu::always_inline]] bool ReadNumber(JsonValue& value) {
        const size_t start = lastToken_ = at_;
        bool whole = true;
        const bool negative = Peek() == '-';
        if (negative) {
            ++at_;
        }
        if (!IsDigit(Peek())) {
            return Lex(negative ? "invalid number; expected digit after '-'" : "invalid literal", at_);
        }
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
                return Lex("invalid number; expected digit after '.'", at_);
            }
            while (IsDigit(Peek())) {
                ++at_;
            }
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at_;
            whole = false;
            const bool hasSign = Peek() == '+' || Peek() == '-';
            if (hasSign) {
                ++at_;
            }
            if (!IsDigit(Peek())) {
                return Lex(hasSign ? "invalid number; expected digit after exponent sign"
                                   : "invalid number; expected '+', '-', or digit after exponent",
                           at_);
            }
            while (IsDigit(Peek())) {
                ++at_;
            }
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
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
            number = std::strtod(token.c_str(), nullptr);
        }
        if (!std::isfinite(number)) {
            tooLarge_ = text_.substr(start, at_ - start);
            errorAt_ = start;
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
    std::vector<Step> steps_;
    std::vector<JsonRepeatedKey> repeated_;
    size_t lastToken_ = 0;  // where the last text or number began: what the library quotes from
    // Why reading stopped, once it has.
    size_t errorAt_ = 0;
    bool lexError_ = false;
    std::string lexProblem_;
    std::string_view unexpected_;
    std::string_view tooLarge_;
    std::string error_;
};

// The stacks go with the temporary reader, but unescaped texts and keys in the result still point
// into `text`, which must therefore outlive the tree.
JsonReadResult ReadJsonTree(std::string_view text, size_t deepest) {
    return JsonReader(text, deepest).Read();
}

}  // namespace platform

namespace platform {

namespace {

bool IsContinuationByte(char character) {
    return (static_cast<unsigned char>(character) & 0xC0) == 0x80;
}

// One step of a JSON pointer, its escapes undone: "~1" is "/", and "~" before anything else is "~".
std::string PointerToken(std::string_view written) {
    std::string token;
    for (size_t index = 0; index < written.size(); ++index) {
        if (written[index] == '~' && index + 1 < written.size()) {
            token += written[index + 1] == '1' ? '/' : '~';
            ++index;
        } else {
            token += written[index];
        }
    }
    return token;
}

bool IsSpace(char character) {
    return character == ' ' || character == '\n' || character == '\r' || character == '\t';
}

// The opening quote of the key whose value starts at `offset`. Found from the value rather than kept for
// every member, which would make each larger to read: between a key and its value there is only a colon
// and spaces, and inside a key a quote comes only after an odd run of backslashes.
size_t KeyOffsetBefore(std::string_view text, size_t offset) {
    size_t at = offset;
    for (int step = 0; step < 2; ++step) {  // back over the spaces and the colon, then the spaces
        while (at > 0 && IsSpace(text[at - 1])) {
            --at;
        }
        at -= at > 0 ? 1 : 0;
    }
    // `at` is the closing quote.
    while (at > 0) {
        --at;
        if (text[at] != '"') {
            continue;
        }
        size_t backslashes = 0;
        while (backslashes < at && text[at - 1 - backslashes] == '\\') {
            ++backslashes;
        }
        if (backslashes % 2 == 0) {
            return at;
        }
    }
    return at;
}

}  // namespace

TextPosition PositionOfOffset(std::string_view text, size_t offset) {
    TextPosition position{1, 1};
    const size_t end = std::min(offset, text.size());
    for (size_t index = 0; index < end; ++index) {
        if (text[index] == '\n') {
            ++position.line;
            position.column = 1;
        } else if (!IsContinuationByte(text[index])) {
            ++position.column;
        }
    }
    return position;
}

size_t OffsetOfPointer(const JsonTree& tree, std::string_view pointer, JsonPlace place) {
    const JsonValue* value = &tree.Root();
    if (pointer.empty() || pointer.front() != '/') {
        return value->Offset();
    }
    for (size_t start = 1;;) {
        const size_t end = std::min(pointer.find('/', start), pointer.size());
        const std::string token = PointerToken(pointer.substr(start, end - start));
        const bool last = end == pointer.size();
        if (const JsonMember* member = value->FindMember(token)) {
            if (last && place == JsonPlace::Key) {
                return KeyOffsetBefore(tree.Text(), member->value->Offset());
            }
            value = member->value;
        } else {
            size_t index = 0;
            const auto [stop, error] = std::from_chars(token.data(), token.data() + token.size(), index);
            if (error != std::errc() || stop != token.data() + token.size() || index >= value->Size()) {
                break;  // a key or an item that is not there: the deepest value reached
            }
            value = &(*value)[index];
        }
        if (last) {
            break;
        }
        start = end + 1;
    }
    return value->Offset();
}

}  // namespace platform
