/*
 * Ties a collider's life to the physics world: creation finds the run's world and takes a sequence
 * number, activation and deactivation join and leave, and destruction has the world drop its
 * pointers. The world is null until OnCreate, hence the checks.
 */
#include "platform/physics/collider_2d.h"

#include "platform/objects/draw_rank.h"
#include "platform/objects/game_object.h"
#include "platform/physics/physics_2d.h"
#include "platform/runtime/runtime.h"

namespace platform {

Collider2D::~Collider2D() {
    if (world_ != nullptr) {
        world_->Forget(*this);
    }
}

Collider2D* Collider2D::FirstOn(const GameObject& object) {
    return object.GetComponent<Collider2D>();
}

const DrawRanked* Collider2D::Renderer() const {
    // With a count of 0 the stamp is 1, not the initial 0, so the first call still searches.
    const uint64_t stamp = GetRuntime().Changes().drawOrder + 1;
    if (renderer_ == nullptr && rendererLookedUpAt_ != stamp) {
        const GameObject& object = Object();
        for (size_t index = 0; index < object.ComponentCount() && renderer_ == nullptr; ++index) {
            renderer_ = dynamic_cast<const DrawRanked*>(&object.GetComponentAt(index));
        }
        rendererLookedUpAt_ = stamp;
    }
    return renderer_;
}

void Collider2D::ShapeChanged() {
    // Outside the world nothing is queued, as Join describes the shape afresh.
    if (world_ != nullptr && inWorld_) {
        world_->Reshaped(*this);
    }
}

void Collider2D::OnCreate() {
    world_ = &Physics2D::Of(GetRuntime());
    sequence_ = world_->NextSequence();
}

void Collider2D::OnActivate() {
    if (world_ != nullptr) {
        world_->Join(*this);
    }
}

void Collider2D::OnDeactivate() {
    if (world_ != nullptr) {
        world_->Leave(*this);
    }
}

}  // namespace platform
