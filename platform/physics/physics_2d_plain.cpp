// The 2D physics world for builds without Box2D (the browser's: Debian ships Box2D for the host only).
// The game asks the world only where a point lands, so static shapes tested one by one give the same
// answers; physics_2d.cpp is the desktop's, on Box2D. A scan costs one test per collider, and the frame's
// shared answers keep it to about one scan per tap.
#include <algorithm>
#include <array>
#include <vector>

#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/shape_contains.h"
#include "platform/physics/topmost_hit.h"
#include "platform/runtime.h"
#include "platform/text_format.h"

namespace platform {

namespace {

// The answers form a ring of this size: a fifth different point within one frame overwrites the
// oldest answer, so asking again at the first point searches anew.
constexpr size_t kSharedAnswers = 4;

Vector2 PositionOf(const Collider2D& collider) {
    const Vector3 position = collider.Object().Position();
    return {position.x, position.y};
}

}  // namespace

// Searches read the cached placed shapes, so Synchronise must bring them up to date before bodies
// or answers are consulted. The collider pointers are borrowed, which is why Forget has to run
// before a collider is freed.
struct Physics2D::Impl {
    struct Body {
        Collider2D* collider = nullptr;
        // The description that placed was made from, kept so that Synchronise can tell a changed
        // shape from an unchanged one.
        ColliderShape2D built;
        Vector2 position;
        PlacedShape2D placed;
    };

    struct Answer {
        bool valid = false;
        uint64_t frame = 0;
        Vector2 point;
        std::vector<PointHit2D> hits;
    };

    std::vector<Body> bodies;  // in creation order of their colliders
    // Refilled for each body at every query; as a member it keeps its point storage between uses.
    ColliderShape2D scratch;
    std::array<Answer, kSharedAnswers> answers;
    size_t nextAnswer = 0;
    uint64_t searches = 0;
    uint64_t sequence = 0;
    Runtime* runtime = nullptr;

    // Warns of a polygon nothing can hit when its shape is new, not each time its object moves.
    void Place(Body& body, bool newShape) {
        body.placed = PlaceShape(body.built, body.position);
        if (newShape && !body.placed.hittable && body.built.kind == ColliderShape2D::Kind::Polygon &&
            runtime != nullptr) {
            runtime->GetLog().Warning(FormatText(
                "{0} on \"{1}\": {2} points do not make a convex polygon of 3 to {3} corners with an area; "
                "nothing can hit it",
                body.collider->Type().TypeName(), body.collider->Object().Name(), body.built.points.size(),
                PlacedShape2D::kMaxCorners));
        }
    }

    // Tests against body.placed as it stands at the call, so code that replaces the placement
    // calls this once before and once after.
    void DropAnswersCoveredBy(const Body& body) {
        for (Answer& answer : answers) {
            if (answer.valid && ShapeContains(body.placed, answer.point)) {
                answer.valid = false;
            }
        }
    }

    void Synchronise() {
        for (Body& body : bodies) {
            const Vector2 position = PositionOf(*body.collider);
            body.collider->DescribeShape(scratch);
            const bool newShape = scratch != body.built;
            if (position != body.position || newShape) {
                // Both placements matter: a unit box moving from (0, 0) to (5, 0) spoils an answer
                // at (0, 0) here and one at (5, 0) after Place, while an answer at (9, 9)
                // survives.
                DropAnswersCoveredBy(body);
                body.position = position;
                if (newShape) {
                    // The swap hands the old description's storage back to scratch instead of
                    // copying the points.
                    std::swap(scratch, body.built);
                }
                Place(body, newShape);
                DropAnswersCoveredBy(body);
            }
        }
    }

    void Search(Vector2 point, std::vector<PointHit2D>& hits) {
        ++searches;
        hits.clear();
        for (const Body& body : bodies) {
            if (ShapeContains(body.placed, point)) {
                hits.push_back({body.collider});
            }
        }
    }
};

Physics2D::Physics2D() : impl_(std::make_unique<Impl>()) {}

Physics2D::~Physics2D() {
    // Colliders still joined point back to this world; clearing that keeps them from reaching a
    // world that is gone.
    for (Impl::Body& body : impl_->bodies) {
        body.collider->world_ = nullptr;
        body.collider->inWorld_ = false;
    }
}

Physics2D& Physics2D::Of(Runtime& runtime) {
    Physics2D& world = runtime.PerRun<Physics2D>();
    // Until this is set, Place cannot warn and every query counts as frame 0.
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
    Impl::Body body;
    body.collider = &collider;
    body.position = PositionOf(collider);
    collider.DescribeShape(body.built);
    // Keeps bodies ascending by sequence_, whatever order they join in: with 1, 2 and 5 present, 3
    // goes in before 5. Search passes this order on to its hits, where it settles ties in
    // TopmostBySpriteOrder.
    auto place = std::upper_bound(
        impl.bodies.begin(), impl.bodies.end(), collider.sequence_,
        [](uint64_t sequence, const Impl::Body& other) { return sequence < other.collider->sequence_; });
    Impl::Body& placed = *impl.bodies.insert(place, std::move(body));
    impl.Place(placed, true);
    collider.inWorld_ = true;
    impl.DropAnswersCoveredBy(placed);
}

// Leaves the shared answers alone, so they may still name this collider afterwards; when its
// memory is about to go, Forget is needed instead.
void Physics2D::Leave(Collider2D& collider) {
    if (!collider.inWorld_) {
        return;
    }
    Impl& impl = *impl_;
    auto found = std::find_if(impl.bodies.begin(), impl.bodies.end(),
                              [&](const Impl::Body& body) { return body.collider == &collider; });
    if (found != impl.bodies.end()) {
        impl.bodies.erase(found);
    }
    collider.inWorld_ = false;
}

void Physics2D::Reshaped(Collider2D&) {
    // Every query compares every collider's shape already.
}

void Physics2D::Forget(Collider2D& collider) {
    Leave(collider);
    // A collider may linger in an answer that its present shape no longer covers, so every answer
    // is dropped, not just those at points it covers now.
    for (Impl::Answer& answer : impl_->answers) {
        answer.valid = false;
    }
}

std::span<const PointHit2D> Physics2D::OverlapPointAll(Vector2 point) {
    Impl& impl = *impl_;
    // Must come before the lookup, because it invalidates the answers that a moved or reshaped
    // collider has made wrong.
    impl.Synchronise();
    const uint64_t frame = impl.runtime != nullptr ? impl.runtime->GetTime().FrameCount() : 0;
    for (const Impl::Answer& answer : impl.answers) {
        if (answer.valid && answer.frame == frame && answer.point == point) {
            return answer.hits;
        }
    }
    // The returned span views this slot's vector, so reusing the slot overwrites what an earlier
    // caller was given.
    Impl::Answer& answer = impl.answers[impl.nextAnswer];
    impl.nextAnswer = (impl.nextAnswer + 1) % kSharedAnswers;
    impl.Search(point, answer.hits);
    answer.valid = true;
    answer.frame = frame;
    answer.point = point;
    return answer.hits;
}

Collider2D* Physics2D::TopmostAt(Vector2 point) {
    return TopmostBySpriteOrder(OverlapPointAll(point));
}

uint64_t Physics2D::SearchCount() const {
    return impl_->searches;
}

size_t Physics2D::ColliderCount() const {
    return impl_->bodies.size();
}

}  // namespace platform
