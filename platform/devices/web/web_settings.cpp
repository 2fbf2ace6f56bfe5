// The page's storage hand-overs, locks and tab messages. No game logic.
#include "platform/devices/web/web_settings.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

// The page's side: a queue of hand-overs, one running at a time in this tab and, with the lock, in all.
// IndexedDB records are kept as the module's file system keeps them, so that the next start reads them.
// clang-format off
EM_JS(void, pimo_settings_start, (void* sharing, const char* databaseText, const char* recordText), {
    const database = UTF8ToString(databaseText);
    const record = UTF8ToString(recordText);
    const name = "pimo-settings";
    const store = "FILE_DATA";
    const fileMode = 33188;  // a plain file, rw-r--r--
    const state = { running: null, again: false, told: false, channel: null };
    Module.pimoSaves = Module.pimoSaves || 0;
    Module.pimoMerges = Module.pimoMerges || 0;
    const done = function(request) {
        // Turns one IndexedDB request into a promise, so that handOver can await its result.
        return new Promise(function(resolve, reject) {
            request.onsuccess = function() { resolve(request.result); };
            request.onerror = function() { reject(request.error); };
        });
    };
    const finished = function(transaction) {
        // Settles with the whole transaction: a single put that succeeded can still be undone if
        // the transaction aborts later. An abort may carry no error of its own, hence the
        // substitute.
        return new Promise(function(resolve, reject) {
            transaction.oncomplete = function() { resolve(); };
            transaction.onerror = function() { reject(transaction.error); };
            transaction.onabort = function() { reject(transaction.error || new Error("aborted")); };
        });
    };
    const handOver = async function() {
        // One hand-over: read the record, merge it into the store, put the result back. It gives
        // true only when it wrote something, which is what makes run tell the other tabs.
        const db = await new Promise(function(resolve, reject) {
            IDBFS.getDB(database, function(error, opened) { if (error) { reject(error); } else { resolve(opened); } });
        });
        // The read and the later put are separate transactions; the lock taken in run, where the
        // browser has one, keeps another tab from writing in between.
        const entry = await done(db.transaction([store], "readonly").objectStore(store).get(record));
        const storedText = entry && entry.contents ? new TextDecoder().decode(entry.contents) : null;
        // No record gives a null pointer, while an empty record gives a pointer to an empty
        // string, so the store can tell them apart. PimoSettingsMerge frees the copy.
        const stored = storedText === null ? 0 : allocateUTF8(storedText);
        const mergedText = _PimoSettingsMerge(sharing, stored);
        if (!mergedText) {
            return false;
        }
        const merged = UTF8ToString(mergedText);
        // The storage already holds the merged text, so it counts as saved without a put.
        // Returning false also ends the exchange between tabs: A saves and tells B, B merges,
        // finds nothing to add and stays quiet.
        if (merged === storedText) {
            _PimoSettingsSaved(sharing);
            return false;
        }
        // One transaction for the settings and the files set aside, so they are stored together or
        // not at all. Nothing may be awaited before the last put, since a transaction with no
        // request pending commits by itself.
        const put = db.transaction([store], "readwrite");
        const files = put.objectStore(store);
        files.put({ timestamp: new Date(), mode: fileMode, contents: new TextEncoder().encode(merged) }, record);
        // Damaged data the store set aside is kept for the player, as the file system would keep it.
        const folder = record.substring(0, record.lastIndexOf("/"));
        FS.readdir(folder).forEach(function(file) {
            // Matches names ending in ".corrupt-" and at least one digit, such as "x.corrupt-12"
            // but not "x.corrupt-".
            if (/[.]corrupt-[0-9]+$/.test(file)) {
                const path = folder + "/" + file;
                files.put({ timestamp: FS.stat(path).mtime, mode: fileMode, contents: FS.readFile(path) }, path);
            }
        });
        // The store hears of the save only after the commit; a failure skips the lines below and
        // ends in run's catch.
        await finished(put);
        _PimoSettingsSaved(sharing);
        Module.pimoSaves += 1;
        return true;
    };
    const tell = function() {
        if (state.channel) {
            state.channel.postMessage("saved");
        } else {
            try {
                // The storage event fires only when the value changes; the random part keeps two
                // saves in the same millisecond different.
                localStorage.setItem(name, String(Date.now()) + Math.random());
            } catch (error) {
                // no way to tell the other tabs: they merge at their next save
            }
        }
    };
    const run = function() {
        // However many requests come during a hand-over, they leave one flag and cause one more
        // run, which merges the store as it is by then.
        if (state.running) {
            state.again = true;
            return;
        }
        const body = function() {
            return handOver().then(function(put) {
                if (put) {
                    tell();
                }
            }).catch(function(error) {
                // Catching here lets the promise settle normally, so the lock is released and
                // later hand-overs still run. The player is told once per page, not at each failed
                // save.
                if (!state.told) {
                    state.told = true;
                    console.warn("warning: [Settings] the browser refused to keep the game's progress (" + error +
                                 "); it lasts until the page is closed");
                    Module.pimoNotice(
                        "This browser did not keep the game's progress: it lasts until the page is closed.");
                }
            });
        };
        // The browser holds the lock until body's promise settles, so it covers the read, the
        // merge and the put.
        const locked = navigator.locks ? navigator.locks.request(name, body) : body();
        state.running = Promise.resolve(locked).finally(function() {
            // Cleared before run is called again, or that call would only set the flag and return.
            state.running = null;
            // Counts hand-overs that failed or had nothing to put as well.
            Module.pimoMerges += 1;
            if (state.again) {
                state.again = false;
                run();
            }
        });
    };
    if (typeof BroadcastChannel == "function") {
        state.channel = new BroadcastChannel(name);
        state.channel.onmessage = run;
    } else {
        window.addEventListener("storage", function(event) {
            // Other keys of localStorage change for other reasons and start no hand-over.
            if (event.key === name) {
                run();
            }
        });
    }
    Module.pimoSettingsHandOver = run;
    Module.pimoSettingsIdle = function() { return !state.running && !state.again; };
    // For the console, and tests: a stored value set as the game sets it, to try a level as a player who
    // got that far.
    const keyed = function(key, use) {
        const text = allocateUTF8(String(key));
        use(text);
    };
    Module.pimoSetInt = function(key, value) { keyed(key, function(text) { _PimoSettingsSetInt(sharing, text, value); }); };
    Module.pimoSetFloat = function(key, value) { keyed(key, function(text) { _PimoSettingsSetFloat(sharing, text, value); }); };
    Module.pimoDeleteSetting = function(key) { keyed(key, function(text) { _PimoSettingsDelete(sharing, text); }); };
    run();
});
// clang-format on

