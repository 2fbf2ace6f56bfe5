#include "app/edit/scene_addresses.h"

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"

namespace pimo {

void SceneAddresses::Map(const platform::Runtime& runtime, const SceneDocument& document) {
    addresses_.clear();
    const SceneText& text = document.Text();
    const size_t roots = document.ChildCount({});
    size_t next = 0;
    runtime.ForEachRootInPlay([&](const platform::GameObject& root) {
        // Templates are never in play: the file's next root that is not one is this object.
        while (next < roots && text.ValueAt(SceneDocument::Pointer({next}) + "/template") == "true") {
            ++next;
        }
        if (next >= roots || document.Name({next}) != root.Name()) {
            return;  // made by a script, or a file changed since the load: left without an address
        }
        ObjectAddress address{next++};
        MapChildren(root, document, address);
    });
}

void SceneAddresses::MapChildren(const platform::GameObject& object, const SceneDocument& document,
                                 ObjectAddress& address) {
    addresses_[&object] = address;
    const size_t written = document.ChildCount(address);
    for (size_t index = 0; index < object.ChildCount() && index < written; ++index) {
        const platform::GameObject& child = *object.Child(index);
        address.push_back(index);
        if (document.Name(address) == child.Name()) {
            MapChildren(child, document, address);
        }
        address.pop_back();
    }
}

std::optional<ObjectAddress> SceneAddresses::Of(const platform::GameObject& object) const {
    const auto found = addresses_.find(&object);
    if (found == addresses_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace pimo
