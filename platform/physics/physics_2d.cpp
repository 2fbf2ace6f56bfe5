#include "platform/physics/physics_2d.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/objects/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/topmost_hit.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"

namespace platform {

namespace {

// Box2D merges polygon corners closer than this and refuses (by assertion) a polygon it cannot close, so
// the points are checked against the same limits first.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
// Smallest area a polygon must enclose; well above the area Box2D itself requires.
constexpr float kMinimumPolygonArea = 1e-5f;
// Distinct points asked about in one frame whose answers are kept; a frame rarely asks about more than one.
constexpr size_t kSharedAnswers = 4;
constexpr size_t kNotReshaped = Collider2D::kNotReshaped;

b2Vec2 ToBox2D(Vector2 v) {
    return {v.x, v.y};
}

Affine2D WorldOf(const Collider2D& collider) {
    return collider.Object().WorldTransform();
}

bool SameLinear(const Affine2D& left, const Affine2D& right) {
    if (left.linearIsIdentity || right.linearIsIdentity) {
        return left.linearIsIdentity == right.linearIsIdentity;
    }
    return left.a == right.a && left.b == right.b && left.c == right.c && left.d == right.d;
}

// An ellipse (a circle on a stretched or sheared object) drawn as the most corners a polygon may have.
constexpr int kEllipseCorners = b2_maxPolygonVertices;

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
    // A collider in the world: its built shape and where it stands. Colliders are static, so a bare
    // broad-phase tree is all the world needs: no bodies, no contact search, no buffer of moves that only a
    // simulation step would drain.
    struct Body {
        Collider2D* collider = nullptr;
        int32 proxy = b2_nullNode;  // b2_nullNode: the shape cannot be hit
        bool isCircle = false;
        b2PolygonShape polygon;
        b2CircleShape circle;
        b2Transform transform;
        ColliderShape2D built;
        Affine2D
            world;  // the object's, as the shape was last placed; its linear part is baked into the shape

        const b2Shape& Shape() const {
            return isCircle ? static_cast<const b2Shape&>(circle) : static_cast<const b2Shape&>(polygon);
        }
        bool Covers(b2Vec2 point) const {
            return proxy != b2_nullNode && Shape().TestPoint(transform, point);
        }
    };

    struct Answer {
        bool valid = false;
        uint64_t frame = 0;
        Vector2 point;
        std::vector<PointHit2D> hits;
        // The topmost of `hits`, worked out once and shared until the answer or any drawing order changes.
        bool topmostKnown = false;
        uint64_t topmostRanking = 0;
        Collider2D* topmost = nullptr;
    };

    class Collector {
    public:
        Collector(const Impl& impl, b2Vec2 point, std::vector<PointHit2D>& hits)
            : impl_(impl), point_(point), hits_(hits) {}
        bool QueryCallback(int32 proxy) {
            const auto* collider = static_cast<const Collider2D*>(impl_.tree.GetUserData(proxy));
            const Body& body = impl_.bodies[collider->bodyIndex_];
            if (body.Covers(point_)) {
                hits_.push_back({body.collider});
            }
            return true;
        }

    private:
        const Impl& impl_;
        b2Vec2 point_;
        std::vector<PointHit2D>& hits_;
    };

    b2DynamicTree tree;
    // In no particular order: a collider knows its place (bodyIndex_), so leaving is a swap with the last.
    std::vector<Body> bodies;
    // Colliders whose settings changed since the last query; their shapes are compared and rebuilt then.
    std::vector<Collider2D*> reshaped;
    ColliderShape2D scratch;
    std::vector<b2Vec2> corners;
    std::array<Answer, kSharedAnswers> answers;
    size_t nextAnswer = 0;
    uint64_t searches = 0;
    uint64_t sequence = 0;
    uint64_t movesSeen = 0;  // runtime->Changes().moves when positions were last compared
    Runtime* runtime = nullptr;

    Body& BodyOf(const Collider2D& collider) { return bodies[collider.bodyIndex_]; }

    void RemoveProxy(Body& body) {
        if (body.proxy != b2_nullNode) {
            tree.DestroyProxy(body.proxy);
            body.proxy = b2_nullNode;
        }
    }

    b2AABB Bounds(const Body& body) const {
        b2AABB bounds;
        body.Shape().ComputeAABB(&bounds, body.transform, 0);
        return bounds;
    }

