#include "platform/settings/stored_settings.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "platform/files/whole_file.h"
#include "platform/text/json_limits.h"
#include "platform/text/log.h"
#include "platform/text/text_format.h"

namespace platform {

namespace {

// Floats are held as 32-bit floats in the document too, so that the file shows 0.1 rather than
// 0.10000000149011612 and a hand-edited value is read straight into a float, not rounded twice.
using Document =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

constexpr const char* intsSection = "ints";
constexpr const char* floatsSection = "floats";
// JSON has no numbers for these; the floats section stores them as these strings instead.
constexpr const char* notANumberText = "NaN";
constexpr const char* infinityText = "Infinity";
constexpr const char* negativeInfinityText = "-Infinity";
// Far more damaged copies than anyone would keep; past this we give up rather than loop on.
constexpr int mostDamagedCopies = 10000;

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

std::optional<std::filesystem::path> FromVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::optional<float> FloatFromDocument(const Document& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == notANumberText) {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == infinityText) {
            return std::numeric_limits<float>::infinity();
        }
        if (text == negativeInfinityText) {
            return -std::numeric_limits<float>::infinity();
        }
        return std::nullopt;
    }
    if (value.is_number_float()) {
        const float number = value.get<float>();
        // A finite number in the text that overflowed float: not a value this store wrote.
        if (!std::isfinite(number)) {
            return std::nullopt;
        }
        return number;
    }
    // A whole number written by hand ("volume": 1) is still a float setting.
    if (value.is_number_unsigned()) {
        return static_cast<float>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        return static_cast<float>(value.get<std::int64_t>());
    }
    return std::nullopt;
}

std::optional<int32_t> IntFromDocument(const Document& value) {
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int32_t>::max())) {
            return std::nullopt;
        }
        return static_cast<int32_t>(number);
    }
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<int32_t>(number);
    }
    return std::nullopt;
}

std::string_view JsonTypeName(const Document& value) {
    if (value.is_number_float()) {
        return "a fractional number";
    }
    if (value.is_number()) {
        return "a whole number out of range";
    }
    if (value.is_string()) {
        return "a string";
    }
    if (value.is_boolean()) {
        return "a boolean";
    }
    if (value.is_null()) {
        return "null";
    }
    if (value.is_array()) {
        return "an array";
    }
    return "an object";
}

// Fills `values` from the document, or returns what is wrong with it (and leaves them partly filled).
std::string ReadDocument(const Document& document, StoredValues& values) {
    if (!document.is_object()) {
        return FormatText("holds {0} where an object with \"{1}\" and \"{2}\" was expected",
                          JsonTypeName(document), intsSection, floatsSection);
    }
    for (const auto& [name, section] : document.items()) {
        if (name != intsSection && name != floatsSection) {
            return FormatText("has an unknown section \"{0}\"", name);
        }
        if (!section.is_object()) {
            return FormatText("holds {0} as its \"{1}\" section, where an object was expected",
                              JsonTypeName(section), name);
        }
    }
    if (const auto section = document.find(intsSection); section != document.end()) {
        for (const auto& [key, value] : section->items()) {
            const std::optional<int32_t> number = IntFromDocument(value);
            if (!number) {
                return FormatText("holds {0} for the int \"{1}\", where a 32-bit integer was expected",
                                  JsonTypeName(value), key);
            }
            values.emplace(key, *number);
        }
    }
    if (const auto section = document.find(floatsSection); section != document.end()) {
        for (const auto& [key, value] : section->items()) {
            const std::optional<float> number = FloatFromDocument(value);
            if (!number) {
                return FormatText("holds {0} for the float \"{1}\", where a float was expected",
                                  JsonTypeName(value), key);
            }
            if (values.contains(key)) {
                return FormatText("holds \"{0}\" as both an int and a float", key);
            }
            values.emplace(key, *number);
        }
    }
    return {};
}

