#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/edit/assets_panel.h"
#include "app/edit/edit_selection.h"
#include "app/edit/edit_view.h"
#include "app/edit/edited_game.h"
#include "app/edit/focus_mark.h"
#include "app/edit/hierarchy_panel.h"
#include "app/edit/imgui_layer.h"
#include "app/edit/play_session.h"
#include "app/edit/problems_panel.h"
#include "app/edit/scene_addresses.h"
#include "app/edit/scene_document.h"
#include "app/edit/scene_edits.h"
#include "app/edit/scene_outlines.h"
#include "app/edit/scene_picking.h"
#include "app/edit/scene_rebuilder.h"
#include "app/edit/settings_panel.h"
#include "app/edit/transform_handles.h"

union SDL_Event;

namespace platform {
class Runtime;
class SceneRenderer;
class SdlWindow;
}  // namespace platform

namespace pimo {

// One scene open for editing in a window: the running scene (in the editing run mode), its file, the
// designer's view and selection, and the panels. It routes the window's events to the panels or to the
// scene view, and draws a frame when asked. Every edit goes through Document(); tools that show or change
// the selected object find its place in the file through Addresses().
class Editor {
public:
    // A message in the status line tells of a problem or is only a note.
    enum class StatusKind { Note, Problem };

    // The runtime has the scene loaded, unless the game did not read: then the scene is open read-only,
    // with the read's problems shown. The window's GL context is current.
    Editor(platform::Runtime& runtime, platform::SdlWindow& window, platform::SceneRenderer& renderer,
           std::unique_ptr<ImGuiLayer> panels, SceneDocument document, std::string sceneName,
           SceneRebuilder rebuilder, EditedGame game = {});

    void HandleEvent(const SDL_Event& event);
    // Runs the scene's frame and draws it with the panels and marks over it, into the back buffer.
    void DrawFrame();
    // Whether the panels need another frame to settle (a hover, an opening tree) before the editor may
    // wait for input.
    bool WantsAnotherFrame() const { return settleFrames_ > 0 || play_ != nullptr; }
    bool CloseRequested() const;

    // Saves the scene file (see SceneDocument::Save); what happened shows in the status line.
    SaveOutcome Save(Overwrite overwrite = Overwrite::IfUnchanged);

    // F5: plays the scene as edited, in this window, until Escape (see PlaySession). The editing scene
    // is not run meanwhile, so play comes back to it as it was.
    bool StartPlay();
    void StopPlay();
    bool Playing() const { return play_ != nullptr; }
    // The running play; null when none.
    PlaySession* Play() { return play_.get(); }
    // A scene that did not read: shown with its problems, never saved nor played.
    bool ReadOnly() const { return game_.game == nullptr; }
    ProblemsPanel& Problems() { return problems_; }
    // The mark on the settings panel's setting a problem pointed at.
    const FocusMark& Focused() const { return focusMark_; }

    // The editing runtime, which a play leaves alone.
    // Undoes or redoes the document's last step (see SceneDocument::Undo) and builds the running scene
    // again from the text, keeping the selection when its place in the file still holds an object. False
    // when there was nothing to undo or redo. Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y, and the Edit menu, ask for
    // them between frames.
    bool Undo();
    bool Redo();
    // Builds the running scene again from the document's text (after a change of the tree), then selects
    // the object at `select` (nothing for the empty address), or keeps the selection's place in the file
    // when none is given. False, with the problems in the status line and the scene as it was, when the
    // text does not build.
    bool RebuildScene(std::optional<ObjectAddress> select = std::nullopt);
    // The object of the running scene the file's object at `address` became; null when none.
    platform::GameObject* ObjectAt(const ObjectAddress& address);
    const SceneRebuilder& Rebuilder() const { return rebuilder_; }
    // Runs an action at the start of the next frame, before anything of the scene is drawn: a change of
    // the tree asked for while a panel is drawn (the build it makes frees the objects the panels show).
    void Later(std::function<void()> action) {
        later_.push_back(std::move(action));
        RequestRedraw();
    }
    // Counts the builds of the scene since it opened: whoever keeps an object of the scene between frames
    // looks for it again (by its address) when this changed, since a build replaces every object.
    uint64_t Rebuilds() const { return rebuilds_; }

