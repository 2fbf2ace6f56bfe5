/*
 * Finds where things stand in a JSON text, by scanning the raw bytes and building no tree. A
 * lookup splits a JSON pointer into tokens, moves a cursor down one object or array per token,
 * then counts lines and columns up to the offset where the cursor stopped. The cursor relies on
 * text that has already parsed and checks almost no grammar itself, while the depth scan runs
 * before parsing and so has to take any bytes. No state outlives a call, so every lookup starts
 * again from the first byte.
 */
#include "platform/scene_files/json_text.h"

#include <charconv>
#include <optional>
#include <vector>

namespace platform {

namespace {

// Bytes of the form 10xxxxxx continue a UTF-8 sequence and add no column: an é is C3 A9, and only
// C3 counts.
bool IsContinuationByte(char character) {
    return (static_cast<unsigned char>(character) & 0xC0) == 0x80;
}

// The offset may run past the end, since Advance and ReadString step without checking; AtEnd
// therefore compares with >= and Peek gives a zero character there.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    size_t Offset() const { return offset_; }
    bool AtEnd() const { return offset_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[offset_]; }
    void Advance() { ++offset_; }
    void SetOffset(size_t offset) { offset_ = offset; }

    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
            ++offset_;
        }
    }

    // At an opening quote: returns the decoded text and stops after the closing quote.
    std::string ReadString() {
        std::string decoded;
        ++offset_;
        while (!AtEnd() && Peek() != '"') {
            char character = Peek();
            ++offset_;
            if (character != '\\') {
                decoded += character;
                continue;
            }
            const char escape = Peek();
            ++offset_;
            switch (escape) {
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
                case 'u': {
                    unsigned code = 0;
                    const size_t end = std::min(offset_ + 4, text_.size());
                    std::from_chars(text_.data() + offset_, text_.data() + end, code, 16);
                    offset_ = end;
                    AppendUtf8(decoded, code);
                    break;
                }
                default:
                    decoded += escape;
                    break;
            }
        }
        ++offset_;
        return decoded;
    }

    void SkipValue() {
        SkipSpace();
        if (Peek() == '"') {
            ReadString();
            return;
        }
        // One count serves both kinds of bracket, because parsed text is known to pair them.
        // Strings go through ReadString so that brackets inside them are not counted: in
        // [1,{"a":"]"}] the depth runs 1, 2, 1, 0.
        if (Peek() == '{' || Peek() == '[') {
            size_t depth = 0;
            while (!AtEnd()) {
                const char character = Peek();
                if (character == '"') {
                    ReadString();
                    continue;
                }
                ++offset_;
                if (character == '{' || character == '[') {
                    ++depth;
                } else if (character == '}' || character == ']') {
                    if (--depth == 0) {
                        return;
                    }
                }
            }
            return;
        }
        // A number, true, false or null has no closing mark, so it ends before the next separator,
        // which is left for the caller to look at.
        while (!AtEnd() && Peek() != ',' && Peek() != '}' && Peek() != ']' && Peek() != ' ' &&
               Peek() != '\n' && Peek() != '\r' && Peek() != '\t') {
            ++offset_;
        }
    }

private:
    // Example: 0xE9 takes the two-byte branch and gives C3 (0xC0 | 3) and A9 (0x80 | 0x29).
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::string_view text_;
    size_t offset_ = 0;
};

// Splits at slashes and undoes the pointer escapes ~1 (slash) and ~0 (tilde): "/a~1b/0" gives
// "a/b" and "0". A pointer that does not begin with a slash gives no tokens, which leaves a lookup
// at the root.
std::vector<std::string> PointerTokens(std::string_view pointer) {
    std::vector<std::string> tokens;
    size_t start = 0;
    if (!pointer.empty() && pointer.front() == '/') {
        start = 1;
    } else {
        return tokens;
    }
    std::string token;
    // Runs one step past the last character, so that the final token, which no slash follows, is
    // pushed too.
    for (size_t index = start; index <= pointer.size(); ++index) {
        if (index == pointer.size() || pointer[index] == '/') {
            tokens.push_back(token);
            token.clear();
            continue;
        }
        if (pointer[index] == '~' && index + 1 < pointer.size()) {
            token += pointer[index + 1] == '1' ? '/' : '~';
            ++index;
            continue;
        }
        token += pointer[index];
    }
    return tokens;
}

