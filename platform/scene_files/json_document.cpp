/*
 * Turns the text of a JSON file into a tree, and where wanted into nlohmann values, and turns what
 * goes wrong on the way into problems with a line and column. ReadJson does the reading, and
 * ParseJson wraps it and copies the tree with LibraryValue. A failure adds at least one problem
 * and returns nullopt, so callers need not report it again. ProblemReporter places later findings
 * through the same tree and caps how many are listed, while PlaceProblems does the placing
 * afterwards for problems that carry only a JSON pointer.
 */
#include "platform/scene_files/json_document.h"

#include <sstream>
#include <system_error>

#include "platform/files/game_folder.h"
#include "platform/scene_files/nearest_name.h"
#include "platform/text/text_format.h"

namespace platform {

// Recurses once per level of nesting, so its stack use is bounded by the kMaxJsonDepth that
// ReadJson passes to the reader.
nlohmann::json LibraryValue(const JsonValue& value) {
    switch (value.Type()) {
        case JsonType::Null:
            return nullptr;
        case JsonType::Boolean:
            return value.Boolean();
        case JsonType::Integer:
            return value.As<int64_t>();
        case JsonType::Unsigned:
            return value.As<uint64_t>();
        case JsonType::Float:
            return value.As<double>();
        case JsonType::Text:
            return value.String();
        case JsonType::List: {
            // Made explicitly as an array, since a default nlohmann value is null and an empty
            // list would come out as null.
            nlohmann::json list = nlohmann::json::array();
            for (size_t index = 0; index < value.Size(); ++index) {
                list.push_back(LibraryValue(value[index]));
            }
            return list;
        }
        case JsonType::Object: {
            nlohmann::json object = nlohmann::json::object();
            for (const JsonMember& member : value.Members()) {
                // Assignment would let the last of two equal keys win silently; ReadJson refuses
                // repeated keys before any tree gets here.
                object[std::string(member.key)] = LibraryValue(*member.value);
            }
            return object;
        }
    }
    return nullptr;
}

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
            // The other outcomes build on the detail ReadFileOf left in `problem`, so that text
            // must complete a sentence starting with "the file".
            problem = "the file " + problem;
            break;
    }
    // Line and column 0 mean the place is unknown, as there is no text to point into.
    problems.push_back({file, 0, 0, {}, std::move(problem)});
    return std::nullopt;
}

