#include "platform/render/hold_ring.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

constexpr float kGap = 4.0f;               // design pixels between the button's edge and the band
constexpr float kThicknessOfSide = 0.12f;  // of the button's shorter side
constexpr float kMinThickness = 8.0f;
constexpr float kMaxThickness = 24.0f;
constexpr float kCornerOfSide = 0.5f;  // corner radius, of the band's shorter half-extent
constexpr int kCornerSteps = 8;
constexpr Color kTrack{0.1f, 0.08f, 0.18f, 0.5f};
constexpr Color kFilled{1.0f, 1.0f, 1.0f, 0.95f};
constexpr float kHalfPi = 1.57079632679489661923f;

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A point on the band's middle line, with the outward direction there and the length of line before it.
struct PathPoint {
    Vector2 at;
    Vector2 out;
    float along = 0.0f;
};

// From the top centre, each corner and edge clockwise, back to the top centre.
constexpr int kPathPoints = 1 + 4 * (kCornerSteps + 1) + 1;
using Path = std::array<PathPoint, kPathPoints>;

Path MiddleLine(Vector2 half, float radius) {
    Path path{};
    int count = 0;
    const auto add = [&](Vector2 at, Vector2 out) {
        const float along = count == 0 ? 0.0f : path[count - 1].along + Length(at - path[count - 1].at);
        path[count++] = {at, out, along};
    };
    add({0.0f, half.y}, {0.0f, 1.0f});
    // Corners clockwise from the top right: the angle at which each starts, the centre's signs.
    const float starts[4] = {kHalfPi, 0.0f, -kHalfPi, -2.0f * kHalfPi};
    const Vector2 signs[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (int corner = 0; corner < 4; ++corner) {
        const Vector2 centre{signs[corner].x * (half.x - radius), signs[corner].y * (half.y - radius)};
        for (int step = 0; step <= kCornerSteps; ++step) {
            const float angle = starts[corner] - kHalfPi * static_cast<float>(step) / kCornerSteps;
            const Vector2 out{std::cos(angle), std::sin(angle)};
            add(centre + out * radius, out);
        }
    }
    add({0.0f, half.y}, {0.0f, 1.0f});
    return path;
}

void AddPiece(QuadBatch& batch, const UiRect& button, const PathPoint& from, const PathPoint& to,
              float halfThickness, Color color) {
    const Vector2 corners[4] = {from.at - from.out * halfThickness, to.at - to.out * halfThickness,
                                to.at + to.out * halfThickness, from.at + from.out * halfThickness};
    float x[4];
    float y[4];
    for (int corner = 0; corner < 4; ++corner) {
        const Vector2 placed = button.FromOwnAxes(corners[corner]);
        x[corner] = placed.x;
        y[corner] = placed.y;
    }
    batch.Add(x, y, Quad{}, color);
}

// The stretch of the path from length `begin` to `end`, in pieces.
void AddStretch(QuadBatch& batch, const UiRect& button, const Path& path, float begin, float end,
                float halfThickness, Color color) {
    for (size_t index = 1; index < path.size(); ++index) {
        const PathPoint& a = path[index - 1];
        const PathPoint& b = path[index];
        if (b.along <= begin || a.along >= end || b.along <= a.along) {
            continue;
        }
        const auto at = [&](float length) {
            const float t = std::clamp((length - a.along) / (b.along - a.along), 0.0f, 1.0f);
            Vector2 out = a.out + (b.out - a.out) * t;
            const float size = Length(out);
            out = size > 0.0f ? out * (1.0f / size) : a.out;
            return PathPoint{a.at + (b.at - a.at) * t, out, length};
        };
        AddPiece(batch, button, at(std::max(begin, a.along)), at(std::min(end, b.along)), halfThickness,
                 color);
    }
}

}  // namespace

void AddHoldRing(QuadBatch& batch, const UiRect& button, float progress, float alpha) {
    if (!(button.size.x > 0.0f && button.size.y > 0.0f) || !(alpha > 0.0f)) {
        return;
    }
    const float thickness =
        std::clamp(kThicknessOfSide * std::min(button.size.x, button.size.y), kMinThickness, kMaxThickness);
    const Vector2 half = button.size * 0.5f + Vector2{1.0f, 1.0f} * (kGap + thickness * 0.5f);
    const Path path = MiddleLine(half, kCornerOfSide * std::min(half.x, half.y));
    const float total = path.back().along;
    const float filled = total * std::clamp(progress, 0.0f, 1.0f);
    Color track = kTrack;
    track.a *= alpha;
    Color bright = kFilled;
    bright.a *= alpha;
    AddStretch(batch, button, path, filled, total, thickness * 0.5f, track);
    AddStretch(batch, button, path, 0.0f, filled, thickness * 0.5f, bright);
}

}  // namespace platform
