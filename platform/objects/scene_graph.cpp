#include "platform/objects/scene_graph.h"

#include <algorithm>

#include "platform/input/event_system.h"
#include "platform/scripts/scheduler.h"
#include "platform/scripts/script.h"
#include "platform/scripts/script_lifecycle.h"

namespace platform {

SceneGraph::~SceneGraph() {
    objects_.clear();
}

// --- Making and joining ----------------------------------------------------------------------------------

void SceneGraph::Register(Entity& entity) {
    entity.table_ = &slots_;
    entity.id_ = slots_.Allocate(&entity);
}

void SceneGraph::Unregister(Entity& entity) {
    slots_.Release(entity.id_);
}

GameObject& SceneGraph::NewObject(std::string name, GameObject* parent, bool isTemplate) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject& object = *owned;
    object.runtime_ = &runtime_;
    object.name_ = std::move(name);
    object.isTemplate_ = isTemplate || (parent != nullptr && parent->isTemplate_);
    object.parent_ = parent;
    object.activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
    if (parent != nullptr) {
        parent->children_.push_back(&object);
    }
    Register(object);
    object.graphIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (!object.isTemplate_) {
        waiting_.emplace_back(&object);
    }
    return object;
}

GameObject& SceneGraph::CreateObject(std::string name, GameObject* parent) {
    GameObject& object = NewObject(std::move(name), parent, false);
    if (joining_ == Joining::AtOnce && (parent == nullptr || parent->inPlay_)) {
        // Made by a hook: in play at once, as a copy would be.
        JoinWaiting();
    }
    return object;
}

GameObject& SceneGraph::CreateTemplate(std::string name) {
    return NewObject(std::move(name), nullptr, true);
}

void SceneGraph::JoinWaiting() {
    // Joining may make more objects (a script copying a template in OnCreate); they join as a batch of
    // their own, after this one.
    while (!waiting_.empty()) {
        std::vector<Ref<GameObject>> joining;
        joining.swap(waiting_);
        // The whole batch is in play before any of its hooks runs, so no OnCreate sees half of it.
        for (const Ref<GameObject>& entry : joining) {
            GameObject* object = entry.Get();
            if (object != nullptr && !object->pendingDestroy_) {
                object->inPlay_ = true;
            }
        }
        for (const Ref<GameObject>& entry : joining) {
            GameObject* object = entry.Get();
            // One destroyed by an earlier object's hook never gets any.
            if (object == nullptr || !object->inPlay_ || object->pendingDestroy_) {
                continue;
            }
            for (size_t index = 0; index < object->components_.size(); ++index) {
                if (auto* script = dynamic_cast<Script*>(object->components_[index].get())) {
                    lifecycle_.Refresh(*script);
                }
            }
        }
    }
}

void SceneGraph::OnComponentAttached(GameObject& object, Component& component) {
    Register(component);
    component.OnAttached();
    ++changes_.drawOrder;  // a new renderer may now draw over what was hit before
    if (!object.inPlay_) {
        return;
    }
    if (auto* script = dynamic_cast<Script*>(&component)) {
        lifecycle_.Refresh(*script);
    }
}

// --- Lookups ----------------------------------------------------------------------------------------------

GameObject* SceneGraph::FindObject(std::string_view nameOrPath) const {
    const bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (anchored) {
        nameOrPath.remove_prefix(1);
    }
    const size_t lastSlash = nameOrPath.rfind('/');
    const std::string_view leaf =
        lastSlash == std::string_view::npos ? nameOrPath : nameOrPath.substr(lastSlash + 1);
    std::string_view ancestors =
        lastSlash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(0, lastSlash);
    for (const auto& owned : objects_) {
        if (owned == nullptr) {
            continue;
        }
        const GameObject& object = *owned;
        if (!IsFindable(object) || object.name_ != leaf) {
            continue;
        }
        // Walk up the path's names from the leaf's parent.
        const GameObject* current = object.parent_;
        std::string_view remaining = ancestors;
        bool matches = true;
        while (!remaining.empty()) {
            const size_t slash = remaining.rfind('/');
            const std::string_view part =
                slash == std::string_view::npos ? remaining : remaining.substr(slash + 1);
            if (current == nullptr || current->name_ != part) {
                matches = false;
                break;
            }
            current = current->parent_;
            remaining = slash == std::string_view::npos ? std::string_view{} : remaining.substr(0, slash);
        }
        if (matches && (!anchored || current == nullptr)) {
            return owned.get();
        }
    }
    return nullptr;
}

GameObject* SceneGraph::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects_) {
        if (object != nullptr && IsFindable(*object) && object->tag_ == tag) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> SceneGraph::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects_) {
        if (object != nullptr && IsFindable(*object) && object->tag_ == tag) {
            found.push_back(object.get());
        }
    }
    return found;
}

// --- Copies ------------------------------------------------------------------------------------------

namespace {
Value Remapped(const Value& value, const std::unordered_map<const Entity*, Entity*>& copies) {
    if (const auto* object = value.Get<Ref<GameObject>>()) {
        auto found = copies.find(object->Get());
        return found == copies.end() ? value
                                     : Value(Ref<GameObject>(static_cast<GameObject*>(found->second)));
    }
    if (const auto* component = value.Get<Ref<Component>>()) {
        auto found = copies.find(component->Get());
        return found == copies.end() ? value : Value(Ref<Component>(static_cast<Component*>(found->second)));
    }
    if (const auto* list = value.Get<ValueList>()) {
        ValueList items;
        items.reserve(list->size());
        for (const Value& item : *list) {
            items.push_back(Remapped(item, copies));
        }
        return Value(std::move(items));
    }
    return value;
}
}  // namespace