// Reads a store's text into `values`, or returns what is wrong with it (and leaves them empty).
std::string ParseStore(const std::string& text, StoredValues& values) {
    std::string problem;
    if (JsonNestingDepth(text) > kMaxJsonDepth) {
        problem = FormatText("nests arrays and objects more than {0} deep", kMaxJsonDepth);
    } else {
        try {
            problem = ReadDocument(Document::parse(text), values);
        } catch (const Document::parse_error& error) {
            problem = FormatText("is not valid JSON (error at byte {0})", error.byte);
        } catch (const Document::exception& error) {
            // Valid syntax the parser still refuses, such as a number too large for a float.
            problem = FormatText("could not be parsed ({0})", error.what());
        }
    }
    if (!problem.empty()) {
        values.clear();
    }
    return problem;
}

}  // namespace

StoredSettings::StoredSettings(std::filesystem::path file, Log* log, Sharing sharing)
    : file_(std::move(file)), log_(log), sharing_(sharing) {
    try {
        Load();
    } catch (const std::exception& exception) {
        values_.clear();
        base_.clear();
        Warn(FormatText("Stored settings \"{0}\" could not be loaded ({1}); starting with empty settings.",
                        file_.string(), exception.what()));
    }
}

std::filesystem::path StoredSettings::DefaultFile() {
    if (const auto folder = FromVariable("PIMO_DATA_DIR")) {
        return *folder / "settings.json";
    }
    if (const auto folder = FromVariable("XDG_DATA_HOME")) {
        return *folder / "pimo" / "settings.json";
    }
    if (const auto folder = FromVariable("HOME")) {
        return *folder / ".local" / "share" / "pimo" / "settings.json";
    }
    return "settings.json";
}

int32_t StoredSettings::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() || !std::holds_alternative<int32_t>(found->second)
               ? defaultValue
               : std::get<int32_t>(found->second);
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() || !std::holds_alternative<float>(found->second)
               ? defaultValue
               : std::get<float>(found->second);
}

bool StoredSettings::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void StoredSettings::SetInt(std::string_view key, int32_t value) {
    const auto found = values_.find(key);
    if (found != values_.end() && SameStoredValue(found->second, value) && !unsaved_) {
        return;
    }
    values_.insert_or_assign(std::string(key), value);
    SaveUnlessUnwritable(key);
    changed_.Invoke(key);
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    const auto found = values_.find(key);
    // Bit for bit, so that 0 replaces -0 and a NaN counts as unchanged.
    if (found != values_.end() && SameStoredValue(found->second, value) && !unsaved_) {
        return;
    }
    values_.insert_or_assign(std::string(key), value);
    SaveUnlessUnwritable(key);
    changed_.Invoke(key);
}

void StoredSettings::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    const bool removed = found != values_.end();
    if (removed) {
        values_.erase(found);
    }
    if (removed || unsaved_) {
        Save();
    }
    if (removed) {
        changed_.Invoke(key);
    }
}

void StoredSettings::KeepHighest(std::string_view key) {
    highest_.emplace(key);
}

std::optional<std::string> StoredSettings::MergeShared(std::optional<std::string_view> stored) {
    if (damagedFileInPlace_) {
        return std::nullopt;
    }
    std::set<std::string> merged;
    std::optional<std::string> result;
    try {
        // As for a file: storage that holds nothing was cleared, not written by a copy, and takes
        // nothing from memory.
        if (stored) {
            const std::string text(*stored);
            StoredValues theirs;
            if (const std::string problem = ParseStore(text, theirs); problem.empty()) {
                merged = MergeIn(theirs);
            } else {
                // Damaged text takes nothing from memory either; it is kept for the player.
                KeepAside(text, problem);
                if (damagedFileInPlace_) {
                    return std::nullopt;
                }
            }
        }
        std::string text;
        StoredValues written;
        if (Write(text, written)) {
            unsaved_ = false;
            handedOver_ = std::move(written);
            result = std::move(text);
        }
    } catch (const std::exception& exception) {
        Warn(FormatText("Stored settings could not be merged with the shared storage ({0}).",
                        exception.what()));
    }
    TellMerged(merged);
    return result;
}

void StoredSettings::SharedSaved() {
    base_ = handedOver_;
}

bool StoredSettings::IsWritable(std::string_view key) {
    return IsValidUtf8(key);
}

