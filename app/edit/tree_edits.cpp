/*
 * Carries out changes to the scene's tree by editing the document's text and building the running
 * scene from it again. The public methods pass Apply a function that makes the change; Apply
 * groups it with the rewriting of references, settles what to select, rebuilds, and reverts when
 * the rebuild fails. Objects are addressed by child indices while settings name them by path, so a
 * move, rename or removal takes the old path before the edit and hands it on for FollowReferences.
 */
#include "app/edit/tree_edits.h"

#include <cmath>

#include "app/edit/editor.h"
#include "platform/scene_files/json_document.h"
#include "platform/scene_files/scene_file.h"

namespace pimo {

std::string TreeEdits::Move(const ObjectAddress& object, const ObjectAddress& parent, size_t before) {
    SceneDocument& document = editor_.Document();
    // PathOf(object) is an argument, so it is evaluated before Apply runs the edit, while the
    // address still leads to the object. MoveObject reports the new address in placed, from which
    // Apply gets the new path.
    return Apply([&](ObjectAddress& placed) { return document.MoveObject(object, parent, before, &placed); },
                 document.PathOf(object), References::Follow);
}

std::string TreeEdits::AddEmpty(const ObjectAddress& parent) {
    SceneDocument& document = editor_.Document();
    // An addition passes an empty old path, so Apply leaves all references alone and the Clear
    // given here has no effect.
    return Apply(
        [&](ObjectAddress& placed) {
            return document.AddObject(parent, document.ChildCount(parent),
                                      {{"name", document.FreeName(parent, "Object")}}, &placed);
        },
        {}, References::Clear);
}

std::string TreeEdits::AddSprite(const ObjectAddress& parent, std::string_view sprite, platform::Vector2 at) {
    if (!editor_.Rebuilder().Catalog().Has(platform::ValueKind::Sprite, sprite)) {
        return "the game has no sprite " + platform::Quoted(sprite);
    }
    SceneDocument& document = editor_.Document();
    // Rounded to what a designer would have typed, so that the file does not fill with digits.
    const auto rounded = [](float value) { return std::round(value * 100.0f) / 100.0f; };
    nlohmann::json object = {{"name", document.FreeName(parent, std::string(sprite))}};
    object["position"] = {rounded(at.x), rounded(at.y), 0};
    object["components"] = {{{"kind", "SpriteRenderer"}, {"settings", {{"sprite", std::string(sprite)}}}}};
    return Apply(
        [&](ObjectAddress& placed) {
            return document.AddObject(parent, document.ChildCount(parent), object, &placed);
        },
        {}, References::Clear);
}

std::string TreeEdits::Remove(const ObjectAddress& object) {
    SceneDocument& document = editor_.Document();
    // Its parent is selected after it, or nothing for a root (no object has the empty address).
    const ObjectAddress parent(object.begin(), object.end() - (object.empty() ? 0 : 1));
    // Clear makes Apply hand FollowReferences an empty new path, which is its sign to drop
    // references instead of rewriting them.
    return Apply([&](ObjectAddress&) { return document.RemoveObject(object); }, document.PathOf(object),
                 References::Clear, parent);
}

std::string TreeEdits::Rename(const ObjectAddress& object, const std::string& name) {
    SceneDocument& document = editor_.Document();
    if (object.empty() || document.Name(object) == name) {
        return object.empty() ? "the scene file has no such object" : "";
    }
    if (document.FreeName({object.begin(), object.end() - 1}, name) != name) {
        return "another object beside it is called " + platform::Quoted(name);
    }
    return Apply(
        [&](ObjectAddress& placed) {
            // A rename changes the object's path but not its indices, so placed is simply the old
            // address; Apply asks for its path after the edit and gets the new one.
            placed = object;
            return document.SetObjectMember(object, "name", name);
        },
        document.PathOf(object), References::Follow);
}

std::string TreeEdits::Duplicate(const ObjectAddress& object) {
    SceneDocument& document = editor_.Document();
    return Apply([&](ObjectAddress& placed) { return document.DuplicateObject(object, &placed); }, {},
                 References::Clear);
}

std::string TreeEdits::AddComponent(const ObjectAddress& object, std::string_view kind) {
    if (editor_.Rebuilder().Kinds().Find(kind) == nullptr) {
        return "the game has no component kind " + platform::Quoted(kind);
    }
    SceneDocument& document = editor_.Document();
    // The edit places no object, so the owner's address is passed as the selection to keep it
    // selected after the rebuild.
    return Apply(
        [&](ObjectAddress&) {
            return document.AddComponent(object, {{"kind", std::string(kind)}});
        },
        {}, References::Clear, object);
}

std::string TreeEdits::RemoveComponent(const ObjectAddress& object, size_t index) {
    SceneDocument& document = editor_.Document();
    return Apply([&](ObjectAddress&) { return document.RemoveComponent(object, index); }, {},
                 References::Clear, object);
}

std::string TreeEdits::Apply(const std::function<std::string(ObjectAddress&)>& edit,
                             const std::string& oldPath, References references,
                             std::optional<ObjectAddress> select) {
    SceneDocument& document = editor_.Document();
    const std::string before = document.Text().Text();
    ObjectAddress placed;
    {
        // The group covers the edit and the references rewritten because of it, making them one
        // step, and it closes before RebuildScene and a possible Revert.
        EditGroup step(document);
        if (std::string problem = edit(placed); !problem.empty()) {
            return problem;
        }
        // This has to come after the edit, since FollowReferences finds the references by their no
        // longer leading anywhere.
        if (!oldPath.empty() && document.Text().Text() != before) {
            FollowReferences(oldPath,
                             references == References::Follow ? document.PathOf(placed) : std::string());
        }
    }
    if (!select && !placed.empty()) {
        select = placed;
    }
    // An edit can succeed and leave the text as it was; then the rebuild is skipped and only the
    // selection changes.
    if (document.Text().Text() == before) {
        if (select) {
            editor_.Selection().Select(editor_.ObjectAt(*select));
        }
        return {};
    }
    if (!editor_.RebuildScene(select)) {
        document.Revert();
        return editor_.Status();
    }
    return {};
}

void TreeEdits::FollowReferences(const std::string& oldPath, const std::string& newPath) {
    SceneDocument& document = editor_.Document();
    const SceneRebuilder& rebuilder = editor_.Rebuilder();
    // The reader names every path that no longer leads anywhere; those that led to the object, or into
    // it, are written anew. From the last to the first, so that an item taken out of a list leaves the
    // places of those before it as they were.
    const platform::SceneFileResult read =
        platform::ParseSceneText(document.Text().Text(), "scene", rebuilder.Kinds(), rebuilder.Catalog());
    for (auto problem = read.problems.rbegin(); problem != read.problems.rend(); ++problem) {
        const std::optional<std::string> path = document.Text().TextAt(problem->where);
        // Takes the old path itself and paths below it. The added slash matters: with an old path
        // of Door, Door/Handle matches but Doorbell does not.
        if (problem->where.empty() || !path || (*path != oldPath && path->rfind(oldPath + "/", 0) != 0)) {
            continue;
        }
        if (!newPath.empty()) {
            // The part below the object is kept: with Door moved to Hall/Door, a reference to
            // Door/Handle becomes Hall/Door/Handle.
            document.SetAt(problem->where, newPath + path->substr(oldPath.size()));
            continue;
        }
        // A removed object leaves a list of objects without it, and a single reference set to none.
        const size_t slash = problem->where.rfind('/');
        // Splits the place into its container and last token: /targets/2 gives /targets and 2. An
        // all-digit token in a list that has items is taken out of that list; any other place is
        // set to null.
        const std::string list = problem->where.substr(0, slash);
        const std::string token = problem->where.substr(slash + 1);
        const bool item = !token.empty() && token.find_first_not_of("0123456789") == std::string::npos &&
                          document.Text().ListSize(list) > 0;
        if (item) {
            document.RemoveListItem(list, std::stoul(token));
        } else {
            document.SetAt(problem->where, nullptr);
        }
    }
}

}  // namespace pimo
