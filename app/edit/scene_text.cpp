/*
 * Indexes a JSON text as a flat list of nodes holding byte spans, so that one value can be read or
 * replaced while the rest of the text stays as written. Parse has the reader fill the nodes, Find
 * walks them along a JSON pointer, and the getters and SetValue work on the span it finds. The
 * spans fit only the text they were read from, so each change of the text is followed by a new
 * Index. PointerToken escapes a key for use in such a pointer.
 */
#include "app/edit/scene_text.h"

#include <charconv>

namespace pimo {

namespace {

// Deeper than any scene file nests; a deeper text is refused rather than read by unbounded recursion.
constexpr size_t kDeepest = 128;

bool IsSpace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

// Splits a JSON pointer into its decoded tokens; nothing for a text that is not a pointer.
std::optional<std::vector<std::string>> Tokens(std::string_view pointer) {
    // An empty pointer gives no tokens and so means the root; "/a/0" gives "a" and "0", and "/"
    // alone gives one empty token.
    std::vector<std::string> tokens;
    if (pointer.empty()) {
        return tokens;
    }
    if (pointer.front() != '/') {
        return std::nullopt;
    }
    std::string token;
    // Runs one step past the end, so that the last token is closed by the same branch as those
    // that end at a slash.
    for (size_t index = 1; index <= pointer.size(); ++index) {
        if (index == pointer.size() || pointer[index] == '/') {
            tokens.push_back(std::move(token));
            token.clear();
        } else if (pointer[index] == '~' && index + 1 < pointer.size()) {
            // Escapes are decoded in a single pass, so "a~1b" becomes "a/b" and "~01" becomes
            // "~1", not "/".
            token += pointer[++index] == '1' ? '/' : '~';
        } else {
            token += pointer[index];
        }
    }
    return tokens;
}

}  // namespace

// A recursive reader of the text into the nodes' spans; strict enough to refuse what is not JSON, since a
// span taken from a broken text would cut an edit into the wrong place.
class SceneTextReader {
public:
    SceneTextReader(std::string_view text, std::vector<SceneText::Node>& nodes)
        : text_(text), nodes_(nodes) {}

    // The text must hold exactly one value; space may stand around it, and anything else after it
    // is an error. An empty result means success.
    std::string ReadAll() {
        SkipSpace();
        if (!Value(0)) {
            return error_;
        }
        SkipSpace();
        if (at_ != text_.size()) {
            return Fail("text after the scene's value");
        }
        return {};
    }

private:
    using Node = SceneText::Node;
    using Type = SceneText::Type;

    // Keeps the first error, the one nearest the cause; a later call returns that text unchanged.
    std::string Fail(std::string_view what) {
        if (error_.empty()) {
            error_ = std::string(what) + " at byte " + std::to_string(at_);
        }
        return error_;
    }
    void SkipSpace() {
        while (at_ < text_.size() && IsSpace(text_[at_])) {
            ++at_;
        }
    }
    // Gives a zero character at the end of the text. No branch that expects punctuation matches
    // it, so a text cut short ends in an error without a read past the end.
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    // At an opening quote: stops after the closing one, with the text decoded into `out` when given.
    bool String(std::string* out) {
        ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            const char character = text_[at_++];
            // Compared as unsigned, since the bytes of a UTF-8 character may be negative as plain
            // char and would be taken for control characters.
            if (static_cast<unsigned char>(character) < 0x20) {
                Fail("a control character inside a text");
                return false;
            }
            if (character != '\\') {
                if (out != nullptr) {
                    *out += character;
                }
                continue;
            }
            // A backslash was the last byte; leaving the loop leads to the unended text error
            // below.
            if (at_ >= text_.size()) {
                break;
            }
            const char escape = text_[at_++];
            if (escape == 'u') {
                unsigned code = 0;
                const size_t end = at_ + 4;
                // All four characters must be hex digits: the parse has to stop exactly at the
                // end, and for "12G4" it stops at the G. The length is checked first, so it cannot
                // run past the text.
                if (end > text_.size() ||
                    std::from_chars(text_.data() + at_, text_.data() + end, code, 16).ptr !=
                        text_.data() + end) {
                    Fail("a broken \\u escape");
                    return false;
                }
                at_ = end;
                if (out != nullptr) {
                    AppendUtf8(*out, code);
                }
                continue;
            }
            // The two strings pair up by position: n is at index 5 in the first, and index 5 of
            // the second is the line feed.
            static constexpr std::string_view kEscapes = "\"\\/bfnrt";
            static constexpr std::string_view kMeanings = "\"\\/\b\f\n\r\t";
            const size_t which = kEscapes.find(escape);
            if (which == std::string_view::npos) {
                Fail("an unknown escape");
                return false;
            }
            if (out != nullptr) {
                *out += kMeanings[which];
            }
        }
        if (at_ >= text_.size()) {
            Fail("a text that never ends");
            return false;
        }
        ++at_;
        return true;
    }

