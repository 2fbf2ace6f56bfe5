/*
 * Measures how far apart two texts are and picks the closest candidate for a suggestion in an
 * error message. DidYouMean wraps NearestName, which scores candidates with WeightedDistance in
 * half edits; EditDistance fills the same kind of table in whole edits. They share no state.
 */
#include "platform/scene_files/nearest_name.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/scene_files/json_document.h"

namespace platform {

namespace {
// In half edits, so that a difference of case alone costs less than a wrong letter.
size_t WeightedDistance(std::string_view from, std::string_view to) {
    std::vector<size_t> previous(to.size() + 1);
    std::vector<size_t> current(to.size() + 1);
    // Row 0: making the first `column` characters out of nothing takes that many insertions, at 2
    // half edits each.
    for (size_t column = 0; column <= to.size(); ++column) {
        previous[column] = column * 2;
    }
    for (size_t row = 1; row <= from.size(); ++row) {
        current[0] = row * 2;
        for (size_t column = 1; column <= to.size(); ++column) {
            const char a = from[row - 1];
            const char b = to[column - 1];
            size_t substitution = 2;
            if (a == b) {
                substitution = 0;
            } else if (std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b))) {
                substitution = 1;
            }
            current[column] = std::min(
                {previous[column] + 2, current[column - 1] + 2, previous[column - 1] + substitution});
        }
        // After the swap `previous` is the finished row, so the result is read from it; with an
        // empty `from` it is still row 0.
        std::swap(previous, current);
    }
    return previous[to.size()];
}
}  // namespace

size_t EditDistance(std::string_view from, std::string_view to) {
    std::vector<size_t> previous(to.size() + 1);
    std::vector<size_t> current(to.size() + 1);
    for (size_t column = 0; column <= to.size(); ++column) {
        previous[column] = column;
    }
    for (size_t row = 1; row <= from.size(); ++row) {
        current[0] = row;
        for (size_t column = 1; column <= to.size(); ++column) {
            const size_t substitution = from[row - 1] == to[column - 1] ? 0 : 1;
            current[column] = std::min(
                {previous[column] + 1, current[column - 1] + 1, previous[column - 1] + substitution});
        }
        std::swap(previous, current);
    }
    return previous[to.size()];
}

std::string NearestName(std::string_view name, std::span<const std::string_view> candidates) {
    // Names in scene files are short and lists of them modest; past these a suggestion is not worth the time.
    if (name.size() > 200 || candidates.size() > 5000) {
        return {};
    }
    // In half edits: a 3-letter name allows 2 edits, so 4; a 9-letter name allows 5, so 10.
    const size_t limit = std::max<size_t>(2, (name.size() + 1) / 2) * 2;
    std::string_view best;
    // One past the limit, so that the strict comparison below still lets a distance equal to the
    // limit through. On a tie the earlier candidate stays.
    size_t bestDistance = limit + 1;
    for (std::string_view candidate : candidates) {
        const size_t distance = WeightedDistance(name, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return std::string(best);
}

std::string DidYouMean(std::string_view name, std::span<const std::string_view> candidates) {
    const std::string nearest = NearestName(name, candidates);
    return nearest.empty() ? std::string() : " (did you mean " + Quoted(nearest) + "?)";
}

}  // namespace platform
