/*
 * Keeps named ints and floats in two maps in memory, backed by a JSON file with one section for
 * each type. The constructor loads the file once; reads are then answered from memory, while a
 * change updates memory, rewrites the whole file and then tells the listeners. Two flags tie the
 * steps together: unsaved_ marks that the last save failed, so that a later call tries again, and
 * damagedFileInPlace_, set while loading, blocks saving. The free functions turn JSON values into
 * range-checked numbers and word the complaint when one does not fit.
 */
#include "platform/stored_settings.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/scene_files/json_document.h"
#include "platform/scene_files/json_tree.h"
#include "platform/text_format.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

// Floats are held as 32-bit floats in the document too, so that the file shows 0.1 rather than
// 0.10000000149011612 and a hand-edited value is read straight into a float, not rounded twice.
using Document =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// Renaming a section makes files already written count as damaged, since ReadDocument refuses a
// section name it does not know.
constexpr const char* intsSection = "ints";
constexpr const char* floatsSection = "floats";
// JSON has no numbers for these; the floats section stores them as these strings instead.
constexpr const char* notANumberText = "NaN";
constexpr const char* infinityText = "Infinity";
constexpr const char* negativeInfinityText = "-Infinity";
// Far more damaged copies than anyone would keep; past this we give up rather than loop on.
constexpr int mostDamagedCopies = 10000;

// Appends to the full name and keeps the extension: "settings.json" with ".corrupt-1" gives
// "settings.json.corrupt-1".
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

// A variable set to nothing counts as unset, so that DefaultFile moves on to its next choice
// instead of building a path relative to the working folder.
std::optional<std::filesystem::path> FromVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

// Gives nullopt for a value that does not stand for a float, such as any other string;
// ReadDocument then refuses the whole file.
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
        // A float carries 24 bits of precision, so a whole number past 16777216 may come out
        // rounded.
        return static_cast<float>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        return static_cast<float>(value.get<std::int64_t>());
    }
    return std::nullopt;
}

std::optional<int32_t> IntFromDocument(const Document& value) {
    // Must come before the signed case, because is_number_integer is true for unsigned numbers
    // too: 18446744073709551615 read as an int64_t would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int32_t>::max())) {
            return std::nullopt;
        }
        return static_cast<int32_t>(number);
    }
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        // Numbers with a minus sign are parsed as signed and end up here: -2147483648 is accepted
        // and -2147483649 refused.
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<int32_t>(number);
    }
    // A number written with a fraction is refused even when its value is whole: the parser holds
    // 1.0 as a float.
    return std::nullopt;
}

std::string_view JsonTypeName(const Document& value) {
    // Tested before is_number, which is true for floats as well.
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

// Fills the two maps from the document, or returns what is wrong with it (and leaves them partly filled).
std::string ReadDocument(const Document& document, std::map<std::string, int32_t, std::less<>>& ints,
                         std::map<std::string, float, std::less<>>& floats) {
    if (!document.is_object()) {
        return FormatText("holds {0} where an object with \"{1}\" and \"{2}\" was expected",
                          JsonTypeName(document), intsSection, floatsSection);
    }
    // Section names and shapes are checked before any value is read. Either known section may be
    // absent and then reads as empty.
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
            ints.emplace(key, *number);
        }
    }
    if (const auto section = document.find(floatsSection); section != document.end()) {
        for (const auto& [key, value] : section->items()) {
            const std::optional<float> number = FloatFromDocument(value);
            if (!number) {
                return FormatText("holds {0} for the float \"{1}\", where a float was expected",
                                  JsonTypeName(value), key);
            }
            // The ints are read first, so checking on this side alone is enough to keep a key from
            // holding two types.
            if (ints.contains(key)) {
                return FormatText("holds \"{0}\" as both an int and a float", key);
            }
            floats.emplace(key, *number);
        }
    }
    // An empty string means that nothing is wrong; Load relies on this.
    return {};
}

}  // namespace

