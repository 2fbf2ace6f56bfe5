/*
 * Reaches the runtime through the owning object and announces real changes of the enabled flag.
 */
#include "platform/component.h"

#include "platform/game_object.h"
#include "platform/runtime.h"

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
    // Without an object there is no runtime to notify.
    if (object_ != nullptr) {
        object_->GetRuntime().OnComponentEnabledChanged(*this);
    }
}

}  // namespace platform
