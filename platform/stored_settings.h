#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/event.h"

namespace platform {

class Log;

// A small persistent store of named ints and floats that outlives the program run (level progress,
// sound volume). Every change is written to disk before the call returns, by atomic replace, so a crash
// or power cut at any moment leaves either the old or the new contents, never a mix.
//
// A key holds one type at a time: setting it as an int drops its float value and the reverse, and
// reading it as the other type gives the default, as for a missing key.
//
// A key must be valid UTF-8 to be saved; any other key works for the run but is never written, so that
// no key can make the file unreadable.
//
// Nothing here throws or stops the game: a store that cannot be read starts empty, and a change that
// cannot be saved stays in memory for this run; both write one warning to the log.
class StoredSettings {
public:
    // Reads the store at `file`. A missing file is an empty store. A file that cannot be read, is not a
    // plain file, is past kMostFileBytes or nests deeper than the scene readers allow, or holds something
    // other than a store written here also gives an empty store, with one warning; the file is
    // first renamed to "<file>.corrupt-<N>" (the lowest free N from 1) so that the player's data can
    // still be recovered by hand. `log` may be null, then problems go unreported; it must outlive this.
    explicit StoredSettings(std::filesystem::path file, Log* log = nullptr);

    // A few dozen keys take a few hundred bytes; a file past this is not one this store wrote, and is
    // treated as damaged rather than read whole. A save that would pass it is refused.
    static constexpr size_t kMostFileBytes = 1u << 20;

    // Two objects on one file would overwrite each other's changes, so there is no copy.
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;
    StoredSettings(StoredSettings&&) = default;
    StoredSettings& operator=(StoredSettings&&) = default;

    // $PIMO_DATA_DIR/settings.json when that variable is set and not empty, else
    // $XDG_DATA_HOME/pimo/settings.json, else $HOME/.local/share/pimo/settings.json, else (no home at
    // all) settings.json in the working folder.
    static std::filesystem::path DefaultFile();

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool HasKey(std::string_view key) const;

    // Each of these saves at once. Setting a value the store already holds, after a successful save,
    // does not touch the disk.
    void SetInt(std::string_view key, int32_t value);
    // Every float is kept exactly, negative zero, infinities and NaN included (a NaN reads back as NaN,
    // though not necessarily with the same payload bits).
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);

    // Hears the key of every value set or deleted, after the change, so that what follows a setting
    // (the master volume) follows it at once. A set that changes nothing is not told.
    Event<std::string_view>& Changed() { return changed_; }

    const std::filesystem::path& File() const { return file_; }

private:
    // Whether the key can be written to the file: JSON keys are UTF-8 text.
    static bool IsWritable(std::string_view key);
    void Load();
    void Save();
    // After a change of `key`: saves, or warns that a key the file cannot hold lasts for this run only.
    void SaveUnlessUnwritable(std::string_view key);
    void Warn(std::string message) const;

    std::filesystem::path file_;
    Log* log_;
    std::map<std::string, int32_t, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    // True while memory holds changes the disk lacks (the last save failed).
    bool unsaved_ = false;
    // Set when a damaged file could not be moved aside: saving would replace, and so destroy, it.
    bool damagedFileInPlace_ = false;
    Event<std::string_view> changed_;
};

}  // namespace platform
