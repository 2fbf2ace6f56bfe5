// The plain point tests answer the browser build's point queries; here they are held to Box2D's answers
// for the same shapes, so both builds find the same colliders under a tap.
#include "platform/physics/shape_contains.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace platform {
namespace {

// Box2D's answer, built as the desktop's physics world builds its static bodies.
struct Box2DShape {
    // The world owns the body and the fixture, so the fixture pointer is valid for as long as this
    // struct lives. The world is never stepped; it serves only to answer point tests.
    b2World world{b2Vec2(0.0f, 0.0f)};
    b2Fixture* fixture = nullptr;

    Box2DShape(const ColliderShape2D& shape, Vector2 position) {
        b2BodyDef definition;
        definition.position = {position.x, position.y};
        b2Body* body = world.CreateBody(&definition);
        b2FixtureDef fixtureDefinition;
        b2PolygonShape polygon;
        b2CircleShape circle;
        if (shape.kind == ColliderShape2D::Kind::Box) {
            // SetAsBox takes half extents, so a 2 x 1 box is passed as 1 and 0.5. The offset goes
            // in as the box's centre relative to the body.
            polygon.SetAsBox(shape.size.x * 0.5f, shape.size.y * 0.5f, {shape.offset.x, shape.offset.y},
                             0.0f);
            fixtureDefinition.shape = &polygon;
        } else if (shape.kind == ColliderShape2D::Kind::Circle) {
            circle.m_p = {shape.offset.x, shape.offset.y};
            circle.m_radius = shape.radius;
            fixtureDefinition.shape = &circle;
        } else {
            // A Box2D polygon has no offset of its own, so it is added to each corner. Set then
            // builds the convex hull, which is why the corners may come in either direction or
            // include inner points.
            std::vector<b2Vec2> corners;
            for (Vector2 point : shape.points) {
                corners.push_back({point.x + shape.offset.x, point.y + shape.offset.y});
            }
            polygon.Set(corners.data(), static_cast<int32>(corners.size()));
            fixtureDefinition.shape = &polygon;
        }
        // CreateFixture clones the shape, so the local polygon and circle may go out of scope when
        // the constructor ends.
        fixture = body->CreateFixture(&fixtureDefinition);
    }
    bool Contains(Vector2 point) const { return fixture->TestPoint({point.x, point.y}); }
};

// Distance from the point to the nearest edge of a hull, or to a circle's rim: answers this close to the
// boundary depend on rounding, so the comparison leaves them out.
float BoundaryDistance(const PlacedShape2D& shape, Vector2 point) {
    if (shape.circle) {
        return std::abs(Distance(point, shape.centre) - shape.radius);
    }
    float nearest = 1e9f;
    for (size_t i = 0; i < shape.cornerCount; ++i) {
        const Vector2 a = shape.corners[i];
        // The index wraps round, so the last corner is joined to the first and the closing edge is
        // measured too.
        const Vector2 b = shape.corners[(i + 1) % shape.cornerCount];
        const Vector2 edge = b - a;
        const float length = Distance(a, b);
        // The cross product divided by the edge's length is the distance to the line through that
        // edge. For an edge from (0, 0) to (2, 0) and the point (1, 0.5) it is |2 * 0.5 - 0 * 1| /
        // 2 = 0.5. Because the line runs on past the corners, a few outside points far from the
        // edge itself are skipped as well. Neighbouring corners must differ, or the length is
        // zero.
        nearest = std::min(nearest, std::abs(edge.x * (point.y - a.y) - edge.y * (point.x - a.x)) / length);
    }
    return nearest;
}

ColliderShape2D Polygon(std::vector<Vector2> points, Vector2 offset = {}) {
    ColliderShape2D shape;
    shape.kind = ColliderShape2D::Kind::Polygon;
    shape.points = std::move(points);
    shape.offset = offset;
    return shape;
}

TEST(ShapeContainsTest, AgreesWithBox2DOnBoxesCirclesAndPolygonsGivenInAnyOrder) {
    // The kind is left alone here and in the other box cases, so these tests rely on a new shape
    // being a box by default.
    ColliderShape2D box;
    box.size = {2.0f, 1.0f};
    box.offset = {0.5f, -0.25f};
    ColliderShape2D circle;
    circle.kind = ColliderShape2D::Kind::Circle;
    circle.radius = 0.75f;
    circle.offset = {-0.5f, 0.5f};
    const std::vector<ColliderShape2D> shapes = {
        box,
        circle,
        Polygon({{0, 0}, {1, 0}, {0, 1}}),
        Polygon({{0, 1}, {1, 0}, {0, 0}}),                               // clockwise
        Polygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, 0}, {0, -1}}),  // an inner and an edge point
        Polygon({{0, 0}, {2, 0}, {2, 0.001f}, {1, 1}, {0, 0.0005f}}, {3.0f, -2.0f}),
    };
    // The fixed seed repeats the same positions and samples on every run with the same standard
    // library, so a failure can be reproduced.
    std::mt19937 random(17);
    std::uniform_real_distribution<float> coordinate(-4.0f, 4.0f);
    for (size_t index = 0; index < shapes.size(); ++index) {
        const Vector2 position{coordinate(random), coordinate(random)};
        const PlacedShape2D placed = PlaceShape(shapes[index], position);
        // A shape that was not hittable would have no usable outline to measure or compare, so the
        // test stops here instead of sampling it.
        ASSERT_TRUE(placed.hittable) << "shape " << index;
        const Box2DShape reference(shapes[index], position);
        int inside = 0;
        for (int sample = 0; sample < 4000; ++sample) {
            // Samples fall within 2 units of the offset position on each axis, close enough that
            // every shape gets points both inside and outside.
            const Vector2 point = position + shapes[index].offset +
                                  Vector2{coordinate(random) * 0.5f, coordinate(random) * 0.5f};
            if (BoundaryDistance(placed, point) < 1e-4f) {
                continue;
            }
            const bool contains = ShapeContains(placed, point);
            inside += contains ? 1 : 0;
            ASSERT_EQ(contains, reference.Contains(point))
                << "shape " << index << " at (" << point.x << ", " << point.y << ")";
        }
        // If all samples lay outside, two tests that always said no would agree perfectly.
        // Requiring more than 20 hits makes the agreement mean something.
        EXPECT_GT(inside, 20) << "shape " << index << " is hit somewhere";
    }
}

