#include "platform/physics/collider_2d.h"

#include "platform/game_object.h"
#include "platform/physics/physics_2d.h"

namespace platform {

Collider2D::~Collider2D() {
    if (world_ != nullptr) {
        world_->Forget(*this);
    }
}

Collider2D* Collider2D::FirstOn(const GameObject& object) {
    return object.GetComponent<Collider2D>();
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