    // The shape turned and stretched by the object's world map, as corners around the object's position.
    void BuildTransformedShape(Body& body) {
        const ColliderShape2D& shape = body.built;
        const Affine2D& world = body.world;
        corners.clear();
        switch (shape.kind) {
            case ColliderShape2D::Kind::Box: {
                if (shape.size.x <= 0.0f || shape.size.y <= 0.0f) {
                    return;
                }
                const Vector2 half = shape.size * 0.5f;
                for (Vector2 corner : {Vector2{-half.x, -half.y}, Vector2{half.x, -half.y},
                                       Vector2{half.x, half.y}, Vector2{-half.x, half.y}}) {
                    corners.push_back(ToBox2D(world.Linear(corner + shape.offset)));
                }
                break;
            }
            case ColliderShape2D::Kind::Circle: {
                if (shape.radius <= 0.0f) {
                    return;
                }
                const Vector2 x = world.Linear({1.0f, 0.0f});
                const Vector2 y = world.Linear({0.0f, 1.0f});
                const bool round = std::abs(Magnitude(x) - Magnitude(y)) <= 1e-6f * Magnitude(x) &&
                                   std::abs(x.x * y.x + x.y * y.y) <= 1e-6f * Magnitude(x) * Magnitude(y);
                if (round) {
                    body.isCircle = true;
                    body.circle.m_p = ToBox2D(world.Linear(shape.offset));
                    body.circle.m_radius = shape.radius * Magnitude(x);
                    if (!(body.circle.m_radius > 0.0f)) {
                        return;
                    }
                    body.proxy = tree.CreateProxy(Bounds(body), body.collider);
                    return;
                }
                for (int corner = 0; corner < kEllipseCorners; ++corner) {
                    const float angle = 2.0f * b2_pi * static_cast<float>(corner) / kEllipseCorners;
                    const Vector2 rim{shape.radius * std::cos(angle), shape.radius * std::sin(angle)};
                    corners.push_back(ToBox2D(world.Linear(rim + shape.offset)));
                }
                break;
            }
            case ColliderShape2D::Kind::Polygon:
                if (shape.points.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
                    WarnUnbuildablePolygon(*body.collider, shape.points.size());
                    return;
                }
                for (Vector2 point : shape.points) {
                    corners.push_back(ToBox2D(world.Linear(point + shape.offset)));
                }
                break;
        }
        // A zero scale flattens the shape: then nothing can hit it, and that is no author's mistake to warn
        // of.
        if (!PolygonIsBuildable(corners)) {
            if (shape.kind == ColliderShape2D::Kind::Polygon && std::abs(world.Determinant()) > 1e-12f) {
                WarnUnbuildablePolygon(*body.collider, shape.points.size());
            }
            return;
        }
        body.isCircle = false;
        body.polygon.Set(corners.data(), static_cast<int32>(corners.size()));
        body.proxy = tree.CreateProxy(Bounds(body), body.collider);
    }

    void BuildShape(Body& body) {
        RemoveProxy(body);
        if (!body.world.linearIsIdentity) {
            BuildTransformedShape(body);
            return;
        }
        const ColliderShape2D& shape = body.built;
        switch (shape.kind) {
            case ColliderShape2D::Kind::Box:
                if (shape.size.x <= 0.0f || shape.size.y <= 0.0f) {
                    return;
                }
                body.isCircle = false;
                body.polygon.SetAsBox(shape.size.x * 0.5f, shape.size.y * 0.5f, ToBox2D(shape.offset), 0.0f);
                break;
            case ColliderShape2D::Kind::Circle:
                if (shape.radius <= 0.0f) {
                    return;
                }
                body.isCircle = true;
                body.circle.m_p = ToBox2D(shape.offset);
                body.circle.m_radius = shape.radius;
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
                body.isCircle = false;
                body.polygon.Set(corners.data(), static_cast<int32>(corners.size()));
                break;
        }
        body.proxy = tree.CreateProxy(Bounds(body), body.collider);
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
        if (body.proxy == b2_nullNode) {
            return;
        }
        for (Answer& answer : answers) {
            if (answer.valid && body.Covers(ToBox2D(answer.point))) {
                answer.valid = false;
            }
        }
    }

    void MoveTo(Body& body, const Affine2D& world) {
        DropAnswersCoveredBy(body);
        const b2Vec2 from = body.transform.p;
        const bool turned = !SameLinear(body.world, world);
        body.world = world;
        body.transform.Set(ToBox2D(world.Translation()), 0.0f);
        if (turned) {
            BuildShape(body);  // the object turned or stretched: the shape is made again around it
        } else if (body.proxy != b2_nullNode) {
            tree.MoveProxy(body.proxy, Bounds(body), body.transform.p - from);
        }
        DropAnswersCoveredBy(body);
    }

    // Brings the bodies in line with their objects' positions and their colliders' settings. Positions are
    // compared only when some object moved since the last look, and shapes only of colliders whose
    // settings were touched, so queries between changes cost no walk over the world.
    void Synchronise() {
        const uint64_t moves = runtime->Changes().moves;
        if (moves != movesSeen) {
            movesSeen = moves;
            for (Body& body : bodies) {
                const Affine2D world = WorldOf(*body.collider);
                if (world.Translation() != body.world.Translation() || !SameLinear(world, body.world)) {
                    MoveTo(body, world);
                }
            }
        }
        if (reshaped.empty()) {
            return;
        }
        // In creation order, as a polygon that cannot be built warns. A collider freed while waiting left a
        // gap.
        std::erase(reshaped, nullptr);
        std::sort(reshaped.begin(), reshaped.end(), [](const Collider2D* left, const Collider2D* right) {
            return left->sequence_ < right->sequence_;
        });
        for (Collider2D* collider : reshaped) {
            collider->reshapedIndex_ = kNotReshaped;
            if (!collider->inWorld_) {
                continue;
            }
            Body& body = BodyOf(*collider);
            collider->DescribeShape(scratch);
            if (scratch != body.built) {
                DropAnswersCoveredBy(body);
                std::swap(scratch, body.built);
                BuildShape(body);
                DropAnswersCoveredBy(body);
            }
        }
        reshaped.clear();
    }

