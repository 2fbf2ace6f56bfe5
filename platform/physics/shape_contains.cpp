/*
 * Turns a collider's description into world-space geometry once, so that each point test
 * afterwards is only a few multiplications. PlaceShape reduces boxes and polygons to one form, a
 * counter-clockwise convex ring of corners, and keeps circles as centre and radius. ShapeContains
 * relies on that winding and on the hittable flag, which stays false whenever PlaceShape gives up
 * early. Position and offset are simply added; rotation and scale play no part.
 */
#include "platform/physics/shape_contains.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The limits Box2D puts on a polygon: corners closer than half its linear slop are one corner, and the
// shape must enclose an area well above its own minimum.
constexpr float kWeldDistance = 0.5f * 0.005f;
constexpr float kMinimumPolygonArea = 1e-5f;

// Twice the signed area of the triangle: positive when b lies left of the line from origin to a,
// zero when the three are in line. (0, 0), (1, 0), (0, 1) gives 1.
float Cross(Vector2 origin, Vector2 a, Vector2 b) {
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

// Counter-clockwise hull without collinear corners (monotone chain), into `hull`; gives its size.
size_t Hull(std::array<Vector2, PlacedShape2D::kMaxCorners>& points, size_t count,
            std::array<Vector2, PlacedShape2D::kMaxCorners * 2>& hull) {
    // An insertion sort: at most eight corners, and GCC's optimiser warns falsely about std::sort's
    // threshold of sixteen reaching past so short an array.
    const auto before = [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    for (size_t i = 1; i < count; ++i) {
        const Vector2 point = points[i];
        size_t j = i;
        for (; j > 0 && before(point, points[j - 1]); --j) {
            points[j] = points[j - 1];
        }
        points[j] = point;
    }
    size_t size = 0;
    for (size_t i = 0; i < count; ++i) {
        // Dropping the middle point on zero as well as on a right turn is what removes collinear
        // corners.
        while (size >= 2 && Cross(hull[size - 2], hull[size - 1], points[i]) <= 0.0f) {
            --size;
        }
        hull[size++] = points[i];
    }
    // The upper chain may not pop the rightmost point, which ends the lower one. For a unit square
    // the lower chain holds 3 points, so popping starts at size 4; the walk back ends at size 5,
    // giving 4 corners.
    const size_t lower = size + 1;
    // Starts at the second-last point and needs a count of at least 1, or the subtraction wraps;
    // PlaceShape calls with 3 or more.
    for (size_t i = count - 1; i-- > 0;) {
        while (size >= lower && Cross(hull[size - 2], hull[size - 1], points[i]) <= 0.0f) {
            --size;
        }
        hull[size++] = points[i];
    }
    return size - 1;  // the last point is the first again
}

}  // namespace

PlacedShape2D PlaceShape(const ColliderShape2D& shape, Vector2 position) {
    PlacedShape2D placed;
    const Vector2 centre = position + shape.offset;
    switch (shape.kind) {
        case ColliderShape2D::Kind::Circle:
            placed.circle = true;
            placed.centre = centre;
            placed.radius = shape.radius;
            // A negative radius has to be refused here, since ShapeContains squares it and would
            // treat it as positive.
            placed.hittable = shape.radius > 0.0f;
            return placed;
        case ColliderShape2D::Kind::Box: {
            if (shape.size.x <= 0.0f || shape.size.y <= 0.0f) {
                return placed;
            }
            const Vector2 half{shape.size.x * 0.5f, shape.size.y * 0.5f};
            placed.corners[0] = {centre.x - half.x, centre.y - half.y};
            placed.corners[1] = {centre.x + half.x, centre.y - half.y};
            placed.corners[2] = {centre.x + half.x, centre.y + half.y};
            placed.corners[3] = {centre.x - half.x, centre.y + half.y};
            placed.cornerCount = 4;
            placed.hittable = true;
            return placed;
        }
        case ColliderShape2D::Kind::Polygon: {
            if (shape.points.size() < 3 || shape.points.size() > PlacedShape2D::kMaxCorners) {
                return placed;
            }
            std::array<Vector2, PlacedShape2D::kMaxCorners> distinct{};
            size_t count = 0;
            for (Vector2 point : shape.points) {
                const Vector2 corner = centre + point;
                // Each corner is compared only with those already kept, so order matters: for x of
                // 0, 0.002 and 0.004 on one line, the second merges into the first and the third
                // stays.
                const bool welded =
                    std::any_of(distinct.begin(), distinct.begin() + static_cast<std::ptrdiff_t>(count),
                                [&](Vector2 kept) { return Distance(kept, corner) <= kWeldDistance; });
                if (!welded) {
                    distinct[count++] = corner;
                }
            }
            float largest = 0.0f;
            for (size_t a = 0; a < count; ++a) {
                for (size_t b = a + 1; b < count; ++b) {
                    for (size_t c = b + 1; c < count; ++c) {
                        largest = std::max(largest, std::abs(Cross(distinct[a], distinct[b], distinct[c])));
                    }
                }
            }
            if (count < 3 || largest * 0.5f <= kMinimumPolygonArea) {
                return placed;
            }
            std::array<Vector2, PlacedShape2D::kMaxCorners * 2> hull{};
            placed.cornerCount = Hull(distinct, count, hull);
            std::copy(hull.begin(), hull.begin() + static_cast<std::ptrdiff_t>(placed.cornerCount),
                      placed.corners.begin());
            placed.hittable = placed.cornerCount >= 3;
            return placed;
        }
    }
    return placed;
}

bool ShapeContains(const PlacedShape2D& shape, Vector2 point) {
    if (!shape.hittable) {
        return false;
    }
    if (shape.circle) {
        const Vector2 offset = point - shape.centre;
        return offset.x * offset.x + offset.y * offset.y <= shape.radius * shape.radius;
    }
    // Being inside a convex ring means being left of, or on, every edge; a cross product of zero
    // passes, which includes the edges.
    for (size_t i = 0; i < shape.cornerCount; ++i) {
        const Vector2 from = shape.corners[i];
        const Vector2 to = shape.corners[(i + 1) % shape.cornerCount];
        if (Cross(from, to, point) < 0.0f) {
            return false;  // right of a counter-clockwise edge: outside
        }
    }
    return true;
}

}  // namespace platform