namespace {

// What is refused before any parsing: too large a text, or too deep a nesting.
bool FitsToRead(std::string_view text, const std::string& file, std::vector<Problem>& problems) {
    // Size comes first, so the walk that counts depth only runs over text of bounded length.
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

std::optional<JsonTree> ReadJson(std::string_view text, const std::string& file,
                                 std::vector<Problem>& problems) {
    if (text.size() > kMaxJsonFileBytes) {
        // Called for its message alone: its first test is the one that just failed.
        FitsToRead(text, file, problems);
        return std::nullopt;
    }
    // Text that reads whole within the nesting limit is never too deep, so the separate count of depth
    // runs only when reading fails.
    JsonReadResult read = ReadJsonTree(text, kMaxJsonDepth);
    if (read.tree && read.endsAtZeroByte && !FitsToRead(text, file, problems)) {
        return std::nullopt;  // the depth is checked over the whole text, the unread rest included
    }
    if (!read.tree) {
        // Must come before the error is used: when the reader stops at the depth limit it leaves
        // its error text empty, and only this check supplies a message.
        if (!FitsToRead(text, file, problems)) {
            return std::nullopt;
        }
        const TextPosition position = PositionOfOffset(text, read.errorOffset);
        std::string message;
        if (!read.tooLargeNumber.empty()) {
            message = "the number " + Quoted(read.tooLargeNumber) + " is too large";
        } else {
            // The reader quotes the bytes it stopped at as they were, whatever they are.
            constexpr size_t kLongest = 300;
            // The error can quote a whole token, and an unclosed string runs to the end of the
            // text, hence the cut. It is made before escaping, so no escape is split, though the
            // escaped message may be longer than kLongest.
            message = EscapeControlCharacters(std::string_view(read.error).substr(0, kLongest));
            if (read.error.size() > kLongest) {
                message += "...";
            }
        }
        problems.push_back({file, position.line, position.column, {}, "malformed JSON: " + message});
        return std::nullopt;
    }
    // The tree is complete here but still refused. Repeats come sorted by offset, so they are
    // listed in the order written: {"a":1,"a":2,"a":3} gives two problems, at the second and third
    // key.
    if (!read.repeated.empty()) {
        ProblemReporter report(file, *read.tree, problems);
        for (const JsonRepeatedKey& repeated : read.repeated) {
            report.AddAtOffset(repeated.pointer, repeated.offset,
                               "this key is given twice in one object; say it once");
        }
        report.Finish();
        return std::nullopt;
    }
    return std::move(read.tree);
}

std::optional<JsonDocument> ParseJson(std::string text, std::string file, std::vector<Problem>& problems) {
    JsonDocument document;
    // Moved to the heap before reading, because the tree keeps views into this very string.
    document.text = std::make_unique<const std::string>(std::move(text));
    std::optional<JsonTree> tree = ReadJson(*document.text, file, problems);
    if (!tree) {
        return std::nullopt;
    }
    // Moved only now, since ReadJson above still needed the name for its problems.
    document.file = std::move(file);
    document.tree = std::move(*tree);
    document.root = LibraryValue(document.tree.Root());
    return document;
}

// A pointer to something missing is placed at the deepest value it reaches: "/a/b" with no "b" is
// reported at the value of "a".
void ProblemReporter::Add(std::string_view pointer, std::string message) {
    AddAtOffset(pointer, OffsetOfPointer(tree_, pointer), std::move(message));
}

void ProblemReporter::AddAtKey(std::string_view pointer, std::string message) {
    AddAtOffset(pointer, OffsetOfPointer(tree_, pointer, JsonPlace::Key), std::move(message));
}

void ProblemReporter::AddAtOffset(std::string_view pointer, size_t offset, std::string message) {
    if (Full()) {
        ++dropped_;
        return;
    }
    const TextPosition position = PositionOfOffset(tree_.Text(), offset);
    problems_.push_back({file_, position.line, position.column, std::string(pointer), std::move(message)});
}

// The closing line goes past the limit: 103 problems give 100 listed and "3 more problems not
// listed". Resetting the count keeps a second call from adding it again.
void ProblemReporter::Finish() {
    if (dropped_ > 0) {
        problems_.push_back({file_, 0, 0, {}, std::to_string(dropped_) + " more problems not listed"});
        dropped_ = 0;
    }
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
        // Signedness is only a matter of storage: the tree reader keeps 5 as unsigned and -5 as
        // signed. 1.0 is a float, and so "a number".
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

// The reader sorts members by key, so unknown keys are reported in key order, not in the order
// written.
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

// Expects an object: for an array, items() gives the indexes as keys, and each would be reported
// as unknown.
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

void PlaceProblems(std::string_view text, std::vector<Problem>& problems, size_t first) {
    std::optional<JsonTree> tree;
    for (size_t index = first; index < problems.size(); ++index) {
        // A problem with an empty pointer stays without a place, as do those that already have a
        // line.
        if (problems[index].line == 0 && !problems[index].where.empty()) {
            if (!tree) {
                // Calls the tree reader directly, as ReadJson could append to the very list being
                // walked. The tree is kept for the remaining problems, and `text` must be the one
                // their pointers were made from.
                tree = ReadJsonTree(text, kMaxJsonDepth).tree;
                if (!tree) {
                    return;  // it read before, so it reads again
                }
            }
            const TextPosition position =
                PositionOfOffset(text, OffsetOfPointer(*tree, problems[index].where));
            problems[index].line = position.line;
            problems[index].column = position.column;
        }
    }
}

}  // namespace platform
