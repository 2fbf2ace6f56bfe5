#include "platform/scripts/random.h"

#include <algorithm>

namespace platform {

namespace {

// Value() divides a 24-bit draw by its largest value, so that both 0 and 1 can come out; 24 bits is a
// float's full precision, more would only be rounded away.
constexpr uint64_t valueSteps = (uint64_t{1} << 24) - 1;

}  // namespace

Random::Random(uint64_t seed) : engine_(seed) {}

void Random::Seed(uint64_t seed) {
    engine_.seed(seed);
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The width fits in 32 bits even for the widest int32 range, so 64-bit arithmetic never overflows.
    const uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejecting the lowest (2^64 mod width) raw values leaves a count of candidates that is an exact
    // multiple of width, so the modulo below favours no value.
    const uint64_t rejectBelow = (0 - width) % width;
    uint64_t bits = engine_();
    while (bits < rejectBelow) {
        bits = engine_();
    }
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(bits % width));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const double t = Value();
    // In double the difference cannot overflow even for bounds near the float limits, and the product
    // rounds once, when it becomes a float again.
    const double value = static_cast<double>(minInclusive) +
                         (static_cast<double>(maxInclusive) - static_cast<double>(minInclusive)) * t;
    const float result = static_cast<float>(value);
    // Rounding to float can step just past a bound; keep the promise that the result lies between them.
    return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::Value() {
    const uint64_t step = engine_() >> 40;
    return static_cast<float>(static_cast<double>(step) / static_cast<double>(valueSteps));
}

}  // namespace platform
