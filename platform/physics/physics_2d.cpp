#include "platform/physics/physics_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/physics/collider_2d.h"
#include "platform/runtime.h"
#include "platform/text_format.h"

namespace platform {

namespace {

// Box2D merges polygon corners closer than this and refuses (by assertion) a polygon it cannot close, so
// the points are checked against the same limits first.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
// Smallest area a polygon must enclose; well above the area Box2D itself requires.
constexpr float kMinimumPolygonArea = 1e-5f;
// Distinct points asked about in one frame whose answers are kept; a frame rarely asks about more than one.
constexpr size_t kSharedAnswers = 4;

b2Vec2 ToBox2D(Vector2 v) {
    return {v.x, v.y};
}

Vector2 PositionOf(const Collider2D& collider) {
    const Vector3 position = collider.Object().Position();
    return {position.x, position.y};
}

float TwiceTriangleArea(Vector2 a, Vector2 b, Vector2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Whether Box2D can build a convex polygon from these points: 3 to 8 distinct corners enclosing an area.
bool PolygonIsBuildable(const std::vector<b2Vec2>& corners) {
    if (corners.size() < 3 || corners.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
        return false;
    }
    std::array<Vector2, b2_maxPolygonVertices> distinct{};
    size_t count = 0;
    for (const b2Vec2& corner : corners) {
        const Vector2 point{corner.x, corner.y};
        const bool merged =
            std::any_of(distinct.begin(), distinct.begin() + static_cast<std::ptrdiff_t>(count),
                        [&](Vector2 kept) { return Distance(kept, point) <= kWeldDistance; });
        if (!merged) {
            distinct[count++] = point;
        }
    }
    float largest = 0.0f;
    for (size_t a = 0; a < count; ++a) {
        for (size_t b = a + 1; b < count; ++b) {
            for (size_t c = b + 1; c < count; ++c) {
                largest = std::max(largest, TwiceTriangleArea(distinct[a], distinct[b], distinct[c]));
            }
        }
    }
    return count >= 3 && largest * 0.5f > kMinimumPolygonArea;
}

}  // namespace

struct Physics2D::Impl {
    struct Body {
        Collider2D* collider = nullptr;
        b2Body* body = nullptr;
        b2Fixture* fixture = nullptr;  // null: the shape cannot be hit
        ColliderShape2D built;
        Vector2 position;
    };

    struct Answer {
        bool valid = false;
        uint64_t frame = 0;
        Vector2 point;
        std::vector<PointHit2D> hits;
    };

    class Collector final : public b2QueryCallback {
    public:
        Collector(b2Vec2 point, std::vector<PointHit2D>& hits) : point_(point), hits_(hits) {}
        bool ReportFixture(b2Fixture* fixture) override {
            if (fixture->TestPoint(point_)) {
                hits_.push_back({reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer)});
            }
            return true;
        }

    private:
        b2Vec2 point_;
        std::vector<PointHit2D>& hits_;
    };

    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<Body> bodies;  // in creation order of their colliders
    ColliderShape2D scratch;
    std::vector<b2Vec2> corners;
    std::array<Answer, kSharedAnswers> answers;
    size_t nextAnswer = 0;
    uint64_t searches = 0;
    uint64_t sequence = 0;
    Runtime* runtime = nullptr;

    std::vector<Body>::iterator Find(const Collider2D& collider) {
        return std::find_if(bodies.begin(), bodies.end(),
                            [&](const Body& body) { return body.collider == &collider; });
    }

    void BuildFixture(Body& body) {
        if (body.fixture != nullptr) {
            body.body->DestroyFixture(body.fixture);
            body.fixture = nullptr;
        }
        const ColliderShape2D& shape = body.built;
        b2FixtureDef definition;
        definition.userData.pointer = reinterpret_cast<uintptr_t>(body.collider);
        b2PolygonShape polygon;
        b2CircleShape circle;
        switch (shape.kind) {
            case ColliderShape2D::Kind::Box:
                if (shape.size.x <= 0.0f || shape.size.y <= 0.0f) {
                    return;
                }
                polygon.SetAsBox(shape.size.x * 0.5f, shape.size.y * 0.5f, ToBox2D(shape.offset), 0.0f);
                definition.shape = &polygon;
                break;
            case ColliderShape2D::Kind::Circle:
                if (shape.radius <= 0.0f) {
                    return;
                }
                circle.m_p = ToBox2D(shape.offset);
                circle.m_radius = shape.radius;
                definition.shape = &circle;
                break;
            case ColliderShape2D::Kind::Polygon:
                corners.clear();
                for (Vector2 point : shape.points) {
                    corners.push_back(ToBox2D(point + shape.offset));
                }
                if (!PolygonIsBuildable(corners)) {
                    WarnUnbuildablePolygon(*body.collider, shape.points.size());
                    return;
                }
                polygon.Set(corners.data(), static_cast<int32>(corners.size()));
                definition.shape = &polygon;
                break;
        }
        body.fixture = body.body->CreateFixture(&definition);
    }