    void Search(Vector2 point, std::vector<PointHit2D>& hits) {
        ++searches;
        hits.clear();
        const b2Vec2 at = ToBox2D(point);
        Collector collector(*this, at, hits);
        b2AABB box;
        box.lowerBound = at;
        box.upperBound = at;
        tree.Query(&collector, box);
        // The tree's own order depends on its history; creation order is one a scene author can reason about.
        std::sort(hits.begin(), hits.end(), [](const PointHit2D& left, const PointHit2D& right) {
            return left.collider->sequence_ < right.collider->sequence_;
        });
    }

    Answer& AnswerAt(Vector2 point) {
        Synchronise();
        const uint64_t frame = runtime != nullptr ? runtime->GetTime().FrameCount() : 0;
        for (Answer& answer : answers) {
            if (answer.valid && answer.frame == frame && answer.point == point) {
                return answer;
            }
        }
        Answer& answer = answers[nextAnswer];
        nextAnswer = (nextAnswer + 1) % kSharedAnswers;
        Search(point, answer.hits);
        answer.valid = true;
        answer.frame = frame;
        answer.point = point;
        answer.topmostKnown = false;
        return answer;
    }
};

Physics2D::Physics2D() : impl_(std::make_unique<Impl>()) {}

Physics2D::~Physics2D() {
    // Colliders outliving the world (never the case in a run, whose objects go first) must not call back.
    for (Impl::Body& body : impl_->bodies) {
        body.collider->world_ = nullptr;
        body.collider->inWorld_ = false;
    }
    for (Collider2D* collider : impl_->reshaped) {
        if (collider != nullptr) {
            collider->world_ = nullptr;
            collider->reshapedIndex_ = kNotReshaped;
        }
    }
}

Physics2D& Physics2D::Of(Runtime& runtime) {
    Physics2D& world = runtime.PerRun<Physics2D>();
    if (world.impl_->runtime == nullptr) {
        PointerDispatcher::Of(runtime).SetScene(&world);
    }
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
    collider.bodyIndex_ = impl.bodies.size();
    Impl::Body& body = impl.bodies.emplace_back();
    body.collider = &collider;
    body.world = WorldOf(collider);
    body.transform.Set(ToBox2D(body.world.Translation()), 0.0f);
    collider.DescribeShape(body.built);
    impl.BuildShape(body);
    collider.inWorld_ = true;
    impl.DropAnswersCoveredBy(body);
}

void Physics2D::Leave(Collider2D& collider) {
    if (!collider.inWorld_) {
        return;
    }
    Impl& impl = *impl_;
    const size_t index = collider.bodyIndex_;
    impl.RemoveProxy(impl.bodies[index]);
    if (index + 1 != impl.bodies.size()) {
        Impl::Body& moved = impl.bodies[index];
        moved = std::move(impl.bodies.back());
        moved.collider->bodyIndex_ = index;
    }
    impl.bodies.pop_back();
    collider.inWorld_ = false;
}

void Physics2D::Reshaped(Collider2D& collider) {
    if (collider.reshapedIndex_ == kNotReshaped) {
        collider.reshapedIndex_ = impl_->reshaped.size();
        impl_->reshaped.push_back(&collider);
    }
}

void Physics2D::Forget(Collider2D& collider) {
    Leave(collider);
    if (collider.reshapedIndex_ != kNotReshaped) {
        impl_->reshaped[collider.reshapedIndex_] = nullptr;
        collider.reshapedIndex_ = kNotReshaped;
    }
    // Storage is kept, so a list handed out earlier never points into freed memory.
    for (Impl::Answer& answer : impl_->answers) {
        answer.valid = false;
    }
}

std::span<const PointHit2D> Physics2D::OverlapPointAll(Vector2 point) {
    return impl_->AnswerAt(point).hits;
}

Collider2D* Physics2D::TopmostAt(Vector2 point) {
    Impl::Answer& answer = impl_->AnswerAt(point);
    const uint64_t ranking = impl_->runtime->Changes().drawOrder;
    if (!answer.topmostKnown || answer.topmostRanking != ranking) {
        answer.topmost = TopmostBySpriteOrder(answer.hits);
        answer.topmostRanking = ranking;
        answer.topmostKnown = true;
    }
    return answer.topmost;
}

GameObject* Physics2D::PressedAt(Vector2 worldPoint) {
    Collider2D* top = TopmostAt(worldPoint);
    return top != nullptr && top->IsActiveAndEnabled() ? &top->Object() : nullptr;
}

uint64_t Physics2D::SearchCount() const {
    return impl_->searches;
}

size_t Physics2D::ColliderCount() const {
    return impl_->bodies.size();
}

}  // namespace platform
