#pragma once

// Inside the loader only: the one rule for every float that a game's files give.

#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/scene_files/json_document.h"
#include "platform/scene_files/json_tree.h"

namespace platform {

// The inclusive limits of a float a file gives; by default any finite float.
struct FloatLimits {
    float lowest = -std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::max();
};

// The least float above 0, for a limit "above 0": a number too small for a float reads as 0, not above it.
inline constexpr float kLeastAboveZero = std::numeric_limits<float>::denorm_min();

enum class FileFloat { Good, NotANumber, DoesNotFit, OutOfLimits };

// A JSON number as the 32-bit float the game holds: finite once made a float (1e300 is finite as the
// file's double but infinity as a float, which no position or time survives), then within the limits,
// which are tested on that float. `out` is written only when the number is good.
FileFloat ReadFileFloat(const JsonValue& json, float& out, FloatLimits limits = {});
FileFloat ReadFileFloat(const nlohmann::json& json, float& out, FloatLimits limits = {});

// What every reader tells of a number that does not fit a float.
inline constexpr std::string_view kFloatDoesNotFit = "the number does not fit a 32-bit float";

// The same read, told at `pointer`: a number that does not fit a float as kFloatDoesNotFit, anything
// else but a good number as `expected`. True when `out` holds the number.
bool ReadFloatOrTell(const nlohmann::json& json, std::string_view pointer, FloatLimits limits,
                     std::string_view expected, ProblemReporter& report, float& out);

}  // namespace platform
