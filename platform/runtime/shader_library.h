#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace platform {

// A shader as the scripts see it: the device compiles its program by name.
struct Shader {
    std::string name;
};

// Every shader the game is built with, found by name. Shaders never move and live as long as the
// runtime, so materials hold plain pointers to them.
class ShaderLibrary {
public:
    const Shader* Add(std::string name);
    // Null when the game has no shader of that name.
    const Shader* Find(std::string_view name) const;

private:
    std::deque<Shader> shaders_;
};

}  // namespace platform
