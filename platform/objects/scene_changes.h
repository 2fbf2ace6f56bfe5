#pragma once

#include <cstdint>

namespace platform {

// Counters of one run that grow with changes anywhere in its scene, so that what was worked out from the
// scene (bodies in step with their objects, hits ranked by drawing order) knows when to look again. They
// only ever grow; a cache compares the value it saw with the current one.
struct SceneChanges {
    uint64_t moves = 0;      // a position was set on some object
    uint64_t drawOrder = 0;  // a component was attached, or a sprite renderer's layer or order changed
};

}  // namespace platform
