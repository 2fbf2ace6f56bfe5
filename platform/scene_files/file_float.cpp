/*
 * Turns JSON numbers from either of two JSON trees into finite floats within limits. Both
 * overloads hand the number as a double to one helper, so the same rule holds for both, and
 * ReadFloatOrTell adds the report of a failure.
 */
#include "platform/scene_files/file_float.h"

#include <cmath>

namespace platform {

namespace {

FileFloat ReadNumber(double number, float& out, FloatLimits limits) {
    // Rounded to the nearest float: a little above the largest one is still that one, further is infinity.
    const auto single = static_cast<float>(number);
    if (!std::isfinite(number) || !std::isfinite(single)) {
        return FileFloat::DoesNotFit;
    }
    // The bounds are inclusive and meet the rounded value: with limits 1 to 16384, 0.99999999
    // becomes 1.0f and passes, while 0.5 does not.
    if (!(single >= limits.lowest && single <= limits.highest)) {
        return FileFloat::OutOfLimits;
    }
    out = single;
    return FileFloat::Good;
}

}  // namespace

FileFloat ReadFileFloat(const JsonValue& json, float& out, FloatLimits limits) {
    return json.IsNumber() ? ReadNumber(json.As<double>(), out, limits) : FileFloat::NotANumber;
}

FileFloat ReadFileFloat(const nlohmann::json& json, float& out, FloatLimits limits) {
    return json.is_number() ? ReadNumber(json.get<double>(), out, limits) : FileFloat::NotANumber;
}

bool ReadFloatOrTell(const nlohmann::json& json, std::string_view pointer, FloatLimits limits,
                     std::string_view expected, ProblemReporter& report, float& out) {
    switch (ReadFileFloat(json, out, limits)) {
        case FileFloat::Good:
            return true;
        case FileFloat::DoesNotFit:
            report.Add(pointer, std::string(kFloatDoesNotFit));
            return false;
        // One message serves both cases, since the caller's text names the kind of value and its
        // range together.
        case FileFloat::NotANumber:
        case FileFloat::OutOfLimits:
            break;
    }
    report.Add(pointer, std::string(expected));
    return false;
}

}  // namespace platform