TEST(ShapeContainsTest, EdgesAndCornersCount) {
    ColliderShape2D box;
    box.size = {2.0f, 2.0f};
    // Centred at (1, 1), the box spans 0 to 2 on both axes. The checks take a corner, a point on
    // the right edge and one 0.001 beyond it.
    const PlacedShape2D placed = PlaceShape(box, {1.0f, 1.0f});
    EXPECT_TRUE(ShapeContains(placed, {0.0f, 0.0f}));
    EXPECT_TRUE(ShapeContains(placed, {2.0f, 1.0f}));
    EXPECT_FALSE(ShapeContains(placed, {2.001f, 1.0f}));
    ColliderShape2D circle;
    circle.kind = ColliderShape2D::Kind::Circle;
    circle.radius = 1.0f;
    EXPECT_TRUE(ShapeContains(PlaceShape(circle, {}), {0.0f, 1.0f}));
}

TEST(ShapeContainsTest, ShapesBox2DRefusesAreNeverHit) {
    ColliderShape2D flatBox;
    flatBox.size = {0.0f, 1.0f};
    ColliderShape2D noCircle;
    // The radius is not set, so this also checks that a circle left at its default radius cannot
    // be hit.
    noCircle.kind = ColliderShape2D::Kind::Circle;
    const std::vector<ColliderShape2D> refused = {
        flatBox,
        noCircle,
        Polygon({{0, 0}, {1, 0}}),
        Polygon({{0, 0}, {1, 0}, {2, 0}}),            // no area
        Polygon({{0, 0}, {0.001f, 0}, {0, 0.001f}}),  // corners welded into one
        Polygon({{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {0, 3}, {-1, 2}, {-1, 1}, {-0.5f, 0.2f}}),  // 9
    };
    for (const ColliderShape2D& shape : refused) {
        const PlacedShape2D placed = PlaceShape(shape, {});
        EXPECT_FALSE(placed.hittable);
        // The origin is the flat box's centre, the circle's centre and a corner of each polygon,
        // so any shape wrongly accepted would be likely to show here. Asking about an unhittable
        // shape is allowed and must answer no.
        EXPECT_FALSE(ShapeContains(placed, {0.0f, 0.0f}));
    }
}

}  // namespace
}  // namespace platform
