/*
 * Reaches the runtime through the owning object and applies enabled switches.
 */
#include "platform/objects/component.h"

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/scripts/script.h"

namespace platform {

Runtime& Component::GetRuntime() const {
    return object_->GetRuntime();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    OnEnabledChanged();
    // Scripts also need their lifecycle refreshed, after enabled_ has changed; before attachment
    // there is no runtime to reach.
    auto* script = dynamic_cast<Script*>(this);
    if (script != nullptr && object_ != nullptr) {
        object_->GetRuntime().lifecycle_.Refresh(*script);
    }
}

}  // namespace platform
