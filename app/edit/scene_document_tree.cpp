/*
 * Changes the scene's tree by cutting and inserting items in the text's "objects", "children" and
 * "components" lists. Each method checks its addresses against the current text, then does its
 * work in one Recorded call, so a change of several parts is one history step or none. Addresses
 * are plain positions: an insertion or removal shifts later siblings, and addresses a caller kept
 * may then name other objects.
 */
#include <algorithm>

#include "app/edit/scene_document.h"

namespace pimo {

namespace {

std::string ListOf(const ObjectAddress& parent) {
    return parent.empty() ? "/objects" : SceneDocument::Pointer(parent) + "/children";
}

}  // namespace

// The size test comes first because std::equal reads as many indices from `object` as `ancestor`
// has. {1, 0, 2} lies within {1, 0}, and everything lies within the empty address.
bool SceneDocument::Within(const ObjectAddress& object, const ObjectAddress& ancestor) {
    return object.size() >= ancestor.size() && std::equal(ancestor.begin(), ancestor.end(), object.begin());
}

std::string SceneDocument::FreeName(const ObjectAddress& parent, const std::string& wanted) const {
    const size_t count = ChildCount(parent);
    ObjectAddress child = parent;
    child.push_back(0);
    const auto taken = [&](const std::string& name) {
        for (size_t index = 0; index < count; ++index) {
            child.back() = index;
            if (Name(child) == name) {
                return true;
            }
        }
        return false;
    };
    if (!taken(wanted)) {
        return wanted;
    }
    // With "Red" and "Red 2" taken, this returns "Red 3". The loop ends because `count` children
    // can block at most `count` of the candidates.
    for (size_t number = 2;; ++number) {
        std::string name = wanted + " " + std::to_string(number);
        if (!taken(name)) {
            return name;
        }
    }
}

std::string SceneDocument::MoveObject(const ObjectAddress& object, const ObjectAddress& parent, size_t before,
                                      ObjectAddress* placed) {
    if (object.empty() || !text_.ValueAt(Pointer(object))) {
        return "the scene file has no object " + Pointer(object);
    }
    if (Within(parent, object)) {
        return "an object cannot go inside itself";
    }
    if (!parent.empty() && !text_.ValueAt(Pointer(parent))) {
        return "the scene file has no object " + Pointer(parent);
    }
    const ObjectAddress from(object.begin(), object.end() - 1);
    // Taking the object out shifts the places after it in its list, the new parent's among them.
    ObjectAddress to = parent;
    // Applies when the new parent, or an object above it, is a later sibling of the moved one:
    // moving {0} into {2, 1} must insert into {1, 1} once the object is out. The size test keeps
    // to[from.size()] in range. Equal indices cannot occur here, as Within has refused them.
    if (to.size() >= object.size() && std::equal(from.begin(), from.end(), to.begin()) &&
        to[from.size()] > object.back()) {
        --to[from.size()];
    }
    // Within one list the removal also shifts the target: in A, B, C, D, moving A in front of D
    // gives 3, lowered to 2, and the result is B, C, A, D. Dropping an object right behind itself
    // thus ends as no change.
    if (to == from && before > object.back()) {
        --before;
    }
    if (to == from && before == object.back()) {
        if (placed != nullptr) {
            *placed = object;
        }
        return {};  // dropped where it was: no change, no step
    }
    const SceneText::Fragment item = *text_.FragmentAt(Pointer(object));
    // The removal comes first, as the adjusted `to` and `before` hold only without the object. If
    // the insertion then fails, Recorded restores the text and the object is not lost.
    return Recorded([&] {
        if (std::string problem = text_.RemoveItem(ListOf(from), object.back()); !problem.empty()) {
            return problem;
        }
        // Counted after the removal, so a place past the end means last.
        before = std::min(before, ChildCount(to));
        if (std::string problem = text_.InsertItem(ListOf(to), before, item); !problem.empty()) {
            return problem;
        }
        if (placed != nullptr) {
            *placed = to;
            placed->push_back(before);
        }
        return std::string();
    });
}

std::string SceneDocument::AddObject(const ObjectAddress& parent, size_t before, const nlohmann::json& object,
                                     ObjectAddress* placed) {
    if (!object.is_object()) {
        return "an object is written as a JSON object";
    }
    if (!parent.empty() && !text_.ValueAt(Pointer(parent))) {
        return "the scene file has no object " + Pointer(parent);
    }
    before = std::min(before, ChildCount(parent));
    return Recorded([&] {
        if (std::string problem = text_.InsertItem(ListOf(parent), before, {SceneText::OneLine(object), 0});
            !problem.empty()) {
            return problem;
        }
        if (placed != nullptr) {
            *placed = parent;
            placed->push_back(before);
        }
        return std::string();
    });
}

std::string SceneDocument::RemoveObject(const ObjectAddress& object) {
    if (object.empty() || !text_.ValueAt(Pointer(object))) {
        return "the scene file has no object " + Pointer(object);
    }
    // The empty address was refused above, which keeps end() - 1 and back() valid.
    const ObjectAddress parent(object.begin(), object.end() - 1);
    return Recorded([&] { return text_.RemoveItem(ListOf(parent), object.back()); });
}

std::string SceneDocument::DuplicateObject(const ObjectAddress& object, ObjectAddress* placed) {
    const std::optional<SceneText::Fragment> item =
        object.empty() ? std::nullopt : text_.FragmentAt(Pointer(object));
    if (!item) {
        return "the scene file has no object " + Pointer(object);
    }
    const ObjectAddress parent(object.begin(), object.end() - 1);
    ObjectAddress copy = object;
    ++copy.back();
    // Chosen while the original is in the list, so its own name counts as taken: a copy of "Red 2"
    // becomes "Red 2 2".
    const std::string name = FreeName(parent, Name(object));
    return Recorded([&] {
        if (std::string problem = text_.InsertItem(ListOf(parent), copy.back(), *item); !problem.empty()) {
            return problem;
        }
        if (std::string problem = text_.SetValue(Pointer(copy) + "/name", name, "name"); !problem.empty()) {
            return problem;
        }
        if (placed != nullptr) {
            *placed = copy;
        }
        return std::string();
    });
}

std::string SceneDocument::AddComponent(const ObjectAddress& object, const nlohmann::json& component) {
    // The order matters: reading a missing key from a const JSON object is undefined, so contains
    // is asked first.
    if (!component.is_object() || !component.contains("kind") || !component["kind"].is_string()) {
        return "a component is written as {\"kind\": ...}";
    }
    if (object.empty() || !text_.ValueAt(Pointer(object))) {
        return "the scene file has no object " + Pointer(object);
    }
    const std::string list = Pointer(object) + "/components";
    return Recorded([&] {
        return text_.InsertItem(list, text_.ListSize(list), {SceneText::OneLine(component), 0});
    });
}

std::string SceneDocument::RemoveComponent(const ObjectAddress& object, size_t index) {
    if (object.empty() || !text_.ValueAt(Pointer(object))) {
        return "the scene file has no object " + Pointer(object);
    }
    return Recorded([&] { return text_.RemoveItem(Pointer(object) + "/components", index); });
}

}  // namespace pimo