    void WarnUnbuildablePolygon(const Collider2D& collider, size_t pointCount) {
        if (runtime != nullptr) {
            runtime->GetLog().Warning(FormatText(
                "{0} on \"{1}\": {2} points do not make a convex polygon of 3 to {3} corners with an area; "
                "nothing can hit it",
                collider.Type().TypeName(), collider.Object().Name(), pointCount, b2_maxPolygonVertices));
        }
    }

    // Drops the shared answers at the points this body's shape covers. Called before and after a change,
    // so an answer goes stale only when the collider left or reached its point; a collider moving
    // elsewhere keeps the answers of a tap that it never touched.
    void DropAnswersCoveredBy(const Body& body) {
        if (body.fixture == nullptr) {
            return;
        }
        for (Answer& answer : answers) {
            if (answer.valid && body.fixture->TestPoint(ToBox2D(answer.point))) {
                answer.valid = false;
            }
        }
    }

    // Brings every body in line with its object's position and its collider's settings.
    void Synchronise() {
        for (Body& body : bodies) {
            const Vector2 position = PositionOf(*body.collider);
            if (position != body.position) {
                DropAnswersCoveredBy(body);
                body.position = position;
                body.body->SetTransform(ToBox2D(position), 0.0f);
                DropAnswersCoveredBy(body);
            }
            body.collider->DescribeShape(scratch);
            if (scratch != body.built) {
                DropAnswersCoveredBy(body);
                std::swap(scratch, body.built);
                BuildFixture(body);
                DropAnswersCoveredBy(body);
            }
        }
    }

    void Search(Vector2 point, std::vector<PointHit2D>& hits) {
        ++searches;
        hits.clear();
        const b2Vec2 at = ToBox2D(point);
        Collector collector(at, hits);
        b2AABB box;
        box.lowerBound = at;
        box.upperBound = at;
        world.QueryAABB(&collector, box);
        // The tree's own order depends on its history; creation order is one a scene author can reason about.
        std::sort(hits.begin(), hits.end(), [](const PointHit2D& left, const PointHit2D& right) {
            return left.collider->sequence_ < right.collider->sequence_;
        });
    }
};

Physics2D::Physics2D() : impl_(std::make_unique<Impl>()) {}

Physics2D::~Physics2D() {
    // Colliders outliving the world (never the case in a run, whose objects go first) must not call back.
    for (Impl::Body& body : impl_->bodies) {
        body.collider->world_ = nullptr;
        body.collider->inWorld_ = false;
    }
}

Physics2D& Physics2D::Of(Runtime& runtime) {
    Physics2D& world = runtime.PerRun<Physics2D>();
    world.impl_->runtime = &runtime;
    return world;
}

uint64_t Physics2D::NextSequence() {
    return ++impl_->sequence;
}

void Physics2D::Join(Collider2D& collider) {
    if (collider.inWorld_) {
        return;
    }
    Impl& impl = *impl_;
    b2BodyDef definition;
    definition.type = b2_staticBody;
    Impl::Body body;
    body.collider = &collider;
    body.position = PositionOf(collider);
    definition.position = ToBox2D(body.position);
    body.body = impl.world.CreateBody(&definition);
    collider.DescribeShape(body.built);
    auto place = std::upper_bound(
        impl.bodies.begin(), impl.bodies.end(), collider.sequence_,
        [](uint64_t sequence, const Impl::Body& other) { return sequence < other.collider->sequence_; });
    Impl::Body& placed = *impl.bodies.insert(place, std::move(body));
    impl.BuildFixture(placed);
    collider.inWorld_ = true;
    impl.DropAnswersCoveredBy(placed);
}

void Physics2D::Leave(Collider2D& collider) {
    if (!collider.inWorld_) {
        return;
    }
    Impl& impl = *impl_;
    auto found = impl.Find(collider);
    if (found != impl.bodies.end()) {
        impl.world.DestroyBody(found->body);
        impl.bodies.erase(found);
    }
    collider.inWorld_ = false;
}

void Physics2D::Forget(Collider2D& collider) {
    Leave(collider);
    // Storage is kept, so a list handed out earlier never points into freed memory.
    for (Impl::Answer& answer : impl_->answers) {
        answer.valid = false;
    }
}

std::span<const PointHit2D> Physics2D::OverlapPointAll(Vector2 point) {
    Impl& impl = *impl_;
    impl.Synchronise();
    const uint64_t frame = impl.runtime != nullptr ? impl.runtime->GetTime().FrameCount() : 0;
    for (const Impl::Answer& answer : impl.answers) {
        if (answer.valid && answer.frame == frame && answer.point == point) {
            return answer.hits;
        }
    }
    Impl::Answer& answer = impl.answers[impl.nextAnswer];
    impl.nextAnswer = (impl.nextAnswer + 1) % kSharedAnswers;
    impl.Search(point, answer.hits);
    answer.valid = true;
    answer.frame = frame;
    answer.point = point;
    return answer.hits;
}

uint64_t Physics2D::SearchCount() const {
    return impl_->searches;
}

size_t Physics2D::ColliderCount() const {
    return impl_->bodies.size();
}

}  // namespace platform
