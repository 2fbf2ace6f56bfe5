/*
 * Keeps the tree of objects: parent and child links, the order of siblings, positions relative to
 * the parent, and the components each object owns. World positions are summed up the parent chain
 * on demand, so moving a parent needs no update of its children. Moves are counted in the
 * runtime's graph, while a change of activity or parent has the lifecycle refresh the subtree.
 */
#include "platform/game_object.h"

#include <algorithm>

#include "platform/runtime.h"

namespace platform {

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Stored before the refresh, which is handed only the object.
    activeSelf_ = active;
    runtime_->lifecycle_.RefreshTree(*this);
}

Vector3 GameObject::Position() const {
    Vector3 position = localPosition_;
    for (const GameObject* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        position = position + ancestor->localPosition_;
    }
    return position;
}

void GameObject::SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    ++runtime_->graph_.Changes().moves;
}

void GameObject::SetPosition(Vector3 position) {
    // Under a parent at world x 10, a position of 15 is stored as 5.
    localPosition_ = parent_ == nullptr ? position : position - parent_->Position();
    ++runtime_->graph_.Changes().moves;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this) {
        return;
    }
    // Walks up from the new parent; meeting this object means the parent lies beneath it.
    for (const GameObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent_) {
        if (ancestor == this) {
            return;  // would make a cycle
        }
    }
    // Read while the old parent is still linked, and put back once the new one is: world x 15
    // under a parent at 10, moved to one at 4, turns local 5 into 11.
    const Vector3 world = Position();
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    SetPosition(world);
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
// goes back to try a namesake.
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
    // The index counts the list without this object: in a, b, c, moving a to 1 gives b, a, c. An
    // index past the end puts it last.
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
    // Taken before the move below empties the pointer; the component itself stays put when the
    // vector grows.
    Component& attached = *component;
    attached.object_ = this;
    components_.push_back(std::move(component));
    runtime_->graph_.OnComponentAttached(*this, attached);
    return attached;
}

void GameObject::SurviveSceneLoads() {
    Root().survivesSceneLoads_ = true;
}

}  // namespace platform
