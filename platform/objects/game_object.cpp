/*
 * Implements a node in a tree of scene objects: local placement, world placement worked out on
 * demand by walking up the parents, child lookup and ordering, and attached components. No world
 * value is stored, so moving a parent shows in its descendants at the next read. Placement setters
 * advance the scene graph's moves counter, while changes to activity or parent go through the
 * lifecycle's RefreshTree, which can run script hooks before the call returns.
 */
#include "platform/objects/game_object.h"

#include <algorithm>

#include "platform/runtime/runtime.h"

namespace platform {

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    runtime_->lifecycle_.RefreshTree(*this);
}

// Carries the point up one parent at a time. A local (1, 0) under an unscaled parent at (10, 0)
// turned 90 degrees becomes (0, 1), then (10, 1). Depth is only summed.
Vector3 GameObject::Position() const {
    Vector3 position = localPosition_;
    for (const GameObject* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        // Without scale or rotation this is the plain sum it always was, added in the same order.
        const Vector2 turned = ancestor->LocalTransform().Linear({position.x, position.y});
        position = Vector3{turned.x, turned.y, position.z} + ancestor->localPosition_;
    }
    return position;
}

Affine2D GameObject::WorldTransform() const {
    Affine2D world = LocalTransform();
    for (const GameObject* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        world = ancestor->LocalTransform().Then(world);
    }
    return world;
}

// A plain sum, not wrapped to one turn: 270 under 180 gives 450.
float GameObject::Rotation() const {
    float degrees = localRotation_;
    for (const GameObject* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        degrees += ancestor->localRotation_;
    }
    return degrees;
}

void GameObject::SetLocalScale(Vector2 scale) {
    localScale_ = scale;
    // Children land elsewhere when this changes, so it counts as a move.
    ++runtime_->graph_.Changes().moves;
}

void GameObject::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    ++runtime_->graph_.Changes().moves;
}

void GameObject::SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    ++runtime_->graph_.Changes().moves;
}

void GameObject::SetPosition(Vector3 position) {
    if (parent_ == nullptr) {
        localPosition_ = position;
    } else {
        const Affine2D parentWorld = parent_->WorldTransform();
        const float parentZ = parent_->Position().z;
        Vector2 local;
        if (parentWorld.linearIsIdentity) {
            localPosition_ = position - parent_->Position();
        } else if (parentWorld.Invert({position.x, position.y}, local)) {
            localPosition_ = {local.x, local.y, position.z - parentZ};
        }  // a parent squashed flat has no point that lands there: the object stays where it is
    }
    ++runtime_->graph_.Changes().moves;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this) {
        return;
    }
    for (const GameObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent_) {
        if (ancestor == this) {
            return;  // would make a cycle
        }
    }
    // Both are read through the old parent chain, so they must be taken before parent_ changes.
    const Vector3 world = Position();
    const float worldRotation = Rotation();
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    SetPosition(world);
    // It keeps the way it faces; its scale stays its own, as a shear could not be undone anyway.
    localRotation_ = worldRotation - (parent_ != nullptr ? parent_->Rotation() : 0.0f);
    // Comes last because hooks may run here and should see the finished placement.
    runtime_->lifecycle_.RefreshTree(*this);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

// An empty path gives this object itself. Each step takes the first child of that name and never
// backtracks, so a later namesake's children are not searched.
GameObject* GameObject::FindPath(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        current = current->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

size_t GameObject::SiblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void GameObject::SetSiblingIndex(size_t index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // The index counts places after removal: in A, B, C, moving A to 1 gives B, A, C. Larger
    // values are cut to the end.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

GameObject& GameObject::Root() {
    GameObject* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    return *root;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached.object_ = this;
    attached.type_ = &attached.Type();
    kindBits_ |= KindBit(attached.type_);
    components_.push_back(std::move(component));
    // The component must already be in the list with its type recorded, since a script's hooks may
    // run in this call and look it up.
    runtime_->graph_.OnComponentAttached(*this, attached);
    return attached;
}

void GameObject::SurviveSceneLoads() {
    Root().survivesSceneLoads_ = true;
}

}  // namespace platform
