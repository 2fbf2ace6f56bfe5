/*
 * Keeps one shader per name: adding a name again gives back the pointer from the first time, and
 * growing the deque at its end leaves earlier pointers valid.
 */
#include "platform/runtime/shader_library.h"

#include <algorithm>

namespace platform {

const Shader* ShaderLibrary::Add(std::string name) {
    if (const Shader* existing = Find(name)) {
        return existing;
    }
    return &shaders_.emplace_back(Shader{std::move(name)});
}

const Shader* ShaderLibrary::Find(std::string_view name) const {
    auto found =
        std::find_if(shaders_.begin(), shaders_.end(), [&](const Shader& s) { return s.name == name; });
    return found == shaders_.end() ? nullptr : &*found;
}

}  // namespace platform