StoredSettings::StoredSettings(std::filesystem::path file, Log* log) : file_(std::move(file)), log_(log) {
    try {
        Load();
    } catch (const std::exception& exception) {
        // Load may have thrown with the maps partly filled, and the store must start either whole
        // or empty.
        ints_.clear();
        floats_.clear();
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
    const auto found = ints_.find(key);
    return found == ints_.end() ? defaultValue : found->second;
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = floats_.find(key);
    return found == floats_.end() ? defaultValue : found->second;
}

bool StoredSettings::HasKey(std::string_view key) const {
    return ints_.find(key) != ints_.end() || floats_.find(key) != floats_.end();
}

void StoredSettings::SetInt(std::string_view key, int32_t value) {
    const auto found = ints_.find(key);
    // While unsaved_ is set, even an equal value goes past this return, so that setting it again
    // retries the failed write.
    if (found != ints_.end() && found->second == value && !unsaved_) {
        return;
    }
    if (found != ints_.end()) {
        found->second = value;
    } else {
        ints_.emplace(std::string(key), value);
    }
    // A key left in both maps would be written to both sections, and ReadDocument would refuse the
    // file at the next start.
    if (const auto other = floats_.find(key); other != floats_.end()) {
        floats_.erase(other);
    }
    SaveUnlessUnwritable(key);
    // Listeners are told after the save attempt whether or not it worked, since memory holds the
    // new value either way.
    changed_.Invoke(key);
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    const auto found = floats_.find(key);
    // Bit for bit, so that 0 replaces -0 and a NaN counts as unchanged.
    if (found != floats_.end() && std::bit_cast<uint32_t>(found->second) == std::bit_cast<uint32_t>(value) &&
        !unsaved_) {
        return;
    }
    if (found != floats_.end()) {
        found->second = value;
    } else {
        floats_.emplace(std::string(key), value);
    }
    // The counterpart of the erase in SetInt: a "volume" that was the int 1 and is now 0.5 must
    // leave the int map.
    if (const auto other = ints_.find(key); other != ints_.end()) {
        ints_.erase(other);
    }
    SaveUnlessUnwritable(key);
    changed_.Invoke(key);
}

void StoredSettings::DeleteKey(std::string_view key) {
    bool removed = false;
    if (const auto found = ints_.find(key); found != ints_.end()) {
        ints_.erase(found);
        removed = true;
    }
    if (const auto found = floats_.find(key); found != floats_.end()) {
        floats_.erase(found);
        removed = true;
    }
    // Deleting an absent key still saves when an earlier save failed, but only a real removal is
    // told to listeners. Save is called without the key check, because a key that is gone from
    // memory can no longer be one the file cannot hold.
    if (removed || unsaved_) {
        Save();
    }
    if (removed) {
        changed_.Invoke(key);
    }
}

// The JSON library throws when it writes text that is not valid UTF-8, so a single such key let
// through would make the whole save fail.
bool StoredSettings::IsWritable(std::string_view key) {
    return IsValidUtf8(key);
}

// An unwritable key leaves unsaved_ as it was, since no later save could write it either. Setting
// the same value again then returns early in the setter, without a second warning, unless another
// save has failed.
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

// A missing file leaves the store empty without a warning, a good one fills the maps, and a
// problem empties them and has the file moved aside. The text in `problem` decides between the
// last two.
void StoredSettings::Load() {
    std::string text;
    std::string problem;
    const ReadOutcome outcome = ReadWholeFile(file_, kMostFileBytes, text, problem);
    if (outcome == ReadOutcome::Missing) {
        return;
    }
    // The depth is measured on the raw text, before the parser builds a tree from it.
    if (outcome == ReadOutcome::Read && JsonNestingDepth(text) > kMaxJsonDepth) {
        problem = FormatText("nests arrays and objects more than {0} deep", kMaxJsonDepth);
    } else if (outcome == ReadOutcome::Read) {
        try {
            problem = ReadDocument(Document::parse(text), ints_, floats_);
        } catch (const Document::parse_error& error) {
            // parse_error derives from the library's general exception, so it has to be caught
            // first; it carries the byte position quoted here.
            problem = FormatText("is not valid JSON (error at byte {0})", error.byte);
        } catch (const Document::exception& error) {
            // Valid syntax the parser still refuses, such as a number too large for a float.
            problem = FormatText("could not be parsed ({0})", error.what());
        }
    }
    if (problem.empty()) {
        return;
    }
    // ReadDocument stops at the first bad value and keeps those before it: {"ints": {"a": 1, "b":
    // "x"}} is refused with "a" already in the map.
    ints_.clear();
    floats_.clear();

    std::string keptAs;
    // Takes the first free number: with .corrupt-1 and .corrupt-2 present the file becomes
    // .corrupt-3. A rename that fails fills keptAs too, so it ends the loop and is not tried again
    // under another name.
    for (int copy = 1; copy <= mostDamagedCopies && keptAs.empty(); ++copy) {
        const std::filesystem::path aside = WithSuffix(file_, FormatText(".corrupt-{0}", copy));
        std::error_code error;
        // symlink_status looks at the name itself, so a link whose target is gone still counts as
        // taken; a rename onto it would replace the link.
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, error))) {
            continue;
        }
        std::filesystem::rename(file_, aside, error);
        if (error) {
            keptAs = FormatText(
                "it could not be moved aside ({0}), so it is left in place and changes "
                "will not be saved",
                error.message());
            // Save checks this flag and refuses to write, which keeps the damaged data on disk for
            // recovery by hand.
            damagedFileInPlace_ = true;
        } else {
            keptAs = FormatText("the original was moved to \"{0}\"", aside.string());
        }
    }
    // Still empty only when every numbered name was taken and no rename was tried.
    if (keptAs.empty()) {
        keptAs =
            "it could not be moved aside (too many damaged copies already), so it is left in place and "
            "changes will not be saved";
        damagedFileInPlace_ = true;
    }
    Warn(FormatText("Stored settings file \"{0}\" {1}; starting with empty settings, and {2}.",
                    file_.string(), problem, keptAs));
}

