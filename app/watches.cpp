/*
 * Follows chosen values of game objects and writes a transcript line when one changes. Add parses
 * and checks a request once, against the registered kinds; Check then finds each object, reads its
 * value as text and compares it with the last text. TellNeverFound reports the watches that never
 * gave a value, so it belongs after the last Check. Objects are remembered between checks and
 * looked up again after a scene load or when they are gone.
 */
#include "app/watches.h"

#include <ostream>

#include "app/declared_values.h"
#include "app/transcript.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/scene_files/json_document.h"
#include "platform/scene_files/nearest_name.h"
#include "platform/scripts/kind_registry.h"

namespace pimo {

bool Watches::Add(const std::string& what, const platform::KindRegistry& kinds, std::ostream& problems) {
    // Splits at the last colon, so the path may hold colons itself. "Canvas/Score:TextLabel.text"
    // splits at index 12 into the path "Canvas/Score" and the field "TextLabel.text". An empty
    // part on either side is refused.
    const size_t colon = what.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == what.size()) {
        problems
            << "pimo: cannot watch " << platform::Quoted(what)
            << ": expected PATH:position, PATH:active or PATH:Kind.field, e.g. Canvas/Score:TextLabel.text\n";
        return false;
    }
    Watch watch;
    watch.what = what;
    watch.path = what.substr(0, colon);
    const std::string field = what.substr(colon + 1);
    if (field == "position") {
        watch.field = Watch::Field::Position;
    } else if (field == "active") {
        watch.field = Watch::Field::Active;
    } else {
        const size_t dot = field.find('.');
        // Without a dot, substr takes the whole text as the kind. "Player:speed" thus fails as an
        // unknown kind "speed", and a kind given alone goes on with an empty field name and is
        // refused below.
        const std::string kindName = field.substr(0, dot);
        watch.kind = kinds.Find(kindName);
        if (watch.kind == nullptr) {
            const std::vector<std::string_view> names = kinds.Names();
            problems << "pimo: cannot watch " << platform::Quoted(what) << ": no component kind "
                     << platform::Quoted(kindName) << platform::DidYouMean(kindName, names)
                     << " (or watch position or active)\n";
            return false;
        }
        const std::string fieldName = dot == std::string::npos ? std::string() : field.substr(dot + 1);
        watch.declared = watch.kind->FindField(platform::Name(fieldName));
        // The found field's name is compared as well, so only the exact spelling is accepted. The
        // kind and field pointers are kept in the watch, so what they point to must outlive it.
        if (watch.declared == nullptr || watch.declared->name != fieldName) {
            std::vector<std::string_view> names;
            for (const platform::FieldInfo& known : watch.kind->Fields()) {
                names.push_back(known.name);
            }
            problems << "pimo: cannot watch " << platform::Quoted(what) << ": " << watch.kind->TypeName()
                     << " declares no field " << platform::Quoted(fieldName)
                     << platform::DidYouMean(fieldName, names) << "\n";
            return false;
        }
        watch.field = Watch::Field::Declared;
    }
    watches_.push_back(std::move(watch));
    return true;
}

platform::GameObject* Watches::Resolve(platform::Runtime& runtime, const std::string& path) {
    if (platform::GameObject* found = runtime.FindObject(path)) {
        return found;
    }
    // An inactive object is not findable by path; its nearest active ancestor is, and holds it.
    for (size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        if (platform::GameObject* ancestor = runtime.FindObject(std::string_view(path).substr(0, slash))) {
            return ancestor->FindPath(std::string_view(path).substr(slash + 1));
        }
        if (slash == 0) {
            break;
        }
    }
    return nullptr;
}

std::optional<std::string> Watches::Read(const Watch& watch, platform::GameObject& object) {
    switch (watch.field) {
        case Watch::Field::Position:
            return ValueText(platform::Value(object.Position()));
        case Watch::Field::Active:
            return object.ActiveSelf() ? "true" : "false";
        case Watch::Field::Declared:
            for (size_t index = 0; index < object.ComponentCount(); ++index) {
                const platform::Component& component = object.GetComponentAt(index);
                // Compares the addresses of the type descriptions, so only the exact kind matches,
                // and the first such component is the one read.
                if (&component.Type() == watch.kind) {
                    return ValueText(watch.declared->get(component), &watch.declared->enumNames);
                }
            }
            // A text rather than nullopt: the object does exist, so the missing component is shown
            // as the watch's value and is told once like any other.
            return "no " + std::string(watch.kind->TypeName()) + " on the object";
    }
    return std::nullopt;
}

void Watches::Check(platform::Runtime& runtime, Transcript& transcript) {
    for (Watch& watch : watches_) {
        platform::GameObject* object = watch.object.Get();
        // The load count is checked too, so that after a scene load the path is resolved afresh
        // even if the old object still exists. Between loads the remembered object is kept without
        // checking its path again.
        if (object == nullptr || watch.loadCount != runtime.SceneLoadCount()) {
            object = Resolve(runtime, watch.path);
            watch.object = object;
            watch.loadCount = runtime.SceneLoadCount();
        }
        std::optional<std::string> now = object != nullptr ? Read(watch, *object) : std::nullopt;
        // Two empty values are equal, so a watch whose object has not appeared yet stays silent.
        // Readings of none, 3, 3, 5, none give three lines: "= 3", "= 5" and "no object at that
        // path".
        if (now == watch.last) {
            continue;
        }
        if (now) {
            transcript.Line("watch " + watch.what + " = " + *now);
        } else if (watch.told) {
            transcript.Line("watch " + watch.what + ": no object at that path");
        }
        // Once set, this stays set across scenes, which is what TellNeverFound relies on.
        watch.told = watch.told || now.has_value();
        watch.last = std::move(now);
    }
}

void Watches::TellNeverFound(Transcript& transcript) const {
    for (const Watch& watch : watches_) {
        if (!watch.told) {
            transcript.Line("watch " + watch.what + ": no object at that path in any scene played");
        }
    }
}

}  // namespace pimo