void StoredSettings::SaveUnlessUnwritable(std::string_view key) {
    if (IsWritable(key)) {
        Save();
        return;
    }
    Warn(
        FormatText("Stored setting \"{0}\" is not saved: its key is not valid UTF-8. The value lasts for "
                   "this run only.",
                   EscapeControlCharacters(key)));
}

void StoredSettings::Load() {
    std::string text;
    std::string problem;
    const ReadOutcome outcome = ReadWholeFile(file_, kMostFileBytes, text, problem);
    if (outcome == ReadOutcome::Read) {
        problem = ParseStore(text, values_);
    }
    if (outcome != ReadOutcome::Missing && !problem.empty()) {
        values_.clear();
        SetAside(problem, "starting with empty settings");
    }
    base_ = values_;
}

// The lowest free "<file>.corrupt-<N>", or empty when there are too many.
std::filesystem::path StoredSettings::FreeAsideName() const {
    for (int copy = 1; copy <= mostDamagedCopies; ++copy) {
        const std::filesystem::path aside = WithSuffix(file_, FormatText(".corrupt-{0}", copy));
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error))) {
            return aside;
        }
    }
    return {};
}

void StoredSettings::SetAside(const std::string& problem, std::string_view consequence) {
    std::string keptAs;
    const std::filesystem::path aside = FreeAsideName();
    if (aside.empty()) {
        keptAs =
            "it could not be moved aside (too many damaged copies already), so it is left in place and "
            "changes will not be saved";
        damagedFileInPlace_ = true;
    } else {
        std::error_code error;
        std::filesystem::rename(file_, aside, error);
        if (error) {
            keptAs = FormatText(
                "it could not be moved aside ({0}), so it is left in place and changes "
                "will not be saved",
                error.message());
            damagedFileInPlace_ = true;
        } else {
            keptAs = FormatText("the original was moved to \"{0}\"", aside.string());
        }
    }
    Warn(FormatText("Stored settings file \"{0}\" {1}; {2}, and {3}.", file_.string(), problem, consequence,
                    keptAs));
}

void StoredSettings::KeepAside(const std::string& text, const std::string& problem) {
    // The same damaged text comes at every merge until a put replaces it, and at the start the file
    // read from it was set aside already: one copy, told once, is enough.
    for (int copy = 1; copy <= mostDamagedCopies; ++copy) {
        const std::filesystem::path kept = WithSuffix(file_, FormatText(".corrupt-{0}", copy));
        std::string keptText;
        std::string unread;
        const ReadOutcome outcome = ReadWholeFile(kept, kMostFileBytes, keptText, unread);
        if (outcome == ReadOutcome::Missing) {
            break;
        }
        if (outcome == ReadOutcome::Read && keptText == text) {
            return;
        }
    }
    const std::filesystem::path aside = FreeAsideName();
    const std::string failed = aside.empty() ? "too many damaged copies already" : ReplaceFile(aside, text);
    if (!failed.empty()) {
        damagedFileInPlace_ = true;
        Warn(FormatText(
            "The shared stored settings {0}; they could not be kept aside ({1}), so they are left in "
            "place and changes will not be saved.",
            problem, failed));
        return;
    }
    Warn(
        FormatText("The shared stored settings {0}; this copy's settings replace them, and a copy was kept "
                   "as \"{1}\".",
                   problem, aside.string()));
}

std::set<std::string> StoredSettings::MergeIn(const StoredValues& stored) {
    StoredValues merged = MergeStoredValues(base_, values_, stored, highest_);
    std::set<std::string> changed;
    for (const StoredValues* side : {&values_, &merged}) {
        for (const auto& [key, value] : *side) {
            const StoredValues& other = side == &values_ ? merged : values_;
            const auto found = other.find(key);
            if (found == other.end() || !SameStoredValue(found->second, value)) {
                changed.insert(key);
            }
        }
    }
    values_ = std::move(merged);
    base_ = stored;
    return changed;
}

void StoredSettings::TellMerged(const std::set<std::string>& keys) {
    for (const std::string& key : keys) {
        changed_.Invoke(key);
        changedElsewhere_.Invoke(key);
    }
}

