/*
 * Holds one scene file as text and edits it through JSON pointers built from object addresses.
 * Edits run inside Recorded, which puts the text back on failure and hands the texts before and
 * after to the history on success. Undo and Redo swap in whole texts through Replace, which parses
 * first and records nothing. onDisk_ keeps the text last read or written, and Save compares the
 * disk with it before writing.
 */
#include "app/edit/scene_document.h"

#include "platform/files/whole_file.h"
#include "platform/scene_files/json_document.h"

namespace pimo {

namespace {

std::string ComponentsPointer(const ObjectAddress& object) {
    return SceneDocument::Pointer(object) + "/components";
}

}  // namespace

// `edit` must report failure by returning a non-empty text, as nothing else triggers the rollback.
// When the text still equals the copy taken first, the parse in Replace is spared. A failed edit
// never reaches the history.
std::string SceneDocument::Recorded(const std::function<std::string()>& edit) {
    std::string before = text_.Text();
    std::string problem = edit();
    if (!problem.empty()) {
        if (text_.Text() != before) {
            Replace(std::move(before));  // an edit in several parts whose later part failed
        }
        return problem;
    }
    history_.Record(before, text_.Text());
    return problem;
}

std::optional<SceneDocument> SceneDocument::Open(const std::filesystem::path& file, std::string& problem) {
    std::string text;
    std::string why;
    switch (platform::ReadWholeFile(file, platform::kMaxJsonFileBytes, text, why)) {
        case platform::ReadOutcome::Read:
            break;
        case platform::ReadOutcome::Missing:
            problem = file.generic_string() + " is missing";
            return std::nullopt;
        case platform::ReadOutcome::NotPlain:
        case platform::ReadOutcome::TooLarge:
        case platform::ReadOutcome::LeadsOut:
        case platform::ReadOutcome::Failed:
            problem = file.generic_string() + " " + why;
            return std::nullopt;
    }
    std::string error;
    // `text` is passed without a move because the same bytes go on to the constructor as onDisk_,
    // which Edited and Save compare with.
    std::optional<SceneText> scene = SceneText::Parse(text, error);
    if (!scene) {
        problem = file.generic_string() + " is not JSON: " + error;
        return std::nullopt;
    }
    return SceneDocument(file, std::move(*scene), std::move(text));
}

// The fixed text has to stay valid JSON, since the parsed result is dereferenced without a check.
// onDisk_ gets this text too, not the file's, so a Save without `overwrite` is refused unless the
// file holds exactly these bytes.
SceneDocument SceneDocument::Unreadable(const std::filesystem::path& file) {
    std::string error;
    const std::string text = "{\"objects\": []}\n";
    std::optional<SceneText> empty = SceneText::Parse(text, error);
    return SceneDocument(file, std::move(*empty), text);
}

// {2, 0, 3} becomes "/objects/2/children/0/children/3": only the first index counts among the
// roots. An empty address gives an empty pointer, which in JSON Pointer means the whole document,
// not an object.
std::string SceneDocument::Pointer(const ObjectAddress& object) {
    std::string pointer;
    for (size_t depth = 0; depth < object.size(); ++depth) {
        pointer += (depth == 0 ? "/objects/" : "/children/") + std::to_string(object[depth]);
    }
    return pointer;
}

size_t SceneDocument::ChildCount(const ObjectAddress& object) const {
    return text_.ListSize(object.empty() ? "/objects" : Pointer(object) + "/children");
}

std::string SceneDocument::Name(const ObjectAddress& object) const {
    return text_.TextAt(Pointer(object) + "/name").value_or("");
}

std::optional<ObjectAddress> SceneDocument::Find(std::string_view path) const {
    ObjectAddress address;
    while (!path.empty()) {
        // "Canvas/Red" gives "Canvas" and leaves "Red"; the next round finds no slash, takes the
        // rest and empties the path, which ends the loop. A name containing a slash is split too.
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const size_t count = ChildCount(address);
        address.push_back(count);
        for (size_t index = 0; index < count; ++index) {
            address.back() = index;
            if (Name(address) == name) {
                break;
            }
        }
        if (address.back() == count) {
            return std::nullopt;
        }
    }
    if (address.empty()) {
        return std::nullopt;
    }
    return address;
}

std::string SceneDocument::SetSetting(const ObjectAddress& object, std::string_view kind,
                                      std::string_view setting, const nlohmann::json& value,
                                      size_t occurrence) {
    const std::string components = ComponentsPointer(object);
    const size_t count = text_.ListSize(components);
    // Counts the components of this kind passed so far. With kinds A, B, A and occurrence 1, index
    // 0 raises it to 1, index 1 fails the kind test before the increment, and index 2 matches.
    size_t seen = 0;
    for (size_t index = 0; index < count; ++index) {
        const std::string component = components + "/" + std::to_string(index);
        if (text_.TextAt(component + "/kind") != kind || seen++ != occurrence) {
            continue;
        }
        // SetValue needs the object around the pointer to exist, so a component without settings
        // gets the whole settings object as one value, holding just this setting.
        if (!text_.ValueAt(component + "/settings")) {
            return Recorded([&] {
                return text_.SetValue(component + "/settings", nlohmann::json{{std::string(setting), value}},
                                      "kind");
            });
        }
        return Recorded(
            [&] { return text_.SetValue(component + "/settings/" + PointerToken(setting), value); });
    }
    return "the object " + Pointer(object) + " has no " + std::string(kind) + " component in the file";
}

std::string SceneDocument::SetSetting(std::string_view objectPath, std::string_view kind,
                                      std::string_view setting, const nlohmann::json& value) {
    const std::optional<ObjectAddress> object = Find(objectPath);
    if (!object) {
        return "the scene file has no object " + platform::Quoted(objectPath);
    }
    return SetSetting(*object, kind, setting, value);
}

std::string SceneDocument::SetTransform(const ObjectAddress& object, TransformMember member,
                                        const nlohmann::json& value) {
    // Indexed by the enum's value, so the order must stay that of TransformMember: Position 0,
    // Scale 1, Rotation 2.
    static constexpr std::string_view kKeys[] = {"position", "scale", "rotation"};
    return SetObjectMember(object, kKeys[static_cast<size_t>(member)], value);
}

std::string SceneDocument::SetObjectMember(const ObjectAddress& object, std::string_view key,
                                           const nlohmann::json& value) {
    // An empty address would make the pointer "/" plus the key, a member of the whole file instead
    // of an object.
    if (object.empty() || !text_.ValueAt(Pointer(object))) {
        return "the scene file has no object " + Pointer(object);
    }
    // A new member goes beside the object's name, on the line that starts it, where a reader looks.
    return Recorded([&] { return text_.SetValue(Pointer(object) + "/" + PointerToken(key), value, "name"); });
}

bool SceneDocument::RestoreText(std::string text) {
    std::string before = text_.Text();
    if (!Replace(std::move(text))) {
        return false;
    }
    history_.Record(before, text_.Text());
    return true;
}

bool SceneDocument::Undo() {
    std::optional<std::string> text = history_.Undo(text_.Text());
    return text && Replace(std::move(*text));
}

bool SceneDocument::Revert() {
    if (!Undo()) {
        return false;
    }
    history_.DropRedo();
    return true;
}

std::string SceneDocument::SetAt(std::string_view pointer, const nlohmann::json& value) {
    return Recorded([&] { return text_.SetValue(pointer, value); });
}

std::string SceneDocument::RemoveListItem(std::string_view list, size_t index) {
    return Recorded([&] { return text_.RemoveItem(list, index); });
}

std::string SceneDocument::PathOf(const ObjectAddress& object) const {
    std::string path;
    ObjectAddress step;
    for (const size_t index : object) {
        step.push_back(index);
        path += (path.empty() ? "" : "/") + Name(step);
    }
    return path;
}

bool SceneDocument::Redo() {
    std::optional<std::string> text = history_.Redo(text_.Text());
    return text && Replace(std::move(*text));
}

// Parses into a local first, so a text that fails leaves text_ untouched. Callers that want a
// history step record it themselves, as RestoreText does.
bool SceneDocument::Replace(std::string text) {
    std::string error;
    std::optional<SceneText> restored = SceneText::Parse(std::move(text), error);
    if (!restored) {
        return false;
    }
    text_ = std::move(*restored);
    return true;
}

SaveOutcome SceneDocument::Save(bool overwrite) {
    const std::string name = file_.generic_string();
    if (!overwrite) {
        std::string now;
        std::string why;
        const platform::ReadOutcome read =
            platform::ReadWholeFile(file_, platform::kMaxJsonFileBytes, now, why);
        // A file that is now missing or cannot be read is refused like one whose content differs.
        if (read != platform::ReadOutcome::Read || now != onDisk_) {
            return {false, name +
                               " was changed on disk since it was opened; not saved, so that neither version "
                               "is lost (the edits are still here)"};
        }
    }
    if (std::string problem = platform::ReplaceFile(file_, text_.Text()); !problem.empty()) {
        return {false, name + " was not saved: " + problem +
                           " (the old file is as it was; the edits are still here)"};
    }
    // Set only after the write succeeded: from here Edited is false, and the next Save compares
    // the disk with this text.
    onDisk_ = text_.Text();
    return {true, name + " saved"};
}

}  // namespace pimo