GameObject& SceneGraph::CopyTree(const GameObject& source, GameObject* parent,
                                 std::unordered_map<const Entity*, Entity*>& copies, bool isTemplate) {
    // A template's own flag is meaningless (it is never in play), so its copy starts active; the parts
    // inside it keep theirs, as a part hidden in the template stays hidden in every copy.
    const bool copyRoot = copies.empty();
    GameObject& copy = NewObject(source.name_, parent, isTemplate);
    copy.tag_ = source.tag_;
    copy.localPosition_ = source.localPosition_;
    copy.activeSelf_ = source.activeSelf_ || (copyRoot && source.isTemplate_);
    copy.activeInHierarchy_ = copy.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
    copies[&source] = &copy;
    for (const auto& component : source.components_) {
        Component& made = copy.Attach(component->Type().Create());
        made.enabled_ = component->enabled_;
        copies[component.get()] = &made;
    }
    for (GameObject* child : source.children_) {
        CopyTree(*child, &copy, copies);
    }
    return copy;
}

GameObject& SceneGraph::Instantiate(const GameObject& source, GameObject* parent) {
    // Under a parent inside the source (an object copied under itself), a copy built in place would be
    // among the children it copies and copy itself without end: it is built apart and moved in whole.
    GameObject* buildParent = parent;
    for (const GameObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent_) {
        if (ancestor == &source) {
            buildParent = nullptr;
            break;
        }
    }
    std::unordered_map<const Entity*, Entity*> copies;
    // Inside a template it is template too, also when it is built apart to be moved in.
    GameObject& copy = CopyTree(source, buildParent, copies, parent != nullptr && parent->isTemplate_);
    if (buildParent != parent) {
        copy.parent_ = parent;
        parent->children_.push_back(&copy);
        lifecycle_.RefreshTree(copy);  // not in play yet: only the active flags follow the parent
    }
    // Settings are copied once the whole tree exists, so references inside it can point into the copy.
    for (const auto& [original, made] : copies) {
        const auto* originalComponent = dynamic_cast<const Component*>(original);
        if (originalComponent == nullptr) {
            continue;
        }
        auto& madeComponent = *static_cast<Component*>(made);
        for (const FieldInfo& field : originalComponent->Type().Fields()) {
            if (field.access == FieldAccess::Setting) {
                field.set(madeComponent, Remapped(field.get(*originalComponent), copies));
            }
        }
    }
    if (joining_ == Joining::AtOnce && (parent == nullptr || parent->inPlay_)) {
        JoinWaiting();
    }
    return copy;
}

// --- Destruction ----------------------------------------------------------------------------------------

void SceneGraph::Destroy(GameObject& object) {
    if (object.pendingDestroy_) {
        return;
    }
    object.pendingDestroy_ = true;
    destroyQueue_.emplace_back(&object);
}

void SceneGraph::RunDestruction() {
    // Hooks run while destroying (OnDeactivate) may destroy more; those go in this same pass.
    for (size_t index = 0; index < destroyQueue_.size(); ++index) {
        if (GameObject* object = destroyQueue_[index].Get()) {
            DestroyNow(*object);
        }
    }
    destroyQueue_.clear();
}

void SceneGraph::DestroyScene() {
    // Roots are collected first: destroying one may not reshape the list being walked. An object made by
    // a leaving script's OnDeactivate is a new root of the old scene and goes too, in a further pass; as
    // such objects never joined, destroying them runs no hooks, so the passes end.
    std::vector<Ref<GameObject>> leaving;
    do {
        leaving.clear();
        for (const auto& object : objects_) {
            if (object != nullptr && object->parent_ == nullptr && !object->survivesSceneLoads_) {
                leaving.emplace_back(object.get());
            }
        }
        for (const Ref<GameObject>& root : leaving) {
            if (GameObject* object = root.Get()) {
                DestroyNow(*object);
            }
        }
    } while (!leaving.empty());
}

void SceneGraph::DestroyNow(GameObject& object) {
    Ref<GameObject> target = &object;
    object.pendingDestroy_ = true;
    object.pendingDestroyNow_ = true;
    lifecycle_.RefreshTree(object);  // OnDeactivate for every live script of the tree
    if (!target) {
        return;
    }
    ForgetTree(object);
    if (object.parent_ != nullptr) {
        std::erase(object.parent_->children_, &object);
    }
    // Freed in creation order, each leaving a gap in the object list.
    std::vector<GameObject*> doomed;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        doomed.push_back(current);
        stack.insert(stack.end(), current->children_.begin(), current->children_.end());
    }
    std::sort(doomed.begin(), doomed.end(), [](const GameObject* left, const GameObject* right) {
        return left->graphIndex_ < right->graphIndex_;
    });
    for (GameObject* gone : doomed) {
        objects_[gone->graphIndex_].reset();
        ++holes_;
    }
    if (holes_ * 2 > objects_.size()) {
        CompactObjects();
    }
}

void SceneGraph::CompactObjects() {
    size_t kept = 0;
    for (size_t index = 0; index < objects_.size(); ++index) {
        if (objects_[index] != nullptr) {
            objects_[index]->graphIndex_ = kept;
            if (index != kept) {
                objects_[kept] = std::move(objects_[index]);
            }
            ++kept;
        }
    }
    objects_.resize(kept);
    holes_ = 0;
}

void SceneGraph::ForgetTree(GameObject& object) {
    for (const auto& component : object.components_) {
        if (auto* script = dynamic_cast<Script*>(component.get())) {
            lifecycle_.Forget(*script);
            scheduler_.ForgetOwner(*script);
        }
        Unregister(*component);
    }
    if (events_.SelectedObject() == &object) {
        events_.SetSelectedObject(nullptr);
    }
    Unregister(object);
    for (GameObject* child : object.children_) {
        ForgetTree(*child);
    }
}

}  // namespace platform
