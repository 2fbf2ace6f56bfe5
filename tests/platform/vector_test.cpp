#include "platform/objects/vector.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(VectorTest, ArithmeticDistanceAndMagnitude) {
    const Vector2 a{1, 2};
    const Vector2 b{4, 6};
    EXPECT_EQ(a + b, (Vector2{5, 8}));
    EXPECT_EQ(b - a, (Vector2{3, 4}));
    EXPECT_EQ(a * 2.0f, (Vector2{2, 4}));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(-a, (Vector2{-1, -2}));
    EXPECT_FALSE(a == b);
    // The difference is (3, 4), so the length is the root of 9 + 16.
    EXPECT_FLOAT_EQ(Magnitude(b - a), 5);
    EXPECT_FLOAT_EQ(Distance(a, b), 5);
    EXPECT_FLOAT_EQ(Distance(b, a), 5);

    const Vector3 c{1, 2, 3};
    const Vector3 d{3, 5, 9};
    EXPECT_EQ(d - c, (Vector3{2, 3, 6}));
    EXPECT_EQ(c + d, (Vector3{4, 7, 12}));
    EXPECT_EQ(c * 0.5f, (Vector3{0.5f, 1, 1.5f}));
    // The difference is (2, 3, 6): 4 + 9 + 36 = 49, whose root is 7.
    EXPECT_FLOAT_EQ(Magnitude(d - c), 7);
    EXPECT_FLOAT_EQ(Distance(c, d), 7);
    EXPECT_EQ(Vector3{}, (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace platform