void StoredSettings::Save() {
    unsaved_ = true;
    if (damagedFileInPlace_) {
        Warn(
            FormatText("Stored settings not saved: \"{0}\" holds damaged data that could not be moved aside, "
                       "and saving would destroy it. The change lasts for this run only.",
                       file_.string()));
        return;
    }
    std::set<std::string> merged;
    try {
        std::optional<FileLock> lock;
        if (sharing_ == Sharing::File) {
            lock.emplace(file_, std::chrono::milliseconds(kLockWaitMilliseconds));
            std::string text;
            std::string problem;
            const ReadOutcome outcome = ReadWholeFile(file_, kMostFileBytes, text, problem);
            // Only a file read whole is merged. No copy removes the whole file, so a missing one was lost
            // or taken away by hand, and memory is the best copy left, as it is beside a damaged one; and
            // one that cannot be read at all (a folder in its place) has nothing to merge, while the write
            // below says what is wrong.
            StoredValues stored;
            if (outcome == ReadOutcome::Read) {
                if (problem = ParseStore(text, stored); problem.empty()) {
                    merged = MergeIn(stored);
                } else {
                    SetAside(problem, "this copy's settings are saved in its place");
                    if (damagedFileInPlace_) {
                        return;
                    }
                }
            }
        }
        std::string text;
        StoredValues written;
        if (Write(text, written)) {
            unsaved_ = false;
            if (sharing_ == Sharing::File) {
                base_ = std::move(written);
            }
            // Told only when the save went through: a refused save has said what is wrong already.
            if (lock && !lock->Held()) {
                Warn(FormatText("Stored settings \"{0}\" were saved without their lock: {1}.", file_.string(),
                                lock->Problem()));
            }
        }
    } catch (const std::exception& exception) {
        Warn(
            FormatText("Stored settings could not be saved to \"{0}\" ({1}). The change lasts for this run "
                       "only.",
                       file_.string(), exception.what()));
    }
    // After the lock is let go: a listener that saves in turn must not wait for it.
    TellMerged(merged);
}

bool StoredSettings::Write(std::string& text, StoredValues& written) {
    Document document = {{intsSection, Document::object()}, {floatsSection, Document::object()}};
    Document& ints = document[intsSection];
    Document& floats = document[floatsSection];
    written.clear();
    for (const auto& [key, value] : values_) {
        // Keys that JSON cannot hold stay out of the file: any stand-in for them could meet another
        // key's name, and a file with a name twice would be refused as damaged at the next start.
        if (!IsWritable(key)) {
            continue;
        }
        written.emplace(key, value);
        if (std::holds_alternative<int32_t>(value)) {
            ints[key] = std::get<int32_t>(value);
            continue;
        }
        const float number = std::get<float>(value);
        if (std::isnan(number)) {
            floats[key] = notANumberText;
        } else if (std::isinf(number)) {
            floats[key] = number > 0 ? infinityText : negativeInfinityText;
        } else {
            floats[key] = number;
        }
    }
    text = document.dump(2);
    text += '\n';
    // A file over the limit would be set aside as damaged at the next start, the other keys with it.
    if (text.size() > kMostFileBytes) {
        Warn(
            FormatText("Stored settings not saved to \"{0}\": they would take {1} bytes, more than the {2} "
                       "a store may take. The change lasts for this run only.",
                       file_.string(), text.size(), kMostFileBytes));
        return false;
    }
    // The replacement does not follow a link (see ReplaceFile); whoever made one is told, once, since
    // the store is a plain file from then on.
    std::error_code noLink;
    const bool wasLink = std::filesystem::is_symlink(std::filesystem::symlink_status(file_, noLink));
    const std::string problem = ReplaceFile(file_, text);
    if (!problem.empty()) {
        Warn(
            FormatText("Stored settings could not be saved to \"{0}\": {1}. The change lasts for this run "
                       "only.",
                       file_.string(), problem));
        return false;
    }
    if (wasLink) {
        Warn(
            FormatText("Stored settings file \"{0}\" was a symbolic link; it is replaced by a plain file, "
                       "and the file the link named keeps its old values.",
                       file_.string()));
    }
    return true;
}

void StoredSettings::Warn(std::string message) const {
    if (log_ != nullptr) {
        // Messages quote the file's path and the names found in it, which may hold anything.
        log_->Warning(EscapeControlCharacters(message));
    }
}

}  // namespace platform
