#pragma once

namespace platform {

// Whether scripts are playing, or the scene is open for editing (only kinds that declare
// RunsWhileEditing get hooks then).
enum class RunMode { Playing, Editing };

}  // namespace platform