// Moves the cursor from an object's or array's opening bracket to the start of the member named by
// `token`; false (cursor left where it was) when there is none.
bool Descend(Cursor& cursor, const std::string& token, KeyOccurrence occurrence, JsonPlace place) {
    // Restored on failure, so that a lookup that cannot go deeper reports the container it had
    // reached.
    const size_t start = cursor.Offset();
    if (cursor.Peek() == '{') {
        cursor.Advance();
        std::optional<size_t> found;
        for (;;) {
            cursor.SkipSpace();
            if (cursor.Peek() != '"') {
                break;
            }
            const size_t keyStart = cursor.Offset();
            const std::string key = cursor.ReadString();
            cursor.SkipSpace();
            cursor.Advance();  // ':'
            cursor.SkipSpace();
            if (key == token) {
                // A key's place is its opening quote. With KeyOccurrence::Last the scan goes on
                // and a later match overwrites this one, so {"a":1,"a":2} ends at the second "a".
                found = place == JsonPlace::Key ? keyStart : cursor.Offset();
                if (occurrence == KeyOccurrence::First) {
                    cursor.SetOffset(*found);
                    return true;
                }
            }
            cursor.SkipValue();
            cursor.SkipSpace();
            if (cursor.Peek() != ',') {
                break;
            }
            cursor.Advance();
        }
        if (found) {
            cursor.SetOffset(*found);
            return true;
        }
    } else if (cursor.Peek() == '[') {
        size_t wanted = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), wanted);
        // The whole token must be a number: "1x" converts but stops early, and so names no item.
        if (error == std::errc() && end == token.data() + token.size()) {
            cursor.Advance();
            for (size_t index = 0;; ++index) {
                cursor.SkipSpace();
                if (cursor.Peek() == ']' || cursor.AtEnd()) {
                    break;
                }
                // For token "2" in [10, 20, 30] two items are skipped and the cursor stays on the
                // 3 of 30.
                if (index == wanted) {
                    return true;
                }
                cursor.SkipValue();
                cursor.SkipSpace();
                if (cursor.Peek() != ',') {
                    break;
                }
                cursor.Advance();
            }
        }
    }
    cursor.SetOffset(start);
    return false;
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

size_t JsonNestingDepth(std::string_view text) {
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (inString) {
            if (character == '\\') {
                // Passes over the escaped character, so that \" does not end the string.
                ++index;
            } else if (character == '"') {
                inString = false;
            }
            continue;
        }
        if (character == '"') {
            inString = true;
        } else if (character == '{' || character == '[') {
            deepest = std::max(deepest, ++depth);
        } else if ((character == '}' || character == ']') && depth > 0) {
            // Guarded because the text is still unparsed: a stray closing bracket would wrap the
            // unsigned depth to a huge value.
            --depth;
        }
    }
    return deepest;
}

TextPosition FindJsonPointer(std::string_view text, std::string_view pointer, KeyOccurrence occurrence,
                             JsonPlace place) {
    Cursor cursor(text);
    cursor.SkipSpace();
    const std::vector<std::string> tokens = PointerTokens(pointer);
    for (size_t index = 0; index < tokens.size(); ++index) {
        const bool last = index + 1 == tokens.size();
        // Only the last token follows the caller's choices. The steps before it must land on a
        // value, since Descend needs an opening bracket under the cursor.
        if (!Descend(cursor, tokens[index], last ? occurrence : KeyOccurrence::First,
                     last ? place : JsonPlace::Value)) {
            break;
        }
    }
    return PositionOfOffset(text, cursor.Offset());
}

}  // namespace platform
