#pragma once

#include <string_view>
#include <vector>

#include "platform/objects/entity.h"

namespace platform {
class Script;
}

// References that the scene must provide but may have left unset. A missing one makes its step skip
// instead of crashing, and is reported once per field and script instance, not every frame it is needed.
class RequiredReferences {
public:
    // The target, or null after reporting the field (once). `field` names the setting and must be a
    // literal: only the view is kept.
    template <typename T>
    T* Get(const platform::Script& owner, const platform::Ref<T>& reference, std::string_view field) {
        if (T* target = reference.Get()) {
            return target;
        }
        Report(owner, field);
        return nullptr;
    }
    // Reports the field (once) without a reference to look at, for a part found through another one.
    void Report(const platform::Script& owner, std::string_view field);

private:
    std::vector<std::string_view> reported_;
};