    // Four hex digits reach 0xFFFF at most, so three bytes are enough. Code 0xE9 takes the middle
    // branch: 0xC0 | 3 gives 0xC3 and 0x80 | 0x29 gives 0xA9.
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

    // Takes everything up to a space, a comma or a closing bracket as one word, which must be
    // true, false, null or a number. The node's type is left at its default.
    bool Scalar() {
        const size_t start = at_;
        while (at_ < text_.size() && !IsSpace(text_[at_]) && text_[at_] != ',' && text_[at_] != '}' &&
               text_[at_] != ']') {
            ++at_;
        }
        const std::string_view word = text_.substr(start, at_ - start);
        if (word == "true" || word == "false" || word == "null") {
            return true;
        }
        double number = 0.0;
        const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), number);
        // The number must use up the whole word, so "12abc" is refused, and so is one too large
        // for a double. An empty word, as in "[1,]" or at the end of the text, fails here too.
        if (word.empty() || problem != std::errc() || end != word.data() + word.size() ||
            word.front() == '+') {
            // Steps back so that the error names the byte where the word starts.
            at_ = start;
            Fail("not a JSON value");
            return false;
        }
        return true;
    }

    // Reads one value of any kind and records its node. The root has depth 0 and each list or
    // object adds one.
    bool Value(size_t depth) {
        if (depth > kDeepest) {
            Fail("nesting deeper than " + std::to_string(kDeepest));
            return false;
        }
        // The node takes its place before its children, so the root is always node 0: {"a":[1,2]}
        // gives the object 0, the list 1 and the numbers 2 and 3. It is reached by index
        // throughout, since reading children grows the vector and may move its nodes.
        const size_t index = nodes_.size();
        nodes_.push_back({});
        nodes_[index].begin = at_;
        bool ok = false;
        switch (Peek()) {
            case '"':
                nodes_[index].type = Type::Text;
                ok = String(nullptr);
                break;
            case '[':
                nodes_[index].type = Type::List;
                ok = List(index, depth);
                break;
            case '{':
                nodes_[index].type = Type::Object;
                ok = Object(index, depth);
                break;
            default:
                ok = Scalar();
                break;
        }
        // The end is the byte after the value, so end minus begin is its length, with quotes or
        // brackets included.
        nodes_[index].end = at_;
        return ok;
    }

    bool List(size_t index, size_t depth) {
        ++at_;
        SkipSpace();
        // The empty list is settled here; past this point an item must follow, and so also after
        // each comma, which refuses a trailing one.
        if (Peek() == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            SkipSpace();
            // The item's node will be the next one added, so its index is known before it is read.
            const size_t item = nodes_.size();
            if (!Value(depth + 1)) {
                return false;
            }
            nodes_[index].items.push_back(item);
            SkipSpace();
            if (Peek() == ',') {
                ++at_;
            } else if (Peek() == ']') {
                ++at_;
                return true;
            } else {
                Fail("expected , or ] in a list");
                return false;
            }
        }
    }

    bool Object(size_t index, size_t depth) {
        ++at_;
        SkipSpace();
        if (Peek() == '}') {
            ++at_;
            return true;
        }
        for (;;) {
            SkipSpace();
            // After a comma this refuses a trailing one, as the closing brace is not a key.
            if (Peek() != '"') {
                Fail("expected a key");
                return false;
            }
            std::string key;
            // Keys are kept decoded, because Find compares them with decoded pointer tokens.
            if (!String(&key)) {
                return false;
            }
            SkipSpace();
            if (Peek() != ':') {
                Fail("expected : after a key");
                return false;
            }
            ++at_;
            SkipSpace();
            const size_t value = nodes_.size();
            if (!Value(depth + 1)) {
                return false;
            }
            // A repeated key is recorded each time, in the order of the text.
            nodes_[index].members.push_back({std::move(key), value});
            SkipSpace();
            if (Peek() == ',') {
                ++at_;
            } else if (Peek() == '}') {
                ++at_;
                return true;
            } else {
                Fail("expected , or } in an object");
                return false;
            }
        }
    }

    std::string_view text_;
    std::vector<Node>& nodes_;
    size_t at_ = 0;
    std::string error_;
};