void StoredSettings::Save() {
    // Raised before anything can fail and lowered only after ReplaceFile reports no problem, so
    // that each early return and each exception below leaves it set for a later retry.
    unsaved_ = true;
    if (damagedFileInPlace_) {
        Warn(
            FormatText("Stored settings not saved: \"{0}\" holds damaged data that could not be moved aside, "
                       "and saving would destroy it. The change lasts for this run only.",
                       file_.string()));
        return;
    }
    try {
        // The nested braces build an object, not an array, because each inner pair starts with a
        // string. Both sections are written even when they are empty.
        Document document = {{intsSection, Document::object()}, {floatsSection, Document::object()}};
        Document& ints = document[intsSection];
        // Keys that JSON cannot hold stay out of the file: any stand-in for them could meet another
        // key's name, and a file with a name twice would be refused as damaged at the next start.
        for (const auto& [key, value] : ints_) {
            if (IsWritable(key)) {
                ints[key] = value;
            }
        }
        Document& floats = document[floatsSection];
        for (const auto& [key, value] : floats_) {
            if (!IsWritable(key)) {
                continue;
            }
            // The library writes NaN and the infinities as null, which FloatFromDocument refuses,
            // so they go out as the strings it reads back.
            if (std::isnan(value)) {
                floats[key] = notANumberText;
            } else if (std::isinf(value)) {
                floats[key] = value > 0 ? infinityText : negativeInfinityText;
            } else {
                // The library prints 1 as 1.0 and negative zero as -0.0, so the sign survives the
                // next load.
                floats[key] = value;
            }
        }
        std::string text = document.dump(2);
        // Added before the size check, so that the bytes counted are the bytes written.
        text += '\n';
        // A file over the limit would be set aside as damaged at the next start, the other keys with it.
        if (text.size() > kMostFileBytes) {
            Warn(FormatText(
                "Stored settings not saved to \"{0}\": they would take {1} bytes, more than the {2} "
                "a store may take. The change lasts for this run only.",
                file_.string(), text.size(), kMostFileBytes));
            return;
        }
        // The replacement does not follow a link (see ReplaceFile); whoever made one is told, once, since
        // the store is a plain file from then on.
        std::error_code noLink;
        // Asked before ReplaceFile, because afterwards the link is gone. An error here is ignored
        // and counts as no link, so it costs at most the warning and never the save.
        const bool wasLink = std::filesystem::is_symlink(std::filesystem::symlink_status(file_, noLink));
        const std::string problem = ReplaceFile(file_, text);
        if (problem.empty() && wasLink) {
            Warn(FormatText(
                "Stored settings file \"{0}\" was a symbolic link; it is replaced by a plain file, "
                "and the file the link named keeps its old values.",
                file_.string()));
        }
        if (!problem.empty()) {
            Warn(FormatText(
                "Stored settings could not be saved to \"{0}\": {1}. The change lasts for this run "
                "only.",
                file_.string(), problem));
            return;
        }
        unsaved_ = false;
    } catch (const std::exception& exception) {
        // Building the document or its text can throw, for instance when memory runs out. The
        // exception ends here so that a setter never passes it on to the game; the new value stays
        // in memory.
        Warn(
            FormatText("Stored settings could not be saved to \"{0}\" ({1}). The change lasts for this run "
                       "only.",
                       file_.string(), exception.what()));
    }
}

// The warnings of this class all pass through here, so escaping the finished message covers each
// of them. Without a log the store behaves the same, only silently.
void StoredSettings::Warn(std::string message) const {
    if (log_ != nullptr) {
        // Messages quote the file's path and the names found in it, which may hold anything.
        log_->Warning(EscapeControlCharacters(message));
    }
}

}  // namespace platform
