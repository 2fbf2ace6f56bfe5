#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/entity.h"
#include "platform/scripts/value.h"

namespace platform {
class GameObject;
class KindRegistry;
class TypeInfo;
class Runtime;
struct FieldInfo;
}  // namespace platform

namespace pimo {

class Transcript;

// `pimo run --watch WHAT`: values followed frame by frame, a transcript line whenever one changes. WHAT is
// an object's path and a field:
//   Canvas/Score:position            the object's position in the world, [x, y, z]
//   Canvas/Score:active              its own active flag
//   Canvas/Score:TextLabel.text      a declared setting or state of the object's first component of that
//                                    kind: a label's text, an image's sprite or fill, a script's state
// The object is looked for by its path (inactive ones too, below an active ancestor) until found, and again
// after a scene load or once it is gone.
class Watches {
public:
    // False, with a message for each, when a watch names no known kind or field; the good ones are kept.
    bool Add(const std::string& what, const platform::KindRegistry& kinds, std::ostream& problems);
    // Compares every watch with its last value and tells the transcript of each change.
    void Check(platform::Runtime& runtime, Transcript& transcript);
    // At the end of the run: the watches whose object was never there, so a mistyped path is not silent.
    void TellNeverFound(Transcript& transcript) const;

private:
    struct Watch {
        std::string what;  // as given, for the transcript
        std::string path;
        enum class Field { Position, Active, Declared } field = Field::Position;
        const platform::TypeInfo* kind = nullptr;
        const platform::FieldInfo* declared = nullptr;
        platform::Ref<platform::GameObject> object;
        uint64_t loadCount = 0;
        std::optional<std::string> last;  // the value's text; none while the object is not there
        bool told = false;                // whether any line was written
    };
    static platform::GameObject* Resolve(platform::Runtime& runtime, const std::string& path);
    static std::optional<std::string> Read(const Watch& watch, platform::GameObject& object);

    std::vector<Watch> watches_;
};

}  // namespace pimo
