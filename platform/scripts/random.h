#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The game's one shared source of chance. The same seed gives the same draws on every platform and
// compiler: the raw bits come from std::mt19937_64, whose output the standard fixes exactly, and the
// mapping to ranges is done here rather than by std::uniform_*_distribution, whose algorithms each
// library chooses for itself.
class Random {
public:
    explicit Random(uint64_t seed = 0x5EED);

    // Restarts the sequence: after Seed(s) the draws repeat those of a new Random(s).
    void Seed(uint64_t seed);

    // A whole number in [minInclusive, maxExclusive), every value equally likely.
    // Returns minInclusive (and draws nothing) when maxExclusive <= minInclusive.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);

    // A float between the two bounds, both included: minInclusive + (maxInclusive - minInclusive) * t with
    // t from Value(). The bounds may come in either order; with maxInclusive < minInclusive the result
    // still lies between them, and equal bounds give that value.
    float Range(float minInclusive, float maxInclusive);

    // A float in [0, 1], both ends included, on a grid of 2^24 evenly spaced steps.
    float Value();

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
