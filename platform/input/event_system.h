#pragma once

#include "platform/objects/entity.h"

namespace platform {

class GameObject;

// The UI's focus: which object is selected, for keyboard and pad navigation.
class EventSystem {
public:
    GameObject* SelectedObject() const { return selected_.Get(); }
    // Null selects nothing.
    void SetSelectedObject(GameObject* object) { selected_ = object; }

private:
    Ref<GameObject> selected_;
};

}  // namespace platform
