#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform {

// The number of single-character insertions, deletions and substitutions that turn one text into the other.
size_t EditDistance(std::string_view from, std::string_view to);

// The candidate closest to `name`, when it is close enough to be a likely misspelling (half the name's
// length in edits, at least two; a difference of case alone counts half); empty when none is.
std::string NearestName(std::string_view name, std::span<const std::string_view> candidates);

// " (did you mean \"x\"?)" for the nearest candidate, or empty.
std::string DidYouMean(std::string_view name, std::span<const std::string_view> candidates);

}  // namespace platform
