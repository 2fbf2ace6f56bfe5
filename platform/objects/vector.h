/*
 * Plain float vectors with by-value arithmetic. The compound, scalar-first and distance operations
 * reuse the basic operators, so a change to one of those reaches them too.
 */
#pragma once

#include <cmath>

namespace platform {

struct Vector2 {
    float x = 0;
    float y = 0;

    // Exact, with no tolerance: a rounding difference makes two vectors unequal, and a NaN
    // component makes a vector unequal to itself.
    friend bool operator==(const Vector2&, const Vector2&) = default;
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend Vector2 operator*(Vector2 a, float scale) { return {a.x * scale, a.y * scale}; }
    friend Vector2 operator*(float scale, Vector2 a) { return a * scale; }
    // The divisor is not checked; with IEEE floats {1, 0} / 0 gives {inf, NaN}.
    friend Vector2 operator/(Vector2 a, float divisor) { return {a.x / divisor, a.y / divisor}; }
    // The right side is taken by value, so v += v doubles v.
    Vector2& operator+=(Vector2 other) { return *this = *this + other; }
    Vector2& operator-=(Vector2 other) { return *this = *this - other; }
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend bool operator==(const Vector3&, const Vector3&) = default;
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float scale) { return {a.x * scale, a.y * scale, a.z * scale}; }
    friend Vector3 operator*(float scale, Vector3 a) { return a * scale; }
    friend Vector3 operator/(Vector3 a, float divisor) {
        return {a.x / divisor, a.y / divisor, a.z / divisor};
    }
    Vector3& operator+=(Vector3 other) { return *this = *this + other; }
    Vector3& operator-=(Vector3 other) { return *this = *this - other; }
};

inline float Magnitude(Vector2 v) {
    // hypot avoids overflow in the squares: {3e20, 4e20} gives 5e20, though 3e20 squared does not
    // fit a float.
    return std::hypot(v.x, v.y);
}
inline float Magnitude(Vector3 v) {
    return std::hypot(v.x, v.y, v.z);
}
inline float Distance(Vector2 a, Vector2 b) {
    // For {1, 1} and {4, 5} the difference is {-3, -4} and the distance 5.
    return Magnitude(a - b);
}
inline float Distance(Vector3 a, Vector3 b) {
    return Magnitude(a - b);
}

}  // namespace platform