    platform::Runtime& GetRuntime() { return runtime_; }
    platform::SdlWindow& Window() { return window_; }
    EditSelection& Selection() { return selection_; }
    SceneDocument& Document() { return document_; }
    const SceneAddresses& Addresses() const { return addresses_; }
    // Edits that reach both the running scene and its file.
    SceneEdits& Edits() { return edits_; }
    EditView& View() { return view_; }
    const HierarchyPanel& Hierarchy() const { return hierarchy_; }
    SettingsPanel& SettingsView() { return settingsPanel_; }
    TransformHandles& Handles() { return handles_; }
    const AssetsPanel& Assets() const { return assets_; }
    // The last message the editor showed the designer (a save, a refusal).
    const std::string& Status() const { return status_; }
    void ShowStatus(std::string message, StatusKind kind);
    // Asks for frames after a change the editor did not see come in as an event.
    void RequestRedraw() { settleFrames_ = std::max(settleFrames_, 2); }

private:
    struct PanelRect {
        platform::Vector2 min, max;
    };
    // A finger on the scene view, in window points.
    struct Finger {
        int64_t id = 0;
        platform::Vector2 at;
    };

    void DrawPanels();
    void DrawMenuBar();
    void DrawSelectionPanel();
    void DrawStatusBar();
    void DrawProblemsPanel();
    void DrawPlayFrame();
    void DrawMarks();
    void AcceptSpriteInView();
    bool OverPanel(platform::Vector2 point) const;
    void FitView();
    void ClickScene(platform::Vector2 windowPoint);
    // A left press on the scene view: a handle or the selected object to drag, else a click.
    void PressScene(platform::Vector2 windowPoint);
    void HandleTouch(const SDL_Event& event);
    Finger* FindFinger(int64_t id);
    void UpdateTitle();
    // Undo and redo asked for while panels are drawn wait for the next frame's start, so that no panel
    // draws objects the rebuild freed.
    enum class Pending { None, Undo, Redo };
    void RunPending();

    platform::Runtime& runtime_;
    platform::SdlWindow& window_;
    platform::SceneRenderer& renderer_;
    std::unique_ptr<ImGuiLayer> panels_;
    SceneDocument document_;
    std::string sceneName_;
    EditedGame game_;
    SceneAddresses addresses_;
    SceneEdits edits_{runtime_, document_, addresses_};
    SceneRebuilder rebuilder_;
    Pending pending_ = Pending::None;
    uint64_t rebuilds_ = 0;
    std::vector<std::function<void()>> later_;  // in the order asked
    uint64_t seenEdits_ = 0;
    EditSelection selection_;
    EditView view_;
    ScenePicker picker_;
    std::vector<platform::GameObject*> stack_;
    HierarchyPanel hierarchy_;
    ProblemsPanel problems_;
    FocusMark focusMark_;
    PlaySound sound_;
    std::unique_ptr<PlaySession> play_;
    SettingsPanel settingsPanel_{runtime_, document_, addresses_, edits_};
    TransformHandles handles_{runtime_, document_, addresses_, edits_};
    AssetsPanel assets_;
    SceneOutlines outlines_;
    std::vector<PanelRect> panelRects_;
    std::string status_;
    bool statusIsProblem_ = false;
    bool saveRefused_ = false;
    bool fitted_ = false;
    bool panning_ = false;
    bool pressedOnSelection_ = false;  // the press may yet be a click, if the pointer stays
    platform::Vector2 panFrom_;
    // Two fingers pan and pinch the view; one that lifts without a second having come down taps.
    std::array<Finger, 2> fingers_{};
    size_t fingerCount_ = 0;
    bool tapPending_ = false;
    int settleFrames_ = 2;
    bool titleShown_ = false;
    bool titleShowsEdited_ = false;
    // The selection's path of names, made again only when the selection changes.
    std::string selectedPath_;
    uint64_t pathOfSelection_ = 0;
};

}  // namespace pimo
