#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Script;

// One of the runtime's per-hook lists of scripts. It is never edited while walked: a removal leaves a
// hole that the walk skips and that is closed once no walk is under way; an addition goes to the end,
// past the bound of any walk already running, so a walk never skips or repeats a script.
class ScriptList {
public:
    explicit ScriptList(int32_t Script::*slot) : slot_(slot) {}

    void Add(Script& script);
    void Remove(Script& script);
    bool Contains(const Script& script) const { return script.*slot_ >= 0; }
    size_t Size() const { return scripts_.size() - holes_; }

    template <typename Visit>
    void Walk(Visit&& visit) {
        ++walking_;
        const size_t count = scripts_.size();
        for (size_t index = 0; index < count; ++index) {
            if (Script* script = scripts_[index]) {
                visit(*script);
            }
        }
        --walking_;
        Compact();
    }

private:
    void Compact();

    std::vector<Script*> scripts_;
    int32_t Script::*slot_;
    size_t holes_ = 0;
    int walking_ = 0;
};

}  // namespace platform