// On success `error` is left empty; otherwise it says what is wrong and at which byte, and no
// scene is given.
std::optional<SceneText> SceneText::Parse(std::string text, std::string& error) {
    SceneText scene(std::move(text));
    error = scene.Index();
    if (!error.empty()) {
        return std::nullopt;
    }
    // The nodes hold offsets and not pointers, so they stay right when the text moves along with
    // the scene.
    return scene;
}

// Reads the whole text again from the start. After a failure the nodes are only partly filled and
// must not be used.
std::string SceneText::Index() {
    nodes_.clear();
    return SceneTextReader(text_, nodes_).ReadAll();
}

// Follows the tokens down from the root and gives the node's index. `parent` and `missing` are set
// only when every token but the last was found and the last is a key its object lacks, which is
// the one case where SetValue can add a member.
std::optional<size_t> SceneText::Find(std::string_view pointer, size_t* parent, std::string* missing) const {
    const std::optional<std::vector<std::string>> tokens = Tokens(pointer);
    if (!tokens || nodes_.empty()) {
        return std::nullopt;
    }
    size_t at = 0;
    for (size_t number = 0; number < tokens->size(); ++number) {
        const std::string& token = (*tokens)[number];
        const Node& node = nodes_[at];
        std::optional<size_t> next;
        if (node.type == Type::Object) {
            for (const Member& member : node.members) {
                if (member.key == token) {
                    next = member.value;
                    break;  // the first of a repeated key, as the scene reader takes it
                }
            }
        } else if (node.type == Type::List) {
            size_t item = 0;
            const auto [end, problem] = std::from_chars(token.data(), token.data() + token.size(), item);
            // The whole token must be a number within the list: with three items "2" is found,
            // while "3", "2x" and an empty token are not.
            if (problem == std::errc() && end == token.data() + token.size() && item < node.items.size()) {
                next = node.items[item];
            }
        }
        if (!next) {
            if (number + 1 == tokens->size() && node.type == Type::Object && parent != nullptr &&
                missing != nullptr) {
                *parent = at;
                *missing = token;
            }
            return std::nullopt;
        }
        at = *next;
    }
    return at;
}

// Gives the value as written, so a text keeps its quotes and escapes. The view points into this
// scene's own text and must not be used after a SetValue.
std::optional<std::string_view> SceneText::ValueAt(std::string_view pointer) const {
    const std::optional<size_t> node = Find(pointer);
    if (!node) {
        return std::nullopt;
    }
    return std::string_view(text_).substr(nodes_[*node].begin, nodes_[*node].end - nodes_[*node].begin);
}

