#include "platform/scene_files/json_document.h"

#include <sstream>
#include <system_error>

#include "platform/game_folder.h"
#include "platform/scene_files/json_text.h"
#include "platform/scene_files/nearest_name.h"
#include "platform/text_format.h"

namespace platform {

namespace {

// Builds the document from the parser's stream of events, noting each key given twice in one object on
// the way: the library would keep only the last, silently dropping what the author wrote first. One pass
// over the text gives both the tree and the duplicates.
class TreeBuilder {
public:
    using Json = nlohmann::json;

    bool null() { return Value(Json(nullptr)); }
    bool boolean(bool value) { return Value(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Value(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Value(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Value(Json(value)); }
    bool string(Json::string_t& value) { return Value(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return Value(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& key) {
        Frame& frame = frames_.back();
        frame.key = key;
        if (frame.container->contains(key)) {
            duplicates_.push_back(PointerOfKey());
        }
        return true;
    }
    // As the library's own tree builder does: the error goes up as the exception of its own kind.
    template <typename Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

    Json& Root() { return root_; }
    const std::vector<std::string>& Duplicates() const { return duplicates_; }

private:
    struct Frame {
        Json* container;
        size_t index;     // arrays: the place of the next item
        std::string key;  // objects: the key of the next value
    };

    bool Value(Json value) {
        Place(std::move(value));
        return true;
    }
    // Where the value goes: the root, the end of the open array, or under the open object's last key. An
    // open container's own place never moves while it is open, as only the innermost one grows.
    Json* Place(Json value) {
        if (frames_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& frame = frames_.back();
        if (frame.container->is_array()) {
            ++frame.index;
            frame.container->push_back(std::move(value));
            return &frame.container->back();
        }
        Json& slot = (*frame.container)[frame.key];
        slot = std::move(value);
        return &slot;
    }
    bool Open(Json container) {
        Json* placed = Place(std::move(container));
        frames_.push_back({placed, 0, {}});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }
    // The pointer of the key just read in the innermost object, built only when it repeats.
    std::string PointerOfKey() const {
        std::string pointer;
        for (size_t depth = 0; depth + 1 < frames_.size(); ++depth) {
            const Frame& frame = frames_[depth];
            // An array's index has already moved past the open item.
            pointer = frame.container->is_array() ? PointerChild(pointer, frame.index - 1)
                                                  : PointerChild(pointer, frame.key);
        }
        return PointerChild(pointer, frames_.back().key);
    }

    Json root_;
    std::vector<Frame> frames_;
    std::vector<std::string> duplicates_;
};

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, const std::string& file,
                                        std::vector<Problem>& problems, const GameFolder* folder) {
    std::string text;
    std::string problem;
    switch (ReadFileOf(folder, path, kMaxJsonFileBytes, text, problem)) {
        case ReadOutcome::Read:
            return text;
        case ReadOutcome::Missing:
            problem = "no such file";
            break;
        case ReadOutcome::NotPlain:
            problem = "not a regular file";
            break;
        default:
            problem = "the file " + problem;
            break;
    }
    problems.push_back({file, 0, 0, {}, std::move(problem)});
    return std::nullopt;
}

namespace {

// What is refused before any parsing: too large a text, or too deep a nesting.
bool FitsToRead(std::string_view text, const std::string& file, std::vector<Problem>& problems) {
    if (text.size() > kMaxJsonFileBytes) {
        problems.push_back({file, 0, 0, {}, "the text is too large to read"});
        return false;
    }
    if (JsonNestingDepth(text) > kMaxJsonDepth) {
        problems.push_back({file,
                            0,
                            0,
                            {},
                            "arrays and objects nested more than " + std::to_string(kMaxJsonDepth) +
                                " deep; no scene needs that"});
        return false;
    }
    return true;
}

}  // namespace

std::optional<JsonDocument> ParseJson(std::string text, std::string file, std::vector<Problem>& problems) {
    if (!FitsToRead(text, file, problems)) {
        return std::nullopt;
    }
    JsonDocument document;
    document.file = std::move(file);
    TreeBuilder builder;
    try {
        nlohmann::json::sax_parse(text, &builder);
        document.root = std::move(builder.Root());
    } catch (const nlohmann::json::parse_error& error) {
        // The library counts bytes read, the offending one included.
        const size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        const TextPosition position = PositionOfOffset(text, offset);
        std::string message = error.what();
        // Keep only the explanation: the place is given as line and column, in characters.
        const size_t column = message.find("column ");
        const size_t colon = column == std::string::npos ? message.find(": ") : message.find(": ", column);
        if (colon != std::string::npos) {
            message = message.substr(colon + 2);
        }
        // The library quotes the bytes it stopped at as they were, whatever they are.
        constexpr size_t kLongest = 300;
        std::string clean = EscapeControlCharacters(std::string_view(message).substr(0, kLongest));
        if (message.size() > kLongest) {
            clean += "...";
        }
        problems.push_back({document.file, position.line, position.column, {}, "malformed JSON: " + clean});
        return std::nullopt;
    } catch (const nlohmann::json::exception& error) {
        // A number too large for a double; the library names the literal but not its place, so the place is
        // that of its first occurrence.
        const std::string message = error.what();
        const size_t quote = message.find('\'');
        const size_t end = quote == std::string::npos ? quote : message.find('\'', quote + 1);
        TextPosition position;
        std::string literal;
        if (end != std::string::npos) {
            literal = message.substr(quote + 1, end - quote - 1);
            const size_t at = text.find(literal);
            if (at != std::string::npos) {
                position = PositionOfOffset(text, at);
            }
        }
        problems.push_back({document.file,
                            position.line,
                            position.column,
                            {},
                            "malformed JSON: the number " + Quoted(literal) + " is too large"});
        return std::nullopt;
    }
    document.text = std::move(text);
    if (!builder.Duplicates().empty()) {
        ProblemReporter report(document, problems);
        for (const std::string& pointer : builder.Duplicates()) {
            report.AddAtLastKey(pointer, "this key is given twice in one object; say it once");
        }
        report.Finish();
        return std::nullopt;
    }
    return document;
}

std::optional<JsonTree> ReadJson(std::string_view text, const std::string& file,
                                 std::vector<Problem>& problems) {
    if (text.size() > kMaxJsonFileBytes) {
        FitsToRead(text, file, problems);
        return std::nullopt;
    }
    // Text that reads whole within the nesting limit is never too deep, so the separate scan for depth
    // runs only when reading fails.
    JsonReadResult read = ReadJsonTree(text, kMaxJsonDepth);
    if (read.tree && read.endsAtZeroByte && !FitsToRead(text, file, problems)) {
        return std::nullopt;  // the depth is checked over the whole text, the unread rest included
    }
    if (!read.tree) {
        if (!FitsToRead(text, file, problems)) {
            return std::nullopt;
        }
        // Malformed text is rare and its explanation is the library's: it reads the text again to say
        // what is wrong, and where, in the same words as everywhere else.
        const size_t before = problems.size();
        if (!ParseJson(std::string(text), file, problems) && problems.size() > before) {
            return std::nullopt;
        }
        problems.resize(before);
        const TextPosition position = PositionOfOffset(text, read.errorOffset);
        problems.push_back({file, position.line, position.column, {}, "malformed JSON"});
        return std::nullopt;
    }
    if (!read.repeated.empty()) {
        ProblemReporter report(file, text, problems);
        for (const JsonRepeatedKey& repeated : read.repeated) {
            report.AddAtLastKey(repeated.pointer, "this key is given twice in one object; say it once");
        }
        report.Finish();
        return std::nullopt;
    }
    return std::move(read.tree);
}

void ProblemReporter::Add(std::string_view pointer, std::string message) {
    if (Full()) {
        ++dropped_;
        return;
    }
    const TextPosition position = FindJsonPointer(text_, pointer);
    problems_.push_back({file_, position.line, position.column, std::string(pointer), std::move(message)});
}

void ProblemReporter::AddAtKey(std::string_view pointer, std::string message) {
    if (Full()) {
        ++dropped_;
        return;
    }
    const TextPosition position = FindJsonPointer(text_, pointer, KeyOccurrence::First, JsonPlace::Key);
    problems_.push_back({file_, position.line, position.column, std::string(pointer), std::move(message)});
}

void ProblemReporter::AddAtLastKey(std::string_view pointer, std::string message) {
    if (Full()) {
        ++dropped_;
        return;
    }
    const TextPosition position = FindJsonPointer(text_, pointer, KeyOccurrence::Last, JsonPlace::Key);
    problems_.push_back({file_, position.line, position.column, std::string(pointer), std::move(message)});
}

void ProblemReporter::Finish() {
    if (dropped_ > 0) {
        problems_.push_back({file_, 0, 0, {}, std::to_string(dropped_) + " more problems not listed"});
        dropped_ = 0;
    }
}

std::string Quoted(std::string_view text) {
    constexpr size_t kLongest = 80;
    std::string inner;
    for (char character : text.substr(0, kLongest)) {
        if (character == '"' || character == '\\') {
            inner += '\\';
        }
        inner += character;
    }
    std::string quoted = "\"" + EscapeControlCharacters(inner);
    if (text.size() > kLongest) {
        quoted += "...";
    }
    return quoted + "\"";
}

std::string JsonTypeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::string:
            return "a text";
        case nlohmann::json::value_t::boolean:
            return "true or false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

std::string JsonTypeName(const JsonValue& value) {
    switch (value.Type()) {
        case JsonType::Null:
            return "null";
        case JsonType::Object:
            return "an object";
        case JsonType::List:
            return "a list";
        case JsonType::Text:
            return "a text";
        case JsonType::Boolean:
            return "true or false";
        case JsonType::Integer:
        case JsonType::Unsigned:
            return "a whole number";
        case JsonType::Float:
            return "a number";
    }
    return "something else";
}

void CheckKeys(const JsonValue& object, std::string_view pointer,
               std::initializer_list<std::string_view> known, std::string_view what,
               ProblemReporter& report) {
    for (const JsonMember& member : object.Members()) {
        if (std::find(known.begin(), known.end(), member.key) == known.end()) {
            const std::vector<std::string_view> names(known);
            report.AddAtKey(PointerChild(pointer, member.key), "unknown key " + Quoted(member.key) + " in " +
                                                                   std::string(what) +
                                                                   DidYouMean(member.key, names));
        }
    }
}

void CheckKeys(const nlohmann::json& object, std::string_view pointer,
               std::initializer_list<std::string_view> known, std::string_view what,
               ProblemReporter& report) {
    const std::vector<std::string_view> names(known);
    for (const auto& [key, value] : object.items()) {
        if (std::find(names.begin(), names.end(), key) == names.end()) {
            report.AddAtKey(PointerChild(pointer, key), "unknown key " + Quoted(key) + " in " +
                                                            std::string(what) + DidYouMean(key, names));
        }
    }
}

}  // namespace platform
