#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/scripts/event.h"
#include "platform/settings/stored_values.h"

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
//
// Copies of the game may run at once on one store (two `pimo play`, two browser tabs). A save never
// writes a copy's whole memory over what another saved meanwhile: it merges key by key with what the
// store holds now (see MergeStoredValues). A key this copy changed since it last met the store takes
// its value, the latest write; any other key takes the store's, which this copy then holds too; and a
// progress key (KeepHighest) takes the higher level. A store found missing or damaged at a save takes
// nothing from memory, which is then the best copy left.
class StoredSettings {
public:
    enum class Sharing {
        // The file is where the copies meet: each save takes the file's lock (FileLock), reads what the
        // file holds now, merges it in and replaces the file with the result.
        File,
        // The file is this copy's own, and the copies meet in a storage the host keeps (a browser's):
        // saves write the file as it is, and the host merges with that storage through MergeShared.
        Host,
    };

    // Reads the store at `file`. A missing file is an empty store. A file that cannot be read, is not a
    // plain file, is past kMostFileBytes or nests deeper than the scene readers allow, or holds something
    // other than a store written here also gives an empty store, with one warning; the file is
    // first renamed to "<file>.corrupt-<N>" (the lowest free N from 1) so that the player's data can
    // still be recovered by hand. `log` may be null, then problems go unreported; it must outlive this.
    explicit StoredSettings(std::filesystem::path file, Log* log = nullptr, Sharing sharing = Sharing::File);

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

    // Makes `key` an int that holds progress: a merge keeps the higher of this copy's value and the
    // store's, so that progress never goes back, and only a deletion resets it (see MergeStoredValues).
    void KeepHighest(std::string_view key);

    // For Sharing::Host: merges what the host's storage holds now (the text of a store file; nullopt
    // when it holds none) into this store, writes the result to the file, and gives the text the host is
    // to put in the storage's place, or nullopt when nothing may be written (the result is too large, or
    // damaged data could not be set aside). Storage that holds nothing, or damaged text, takes nothing
    // from memory; damaged text is kept beside the file as "<file>.corrupt-<N>", with a warning. The host
    // calls SharedSaved once the storage holds the text; until then, this copy's changes still count as its
    // own at the next merge.
    std::optional<std::string> MergeShared(std::optional<std::string_view> stored);
    void SharedSaved();

    // Hears the key of every value set or deleted, after the change, so that what follows a setting
    // (the master volume) follows it at once. A set that changes nothing is not told. A value that a
    // merge brought from another copy is told here too, and then to ChangedElsewhere().
    Event<std::string_view>& Changed() { return changed_; }
    Event<std::string_view>& ChangedElsewhere() { return changedElsewhere_; }

    const std::filesystem::path& File() const { return file_; }

private:
    // How long a save waits for another copy's save to finish before it goes on without the lock.
    static constexpr int kLockWaitMilliseconds = 2000;

    // Whether the key can be written to the file: JSON keys are UTF-8 text.
    static bool IsWritable(std::string_view key);
    void Load();
    std::filesystem::path FreeAsideName() const;
    // Moves a damaged file aside, with a warning that says what is wrong with it and what follows.
    void SetAside(const std::string& problem, std::string_view consequence);
    // Keeps damaged text from the host's storage beside the file, with a warning.
    void KeepAside(const std::string& text, const std::string& problem);
    // Merges `stored`, what the shared store holds now and so the new base, into memory; gives the
    // keys whose values changed here, to be told by TellMerged once the save is done.
    std::set<std::string> MergeIn(const StoredValues& stored);
    void Save();
    // Writes memory to the file; true when it is on disk. `written` gets what the file now holds.
    bool Write(std::string& text, StoredValues& written);
    // After a change of `key`: saves, or warns that a key the file cannot hold lasts for this run only.
    void SaveUnlessUnwritable(std::string_view key);
    void TellMerged(const std::set<std::string>& keys);
    void Warn(const std::string& message) const;

    std::filesystem::path file_;
    Log* log_;
    Sharing sharing_;
    StoredValues values_;
    // What the shared store held when this copy last read or wrote it: a key whose value here differs
    // from it is this copy's own change.
    StoredValues base_;
    // Sharing::Host: what MergeShared gave the host to store, the base once SharedSaved says it is.
    StoredValues handedOver_;
    std::set<std::string, std::less<>> highest_;
    // True while memory holds changes the disk lacks (the last save failed).
    bool unsaved_ = false;
    // Set when a damaged file could not be moved aside: saving would replace, and so destroy, it.
    bool damagedFileInPlace_ = false;
    Event<std::string_view> changed_;
    Event<std::string_view> changedElsewhere_;
};

}  // namespace platform
