#pragma once

// Inside the loader only: the one place the JSON library meets the engine's problem reports.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/problem.h"
#include "platform/scene_files/json_tree.h"

namespace platform {

class GameFolder;

// A file with more problems than this reports the first ones and says that there are more.
inline constexpr size_t kMaxProblemsPerFile = 100;

// A file read once by the tree reader, handed on as the library's values for code that walks those; the
// tree stays to place problems.
struct JsonDocument {
    std::string file;                         // as named in problems
    std::unique_ptr<const std::string> text;  // on the heap, so that the tree's views into it survive a move
    JsonTree tree;
    nlohmann::json root;
};

// The file's bytes, or a problem: missing, not a regular file, unreadable, too large or, read beneath the
// game's folder, leading out of it (see ReadFileOf).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, const std::string& file,
                                        std::vector<Problem>& problems, const GameFolder* folder = nullptr);

// Reads text as JSON into a flat tree that points into `text`, which must outlive it. Malformed text
// gives one problem at the line and column where reading stopped; a key given twice, one at each repeat.
std::optional<JsonTree> ReadJson(std::string_view text, const std::string& file,
                                 std::vector<Problem>& problems);
// The same, with the library's values besides, for code that walks those.
std::optional<JsonDocument> ParseJson(std::string text, std::string file, std::vector<Problem>& problems);

// The library's own value of what the tree read: numbers of the same kind, members in the library's order.
nlohmann::json LibraryValue(const JsonValue& value);

// Checks made on a plan know only the JSON path of what they find; the text the plan was read from, read
// again only when one of them (from `first` on) has no place yet, gives each its line and column.
void PlaceProblems(std::string_view text, std::vector<Problem>& problems, size_t first);

// Collects a file's problems with their line and column, found from where the tree read the value the
// problem's JSON pointer names.
class ProblemReporter {
public:
    ProblemReporter(const JsonDocument& document, std::vector<Problem>& problems)
        : ProblemReporter(document.file, document.tree, problems) {}
    // `file` and `tree` must outlive the reporter.
    ProblemReporter(const std::string& file, const JsonTree& tree, std::vector<Problem>& problems)
        : file_(file), tree_(tree), problems_(problems), start_(problems.size()) {}

    void Add(std::string_view pointer, std::string message);
    // For a problem with the key itself (one that is unknown): placed at the key, not its value.
    void AddAtKey(std::string_view pointer, std::string message);
    // For a problem found while reading, where the pointer alone would not say which place is meant (the
    // second of a key given twice).
    void AddAtOffset(std::string_view pointer, size_t offset, std::string message);
    bool Any() const { return problems_.size() > start_ || dropped_ > 0; }
    // No more problems are listed: work spent on explaining one (suggesting a name) would be wasted.
    bool Full() const { return problems_.size() - start_ >= kMaxProblemsPerFile; }
    // Adds the "more problems" line when some were dropped; call once at the end.
    void Finish();
    const std::string& File() const { return file_; }

private:
    const std::string& file_;
    const JsonTree& tree_;
    std::vector<Problem>& problems_;
    size_t start_;
    size_t dropped_ = 0;
};

// What a JSON value is, for "expected X, found Y": "a number", "a text", "an object"...
std::string JsonTypeName(const nlohmann::json& value);
std::string JsonTypeName(const JsonValue& value);
// Checks that `object` has only the keys listed; each other key is a problem, with the nearest known one.
void CheckKeys(const nlohmann::json& object, std::string_view pointer,
               std::initializer_list<std::string_view> known, std::string_view what, ProblemReporter& report);
void CheckKeys(const JsonValue& object, std::string_view pointer,
               std::initializer_list<std::string_view> known, std::string_view what, ProblemReporter& report);

}  // namespace platform
