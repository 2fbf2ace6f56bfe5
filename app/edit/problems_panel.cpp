/*
 * Keeps the list of the scene's problems current and leads from a row to what it is about. Update
 * refills problems_ and shown_ together, so one index serves for both. Draw lists the rows and
 * hands a click to Show, which parses the problem's pointer, finds the running object with that
 * address and translates the component's place in the file into its place on that object.
 */
#include "app/edit/problems_panel.h"

#include <imgui.h>

#include <charconv>

#include "app/edit/scene_check.h"
#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/scripts/declaration.h"

namespace pimo {

namespace {

// A scene file longer than this takes milliseconds to check: too long to check in every frame of a drag.
constexpr size_t kQuickCheckBytes = 192 * 1024;

// The pointer's tokens, unescaped ("~1" is "/", "~0" is "~").
std::vector<std::string> Tokens(std::string_view pointer) {
    std::vector<std::string> tokens;
    // Each turn takes one "/" and the text up to the next, so "/objects/0" gives "objects" and
    // "0". A pointer that does not start with "/" gives no tokens, and a trailing "/" gives an
    // empty last one.
    while (!pointer.empty() && pointer.front() == '/') {
        pointer.remove_prefix(1);
        const size_t end = pointer.find('/');
        const std::string_view raw = pointer.substr(0, end);
        std::string token;
        for (size_t index = 0; index < raw.size(); ++index) {
            // One pass from left to right, so that "~01" becomes "~1" and is not unescaped again
            // into "/". A "~" before anything else is kept as it is.
            if (raw[index] == '~' && index + 1 < raw.size() &&
                (raw[index + 1] == '0' || raw[index + 1] == '1')) {
                token += raw[++index] == '0' ? '~' : '/';
            } else {
                token += raw[index];
            }
        }
        tokens.push_back(std::move(token));
        pointer.remove_prefix(end == std::string_view::npos ? pointer.size() : end);
    }
    return tokens;
}

std::optional<size_t> Index(const std::string& token) {
    size_t value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token has to be a number that fits: "12a", "-1", an empty token and an overflowing
    // one all give nothing.
    if (error != std::errc() || end != token.data() + token.size() || token.empty()) {
        return std::nullopt;
    }
    return value;
}

platform::GameObject* FindAddressed(platform::GameObject& object, const SceneAddresses& addresses,
                                    const ObjectAddress& wanted) {
    if (addresses.Of(object) == wanted) {
        return &object;
    }
    for (size_t index = 0; index < object.ChildCount(); ++index) {
        if (platform::GameObject* found = FindAddressed(*object.Child(index), addresses, wanted)) {
            return found;
        }
    }
    return nullptr;
}

// The running object the file's object at `wanted` became; null when none did.
platform::GameObject* ObjectAt(platform::Runtime& runtime, const SceneAddresses& addresses,
                               const ObjectAddress& wanted) {
    platform::GameObject* found = nullptr;
    runtime.ForEachRootInPlay([&](platform::GameObject& root) {
        // The walk over the roots is not cut short, so this test keeps the first match and spares
        // the later trees a search.
        if (found == nullptr) {
            found = FindAddressed(root, addresses, wanted);
        }
    });
    return found;
}

// The place on the running object of the file's component `fileIndex`: the file lists an object's
// components in the order they are added, so it is the same occurrence of the same kind.
std::optional<size_t> RunningComponent(const platform::GameObject& object, const SceneDocument& document,
                                       const ObjectAddress& address, size_t fileIndex) {
    const std::string components = SceneDocument::Pointer(address) + "/components/";
    const std::optional<std::string> kind =
        document.Text().TextAt(components + std::to_string(fileIndex) + "/kind");
    if (!kind) {
        return std::nullopt;
    }
    // Counts the earlier components of the same kind. With kinds A, B, A in the file, index 2
    // gives occurrence 1; on a running object with X, A, B, A the first A uses that up and the
    // second, at index 3, is the answer. Components of other kinds therefore do not shift the
    // result.
    size_t occurrence = 0;
    for (size_t index = 0; index < fileIndex; ++index) {
        occurrence += document.Text().TextAt(components + std::to_string(index) + "/kind") == *kind ? 1 : 0;
    }
    for (size_t index = 0; index < object.ComponentCount(); ++index) {
        // The decrement runs only for a component of the right kind, as && stops before it
        // otherwise.
        if (object.GetComponentAt(index).Type().TypeName() == *kind && occurrence-- == 0) {
            return index;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ProblemPlace> PlaceOfPointer(std::string_view pointer) {
    const std::vector<std::string> tokens = Tokens(pointer);
    ProblemPlace place;
    size_t at = 0;
    // The first list is "objects" and each one below it "children".
    // "/objects/2/children/0/components/1/settings/speed/x" gives object {2, 0}, component 1 and
    // setting "speed"; the deeper "x" is dropped.
    for (const char* list = "objects"; at + 1 < tokens.size() && tokens[at] == list; list = "children") {
        const std::optional<size_t> index = Index(tokens[at + 1]);
        if (!index) {
            break;
        }
        place.object.push_back(*index);
        at += 2;
    }
    if (place.object.empty()) {
        return std::nullopt;
    }
    // A pointer that ends at the list itself, or has no valid index after it, still names the
    // object, with no component or setting.
    if (at < tokens.size() && tokens[at] == "components") {
        if (at + 1 < tokens.size()) {
            place.component = Index(tokens[at + 1]);
        }
        if (place.component && at + 3 < tokens.size() && tokens[at + 2] == "settings") {
            place.setting = tokens[at + 3];
        }
    } else if (at < tokens.size() && tokens[at] != "children") {
        place.setting = tokens[at];
    }
    return place;
}

bool ProblemsPanel::Update(const SceneDocument& document, const EditedGame& game) {
    if (game.game == nullptr || game.kinds == nullptr) {
        // The problems of a read-only scene are copied once, as there is no edited text to
        // compare.
        if (checked_) {
            return false;
        }
        problems_ = game.readProblems;
    } else {
        const std::string& text = document.Text().Text();
        if (checked_ && text == checkedText_) {
            return false;
        }
        // A long text that has changed is only remembered in this frame. If the next frame brings
        // the same text it is checked; if it changed again, the wait starts over. The very first
        // check never waits, because checked_ is still false.
        if (checked_ && slow_ && text != restingText_) {
            restingText_ = text;
            return true;
        }
        checkedText_ = text;
        problems_ = CheckSceneText(checkedText_, game.sceneFile, *game.game, *game.kinds).problems;
        // Measured on the text just checked, this decides whether the next change has to wait.
        slow_ = text.size() > kQuickCheckBytes;
        ++checks_;
    }
    checked_ = true;
    shown_.clear();
    for (const platform::Problem& problem : problems_) {
        // The file is named only when it is not the edited scene: a problem there reads "12:5
        // message", one elsewhere "other.json:12:5  message". A line of 0 or less leaves the
        // position out.
        std::string place = problem.file == game.sceneFile || problem.file.empty() ? "" : problem.file + ":";
        if (problem.line > 0) {
            place += std::to_string(problem.line) + ":" + std::to_string(problem.column);
        }
        shown_.push_back((place.empty() ? "" : place + "  ") + problem.message +
                         (problem.where.empty() ? "" : "  (at " + problem.where + ")"));
    }
    return false;
}

bool ProblemsPanel::Show(size_t index, platform::Runtime& runtime, const SceneDocument& document,
                         const SceneAddresses& addresses, EditSelection& selection) const {
    if (index >= problems_.size()) {
        return false;
    }
    const std::optional<ProblemPlace> place = PlaceOfPointer(problems_[index].where);
    if (!place) {
        return false;
    }
    platform::GameObject* object = ObjectAt(runtime, addresses, place->object);
    if (object == nullptr) {
        return false;
    }
    selection.Select(object);
    if (!place->component) {
        if (!place->setting.empty()) {
            selection.FocusSetting(std::nullopt, place->setting);
        }
        return true;
    }
    // When the component has no running counterpart the object stays selected, without a focused
    // setting, and the result is still true.
    if (const std::optional<size_t> component =
            RunningComponent(*object, document, place->object, *place->component)) {
        selection.FocusSetting(*component, place->setting);
    }
    return true;
}

void ProblemsPanel::Draw(platform::Runtime& runtime, const SceneDocument& document,
                         const SceneAddresses& addresses, EditSelection& selection) {
    // Cleared before the early return, so that an empty list leaves no rows of an earlier drawing.
    rows_.clear();
    if (problems_.empty()) {
        ImGui::TextDisabled("No problems: the scene checks as `pimo check` checks it.");
        return;
    }
    for (size_t index = 0; index < shown_.size(); ++index) {
        // ImGui derives an item's id from its label, so the index keeps two rows with the same
        // text apart.
        ImGui::PushID(static_cast<int>(index));
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4{1.0f, 0.55f, 0.45f, 1.0f});
        const bool clicked = ImGui::Selectable(shown_[index].c_str());
        ImGui::PopStyleColor();
        // The rectangle is that of the last item submitted, so it is read before anything else is
        // drawn.
        rows_.push_back({{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                         {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}});
        if (ImGui::IsItemHovered()) {
            // The text goes through "%s" because a message may itself contain a percent sign.
            ImGui::SetTooltip("%s", shown_[index].c_str());
        }
        if (clicked) {
            Show(index, runtime, document, addresses, selection);
        }
        ImGui::PopID();
    }
}

}  // namespace pimo
