#pragma once

#include <memory>
#include <unordered_map>

namespace platform {

// State that lives for one run of the program: one T per run, made on first use, kept across scene loads
// and gone with the run, so each new run starts as fresh as a new program. It holds the class-wide state
// of script kinds and the engine services the core need not know (physics, the pointer...).
class PerRunState {
public:
    template <typename T>
    T& Get() {
        static const char key = 0;  // one address per T
        auto found = states_.find(&key);
        if (found == states_.end()) {
            found = states_.emplace(&key, std::shared_ptr<void>(std::make_shared<T>())).first;
        }
        return *static_cast<T*>(found->second.get());
    }

private:
    std::unordered_map<const void*, std::shared_ptr<void>> states_;
};

}  // namespace platform
