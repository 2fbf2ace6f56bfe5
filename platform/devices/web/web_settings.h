// Stored settings in the browser: the tabs' shared storage kept in step with this tab's store. It does
// not decide what is stored or how conflicts merge (the store does).
#pragma once

#include <string>

#include "platform/settings/stored_settings.h"

namespace platform {

// Keeps a tab's store of settings in step with the browser's storage that every tab of the game shares
// (IndexedDB, where the module's file system keeps a folder). The store (StoredSettings::Sharing::Host)
// writes its file in the module's memory at once; after each change, and whenever another tab says it
// saved, the page reads what the storage holds now, the store merges it in (MergeShared), and the result
// is put back in its place. Hand-overs run one at a time across tabs, under the browser's lock
// (navigator.locks) where it has one; a tab that put something tells the others over a BroadcastChannel,
// or through the storage event of localStorage where there is no channel, so that an open tab shows the
// new progress. Module.pimoSaves counts the puts, Module.pimoMerges the finished hand-overs and
// Module.pimoSettingsIdle() says none is waiting or under way, for tests;
// Module.pimoSetInt(key, value), pimoSetFloat and pimoDeleteSetting change the store from the console.
class WebSettingsSharing {
public:
    // `database` is the IndexedDB database of the folder (its mount point), `record` the file's key in
    // it (its path). Begins with one hand-over, for what another tab saved while this one started.
    WebSettingsSharing(StoredSettings& settings, std::string database, std::string record);
    ~WebSettingsSharing();
    WebSettingsSharing(const WebSettingsSharing&) = delete;
    WebSettingsSharing& operator=(const WebSettingsSharing&) = delete;

    // The page's half of a hand-over: `stored` is what the storage holds (null when nothing). Gives the
    // text to put back, or null when nothing may be; it lasts until the next call.
    const char* Merge(const char* stored);
    void Saved() { settings_.SharedSaved(); }
    StoredSettings& Settings() { return settings_; }

private:
    StoredSettings& settings_;
    std::string database_;
    std::string record_;
    std::string merged_;
    // While a merge tells of the keys it brought: those need no hand-over of their own.
    bool merging_ = false;
};

}  // namespace platform
