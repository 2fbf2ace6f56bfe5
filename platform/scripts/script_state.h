#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Where a script is in its life. It moves forward from Unborn and never back there:
//   Unborn   --OnCreate-->            Asleep (object inactive or script off) or Newcomer (via OnActivate)
//   Newcomer --OnFirstFrame-->        Awake
//   Newcomer/Awake --OnDeactivate-->  Asleep (before its first frame) or Resting (after it)
//   Asleep --OnActivate--> Newcomer;  Resting --OnActivate--> Awake
enum class ScriptState : uint8_t {
    Unborn,    // OnCreate has not run
    Asleep,    // created, not live, and it has never had a first frame
    Newcomer,  // live, waiting for its OnFirstFrame
    Awake,     // live, past its first frame: it gets the per-frame hooks
    Resting,   // not live, past its first frame
};

constexpr bool IsLive(ScriptState state) {
    return state == ScriptState::Newcomer || state == ScriptState::Awake;
}
constexpr bool HasStarted(ScriptState state) {
    return state == ScriptState::Awake || state == ScriptState::Resting;
}

// A script's places in the lifecycle's hook lists, one per list: which of the list's tables holds it and
// where, and the last walk of that list that reached it (while it is out of the list; a listed script's
// turn is kept in the list's entry). The lists keep these apart from the script (HookPlaceTable).
struct HookPlaces {
    static constexpr size_t kLists = 4;
    int32_t index[kLists] = {-1, -1, -1, -1};  // -1 when not listed
    uint32_t table[kLists] = {};
    uint64_t lastTurn[kLists] = {};
};

}  // namespace platform
