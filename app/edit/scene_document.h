#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/edit/scene_text.h"
#include "app/edit/text_history.h"

namespace pimo {

// Where an object is written in its scene file: its place among the file's root objects, then among each
// parent's children. The editor's tree keeps one per object it shows.
using ObjectAddress = std::vector<size_t>;

enum class TransformMember { Position, Scale, Rotation };

// What a save did: written, or why not (the old file then stays as it was, and the edits stay here).
struct SaveOutcome {
    bool saved = false;
    std::string message;
};

// One scene file open for editing: its text, the edits made to it, and what the disk held when it was
// opened or last saved, so that a file someone else changed meanwhile is never overwritten unseen. Every
// change of the text is a step of its history, undone and redone here; whoever keeps a running scene in
// step with the text builds it again after an undo or a redo (Editor::Undo does).
class SceneDocument {
public:
    // Null, with the reason in `problem`, when the file cannot be read or is not JSON.
    static std::optional<SceneDocument> Open(const std::filesystem::path& file, std::string& problem);
    // A file that could not be opened, held as a scene with no objects, for an editor that shows it
    // read-only; it is never saved over the file.
    static SceneDocument Unreadable(const std::filesystem::path& file);

    const std::filesystem::path& File() const { return file_; }
    const SceneText& Text() const { return text_; }
    // Whether the text differs from the file as last read or saved.
    bool Edited() const { return text_.Text() != onDisk_; }

    // The object's path of names ("Canvas/Title").
    std::string PathOf(const ObjectAddress& object) const;
    // The object at a path of names ("Canvas/Red"; the first of equal names at each step); nothing when
    // there is none.
    std::optional<ObjectAddress> Find(std::string_view path) const;
    // The JSON pointer of that object in the file ("/objects/1/children/0").
    static std::string Pointer(const ObjectAddress& object);
    // How many children the file gives the object (the roots for an empty address).
    size_t ChildCount(const ObjectAddress& object) const;
    std::string Name(const ObjectAddress& object) const;

    // Edits, each replacing one value in place or adding one member on one line. An empty text on
    // success, else what went wrong (nothing changed then).
    //
    // A declared setting of the object's component of `kind`, the first one or the `occurrence`-th of
    // that kind in the file; the component's settings object is added when it has none.
    std::string SetSetting(const ObjectAddress& object, std::string_view kind, std::string_view setting,
                           const nlohmann::json& value, size_t occurrence = 0);
    std::string SetSetting(std::string_view objectPath, std::string_view kind, std::string_view setting,
                           const nlohmann::json& value);
    std::string SetTransform(const ObjectAddress& object, TransformMember member,
                             const nlohmann::json& value);
    // Any member of the object ("active", "name", "tag"...), for edits the calls above do not name.
    std::string SetObjectMember(const ObjectAddress& object, std::string_view key,
                                const nlohmann::json& value);

    // Any value at a JSON pointer whose object exists (see SceneText::SetValue).
    std::string SetAt(std::string_view pointer, const nlohmann::json& value);
    // The item at `index` of the list at the pointer.
    std::string RemoveListItem(std::string_view list, size_t index);

    // Changes of the tree, each one step of the history, each written with the file's own separators and
    // indentation (see SceneText::InsertItem). `parent` is empty for the roots; `before` is the place in
    // the parent's list, as it is now, that the object goes in front of (the list's size: last). Where
    // the object now is goes to `placed` when given.
    //
    // Moves the object with all it holds; refused when the new parent is the object or lies inside it.
    std::string MoveObject(const ObjectAddress& object, const ObjectAddress& parent, size_t before,
                           ObjectAddress* placed = nullptr);
    // A new object written as given, on one line.
    std::string AddObject(const ObjectAddress& parent, size_t before, const nlohmann::json& object,
                          ObjectAddress* placed = nullptr);
    std::string RemoveObject(const ObjectAddress& object);
    // A copy of the object's text, with all it holds, right after it; named apart from its siblings.
    std::string DuplicateObject(const ObjectAddress& object, ObjectAddress* placed = nullptr);
    // A component (its "kind", and any settings) added as the object's last, on one line.
    std::string AddComponent(const ObjectAddress& object, const nlohmann::json& component);
    // The object's component at that place of its "components" list.
    std::string RemoveComponent(const ObjectAddress& object, size_t index);
    // A name for a new child of `parent` that none of its children has: `wanted`, else "wanted 2"...
    std::string FreeName(const ObjectAddress& parent, const std::string& wanted) const;
    // Whether `object` is `ancestor` or lies inside it.
    static bool Within(const ObjectAddress& object, const ObjectAddress& ancestor);

    // Puts back a text this document held before, as one step of the history. False, changing nothing,
    // when the text is not JSON.
    bool RestoreText(std::string text);

    // The history of the edits above, one step each. Undo puts back the text before the last step, redo
    // the text after the last undone one; false when there is none. A new edit after an undo drops what
    // could have been redone. Undoing back to the text last saved leaves the document not edited.
    bool Undo();
    bool Redo();
    // Undoes the last step for good, so that it cannot be redone: an edit the editor took back because
    // the scene it made does not build.
    bool Revert();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    const TextHistory& History() const { return history_; }
    // Everything edited between the two (nested) calls is one step: a drag, a change in several parts.
    // EditGroup does both for a scope.
    void BeginGroup() { history_.BeginGroup(text_.Text()); }
    void EndGroup() { history_.EndGroup(text_.Text()); }

    // Replaces the file with the text, atomically, unless the file on disk is no longer the one that was
    // opened or last saved: then nothing is written and the message says so. `overwrite` writes anyway,
    // for a designer who has been told and chose their version.
    SaveOutcome Save(bool overwrite = false);

private:
    SceneDocument(std::filesystem::path file, SceneText text, std::string onDisk)
        : file_(std::move(file)), text_(std::move(text)), onDisk_(std::move(onDisk)) {}

    // Runs an edit of the text and records it when it changed the text; passes on its problem.
    std::string Recorded(const std::function<std::string()>& edit);
    bool Replace(std::string text);

    std::filesystem::path file_;
    SceneText text_;
    std::string onDisk_;
    TextHistory history_;
};

// Makes every edit of the document during its life one step of the history.
class EditGroup {
public:
    explicit EditGroup(SceneDocument& document) : document_(document) { document_.BeginGroup(); }
    ~EditGroup() { document_.EndGroup(); }
    EditGroup(const EditGroup&) = delete;
    EditGroup& operator=(const EditGroup&) = delete;

private:
    SceneDocument& document_;
};

}  // namespace pimo
