#include "platform/scripts/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace platform {
namespace {

std::vector<int32_t> DrawInts(Random& random, int count) {
    std::vector<int32_t> draws;
    for (int index = 0; index < count; ++index) {
        draws.push_back(
            random.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    return draws;
}

TEST(RandomTest, SameSeedGivesSameSequenceAcrossTypesOfDraw) {
    Random first(1234);
    Random second(1234);
    for (int index = 0; index < 200; ++index) {
        ASSERT_EQ(first.Range(0, 1000), second.Range(0, 1000));
        ASSERT_EQ(first.Value(), second.Value());
        ASSERT_EQ(first.Range(-5.0f, 5.0f), second.Range(-5.0f, 5.0f));
    }
    Random other(4321);
    EXPECT_NE(DrawInts(first, 20), DrawInts(other, 20));
}

// std::mt19937_64 is fully defined by the standard and the mapping to ranges is ours, so these numbers
// must come out everywhere. They were worked out apart from this code, by a separate implementation of
// the 64-bit Mersenne Twister with the same mapping (reject the lowest 2^64 mod width words, then take
// the remainder; the top 24 bits over 2^24 - 1). A change to the mapping would alter every seeded replay.
TEST(RandomTest, SequenceIsTheSameOnEveryPlatform) {
    Random random;  // the default seed
    std::vector<int32_t> ints;
    for (int index = 0; index < 8; ++index) {
        ints.push_back(random.Range(0, 100));
    }
    std::vector<float> floats;
    for (int index = 0; index < 4; ++index) {
        floats.push_back(random.Value());
    }
    const std::vector<int32_t> expectedInts = {32, 91, 16, 79, 7, 16, 26, 27};
    const std::vector<float> expectedFloats = {0x1.96a6ep-1f, 0x1.91d66p-1f, 0x1.7a2352p-2f, 0x1.c688cep-2f};
    EXPECT_EQ(ints, expectedInts);
    EXPECT_EQ(floats, expectedFloats);
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
    Random random(99);
    const std::vector<int32_t> firstRun = DrawInts(random, 50);
    random.Seed(99);
    EXPECT_EQ(DrawInts(random, 50), firstRun);
    // And reseeding matches a fresh generator, whatever was drawn before.
    random.Seed(7);
    Random fresh(7);
    EXPECT_EQ(DrawInts(random, 50), DrawInts(fresh, 50));
}

TEST(RandomTest, IntRangesAreRespectedAndFullyCovered) {
    struct Case {
        int32_t minInclusive;
        int32_t maxExclusive;
    };
    const Case cases[] = {
        {0, 10}, {-10, -3}, {-3, 4}, {5, 6}, {0, 2}, {1000000, 1000017},
    };
    Random random(42);
    for (const Case& range : cases) {
        SCOPED_TRACE(testing::Message() << "[" << range.minInclusive << ", " << range.maxExclusive << ")");
        std::set<int32_t> seen;
        for (int index = 0; index < 2000; ++index) {
            const int32_t value = random.Range(range.minInclusive, range.maxExclusive);
            ASSERT_GE(value, range.minInclusive);
            ASSERT_LT(value, range.maxExclusive);
            seen.insert(value);
        }
        // Every value turns up: nothing is excluded by an off-by-one at either end.
        EXPECT_EQ(seen.size(), static_cast<size_t>(range.maxExclusive - range.minInclusive));
    }
}

TEST(RandomTest, EmptyIntRangeGivesItsMinimum) {
    struct Case {
        int32_t minInclusive;
        int32_t maxExclusive;
    };
    const Case cases[] = {{3, 3}, {5, 2}, {-1, -7}, {std::numeric_limits<int32_t>::max(), 0}};
    Random random(42);
    for (const Case& range : cases) {
        EXPECT_EQ(random.Range(range.minInclusive, range.maxExclusive), range.minInclusive);
    }
}

TEST(RandomTest, WidestIntRangeReachesBothHalvesWithoutOverflow) {
    Random random(3);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int32_t value : DrawInts(random, 200)) {
        sawNegative = sawNegative || value < 0;
        sawPositive = sawPositive || value > 0;
        ASSERT_LT(value, std::numeric_limits<int32_t>::max());
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

TEST(RandomTest, IntDrawsAreEvenlySpread) {
    // A mapping that favours one end, or draws on too few bits of the word, shows as buckets far from a
    // third each.
    Random random(11);
    int counts[3] = {0, 0, 0};
    const int draws = 30000;
    for (int index = 0; index < draws; ++index) {
        ++counts[random.Range(0, 3)];
    }
    for (int count : counts) {
        EXPECT_NEAR(count, draws / 3, draws / 3 / 20);
    }
}

TEST(RandomTest, FloatRangesStayBetweenTheirBoundsInEitherOrder) {
    struct Case {
        float first;
        float second;
    };
    const Case cases[] = {
        {0.0f, 1.0f},
        {-5.0f, -2.0f},
        {-1.5f, 2.5f},
        {10.0f, 0.1f},  // reversed bounds
        {0.1f, 100.0f},
        {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        {1.0f, 1.0f + std::numeric_limits<float>::epsilon()},
    };
    Random random(5);
    for (const Case& range : cases) {
        SCOPED_TRACE(testing::Message() << range.first << " .. " << range.second);
        const float low = std::min(range.first, range.second);
        const float high = std::max(range.first, range.second);
        float smallest = high;
        float largest = low;
        for (int index = 0; index < 2000; ++index) {
            const float value = random.Range(range.first, range.second);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
        // The draws spread over the range rather than sticking to one end. In double, where the width of
        // the widest range does not overflow.
        const double width = static_cast<double>(high) - static_cast<double>(low);
        EXPECT_LT(smallest, low + width * 0.05);
        EXPECT_GT(largest, high - width * 0.05);
    }
}

TEST(RandomTest, EqualFloatBoundsGiveThatValue) {
    Random random(5);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.Range(-0.75f, -0.75f), -0.75f);
}

TEST(RandomTest, ValueStaysWithinZeroAndOne) {
    Random random(8);
    float smallest = 1.0f;
    float largest = 0.0f;
    for (int index = 0; index < 10000; ++index) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    EXPECT_LT(smallest, 0.001f);
    EXPECT_GT(largest, 0.999f);
}

}  // namespace
}  // namespace platform