std::optional<std::string> SceneText::TextAt(std::string_view pointer) const {
    const std::optional<size_t> node = Find(pointer);
    if (!node || nodes_[*node].type != Type::Text) {
        return std::nullopt;
    }
    const std::string_view written =
        std::string_view(text_).substr(nodes_[*node].begin, nodes_[*node].end - nodes_[*node].begin);
    // The span was read as a text already; the library decodes it (escapes, UTF-8), and refuses what is
    // not valid UTF-8 rather than pass it on.
    const nlohmann::json decoded = nlohmann::json::parse(written, nullptr, false);
    // Parsing is told not to throw; a failed one gives a discarded value, which is not a string.
    if (!decoded.is_string()) {
        return std::nullopt;
    }
    return decoded.get<std::string>();
}

// A missing place, a value that is no list and an empty list all give 0.
size_t SceneText::ListSize(std::string_view pointer) const {
    const std::optional<size_t> node = Find(pointer);
    return node && nodes_[*node].type == Type::List ? nodes_[*node].items.size() : 0;
}

// Replaces the value at the pointer, or adds it when only its last key is missing; with any other
// gap nothing changes and the reason is returned. A new member goes behind the member `after`, or
// behind the last one when `after` is empty or not found. Setting "/c" to 3 after "a" turns
// {"a":1,"b":2} into {"a":1, "c": 3,"b":2}.
std::string SceneText::SetValue(std::string_view pointer, const nlohmann::json& value,
                                std::string_view after) {
    const std::string written = OneLine(value);
    size_t parent = nodes_.size();  // stays past the nodes unless only the last token is missing
    std::string missing;
    const std::optional<size_t> node = Find(pointer, &parent, &missing);
    std::string edited = text_;
    if (node) {
        edited.replace(nodes_[*node].begin, nodes_[*node].end - nodes_[*node].begin, written);
    } else if (parent < nodes_.size()) {
        const Node& object = nodes_[parent];
        const std::string member = OneLine(nlohmann::json(missing)) + ": " + written;
        // With no member to stand behind, the whole object is written anew, without a leading
        // comma; space between its braces goes away.
        if (object.members.empty()) {
            edited.replace(object.begin, object.end - object.begin, "{" + member + "}");
        } else {
            size_t place = object.members.back().value;
            for (const Member& candidate : object.members) {
                if (!after.empty() && candidate.key == after) {
                    place = candidate.value;
                }
            }
            edited.insert(nodes_[place].end, ", " + member);
        }
    } else {
        return "the scene has no place " + std::string(pointer);
    }
    // The old text now sits in `edited`, ready to be put back should the new one fail to read.
    std::swap(edited, text_);
    if (std::string problem = Index(); !problem.empty()) {
        std::swap(edited, text_);  // cannot happen with a value the JSON library wrote; kept safe anyway
        // The failed reading left nodes of the other text, so they are built again for the
        // restored one.
        Index();
        return "the edit would break the file: " + problem;
    }
    return {};
}

// Puts a space after each comma and colon, which the library's compact dump leaves out: [1,2] is
// written as "[1, 2]". Nested values go through the same function, so they are spaced alike at
// every depth.
std::string SceneText::OneLine(const nlohmann::json& value) {
    if (value.is_array()) {
        std::string out = "[";
        for (size_t index = 0; index < value.size(); ++index) {
            out += (index == 0 ? "" : ", ") + OneLine(value[index]);
        }
        return out + "]";
    }
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            out += (first ? "" : ", ") + nlohmann::json(key).dump() + ": " + OneLine(item);
            first = false;
        }
        return out + "}";
    }
    // Bytes that are not valid UTF-8 are written as the replacement character; the library's
    // default would throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The reverse of the decoding in Tokens: "a/b~c" becomes "a~1b~0c". Each character is handled
// once, so the ~ written for a slash is not escaped again.
std::string PointerToken(std::string_view token) {
    std::string out;
    for (const char character : token) {
        if (character == '~') {
            out += "~0";
        } else if (character == '/') {
            out += "~1";
        } else {
            out += character;
        }
    }
    return out;
}

}  // namespace pimo