namespace platform {

WebSettingsSharing::WebSettingsSharing(StoredSettings& settings, std::string database, std::string record)
    : settings_(settings), database_(std::move(database)), record_(std::move(record)) {
    // The handler calls a function that exists only once pimo_settings_start has run. The key
    // {this, 0} is the one the destructor unsubscribes with.
    settings_.Changed().Subscribe({this, 0}, [this](std::string_view) {
        if (!merging_) {
            EM_ASM({ Module.pimoSettingsHandOver(); });
        }
    });
    // The texts are copied during the call, but the page keeps `this` for later hand-overs, so the
    // object must not move.
    pimo_settings_start(this, database_.c_str(), record_.c_str());
}

WebSettingsSharing::~WebSettingsSharing() {
    settings_.Changed().Unsubscribe({this, 0});
}

const char* WebSettingsSharing::Merge(const char* stored) {
    std::optional<std::string_view> text;
    if (stored != nullptr) {
        text = stored;
    }
    // Set around the whole call, because changes the merge reports reach the constructor's handler
    // while it runs; without the flag they would ask for another hand-over.
    merging_ = true;
    std::optional<std::string> merged = settings_.MergeShared(text);
    merging_ = false;
    if (!merged) {
        return nullptr;
    }
    // Kept in the member so that the pointer outlives this call; the page copies the text from it.
    merged_ = std::move(*merged);
    return merged_.c_str();
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE const char* PimoSettingsMerge(platform::WebSettingsSharing* sharing,
                                                              char* stored) {
    const char* merged = sharing->Merge(stored);
    // The result points into the sharing's own string, not into `stored`, so it stays valid after
    // this. Freeing null does nothing.
    std::free(stored);
    return merged;
}

extern "C" EMSCRIPTEN_KEEPALIVE void PimoSettingsSaved(platform::WebSettingsSharing* sharing) {
    // Reached after a committed put, or when the storage already matched.
    sharing->Saved();
}

// Each takes the key the page made with allocateUTF8, and frees it.
extern "C" EMSCRIPTEN_KEEPALIVE void PimoSettingsSetInt(platform::WebSettingsSharing* sharing, char* key,
                                                        int32_t value) {
    // The page's number arrives as a whole one: 3.7 is stored as 3.
    sharing->Settings().SetInt(key, value);
    std::free(key);
}

extern "C" EMSCRIPTEN_KEEPALIVE void PimoSettingsSetFloat(platform::WebSettingsSharing* sharing, char* key,
                                                          float value) {
    // The page's number is rounded to the nearest float, so 0.1 loses digits.
    sharing->Settings().SetFloat(key, value);
    std::free(key);
}

extern "C" EMSCRIPTEN_KEEPALIVE void PimoSettingsDelete(platform::WebSettingsSharing* sharing, char* key) {
    sharing->Settings().DeleteKey(key);
    // Freed last, since DeleteKey reads the key.
    std::free(key);
}
