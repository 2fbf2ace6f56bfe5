/*
 * Runs the scene editor: events change the selection, the view or a drag, or leave a request that
 * the next editor frame carries out before it draws. The document's text leads: undo and redo step
 * it, the running scene is built again from it, and addresses carry the selection over to the new
 * objects. Panels record their rectangles as they are drawn, and later presses are tested against
 * these, so one on a panel does not reach the scene. While a play session exists it takes over the
 * frame.
 */
#include "app/edit/editor.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/edit/tree_actions.h"
#include "app/edit/tree_edits.h"
#include "platform/devices/sdl/sdl_window.h"
#include "platform/objects/camera.h"
#include "platform/objects/component.h"
#include "platform/objects/editor_guides.h"
#include "platform/objects/game_object.h"
#include "platform/render/scene_renderer.h"
#include "platform/runtime/runtime.h"

namespace pimo {

namespace {

// Widest the side panels get, in window points. Each is also held to 30% of the window, so this
// one reaches its full 260 from a window about 867 points wide.
constexpr float kTreeWidth = 260.0f;
constexpr float kSelectionWidth = 340.0f;
// The problems panel shows this many rows before it scrolls.
constexpr int kProblemRows = 6;
// One notch of the wheel zooms by this much.
constexpr float kZoomStep = 1.15f;
// The panels are placed again in each editor frame from the window's size, so the user may not
// move them and ImGui must not bring back a stored place.
constexpr ImGuiWindowFlags kFixedPanel = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;

// The problems panel's height for that many rows: its title bar, its padding and the rows.
float ProblemsPanelHeight(int rows) {
    // With a frame height of 19, padding of 8 and lines of 17, six rows need 19 + 16 + 102 = 137
    // points.
    return ImGui::GetFrameHeight() + ImGui::GetStyle().WindowPadding.y * 2.0f +
           static_cast<float>(rows) * ImGui::GetTextLineHeightWithSpacing();
}

float Length(platform::Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

platform::Vector2 FromIm(ImVec2 point) {
    return {point.x, point.y};
}

std::string ObjectPath(const platform::GameObject& object) {
    std::string path = object.Name();
    // Each parent is put in front, so Lamp in Room in House reads "House/Room/Lamp".
    for (const platform::GameObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        path = up->Name() + "/" + path;
    }
    return path;
}

}  // namespace

Editor::Editor(platform::Runtime& runtime, platform::SdlWindow& window, platform::SceneRenderer& renderer,
               std::unique_ptr<ImGuiLayer> panels, SceneDocument document, std::string sceneName,
               SceneRebuilder rebuilder, EditedGame game)
    : runtime_(runtime),
      window_(window),
      renderer_(renderer),
      panels_(std::move(panels)),
      document_(std::move(document)),
      sceneName_(std::move(sceneName)),
      game_(std::move(game)),
      rebuilder_(std::move(rebuilder)) {
    // Must come before anything asks for an address: renaming, rebuilding and the problems panel
    // all find objects through this map.
    addresses_.Map(runtime_, document_);
    view_.SetDesignSize(runtime_.GetScreenSize());
    settingsPanel_.SetRename([this](platform::GameObject& object, const std::string& name) {
        if (std::optional<ObjectAddress> address = addresses_.Of(object)) {
            // Captures the address and not the object, because the action runs in a later
            // RunPending, and an action ahead of it may have built the scene again and replaced
            // the objects.
            Later([this, address = *address, name] {
                if (std::string problem = TreeEdits(*this).Rename(address, name); !problem.empty()) {
                    ShowStatus(problem, StatusKind::Problem);
                }
            });
        }
    });
    problems_.Update(document_, game_);
    if (ReadOnly()) {
        ShowStatus("Read-only: the scene did not read. Fix the problems in its file and open it again.",
                   StatusKind::Problem);
    }
    UpdateTitle();
}

bool Editor::CloseRequested() const {
    return window_.CloseRequested();
}

void Editor::HandleEvent(const SDL_Event& event) {
    panels_->HandleEvent(event);
    window_.HandleEvent(event);
    RequestRedraw();
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            const platform::Vector2 point{static_cast<float>(event.button.x),
                                          static_cast<float>(event.button.y)};
            // A click that closes an open menu is the menu's, not the scene's.
            if (OverPanel(point) || ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId)) {
                break;
            }
            // The middle button pans and the left one selects or drags. The two keep separate
            // state, so a pan can go on during a drag.
            if (event.button.button == SDL_BUTTON_MIDDLE) {
                panning_ = true;
                panFrom_ = point;
            } else if (event.button.button == SDL_BUTTON_LEFT) {
                PressScene(point);
            }
            break;
        }
        // A release counts wherever the pointer is, so a drag or pan that ends over a panel still
        // ends.
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_MIDDLE) {
                panning_ = false;
            } else if (event.button.button == SDL_BUTTON_LEFT) {
                // A press on the selected object that never moved was a click on what lies there.
                const bool clicked = pressedOnSelection_ && handles_.Dragging() && !handles_.Travelled();
                pressedOnSelection_ = false;
                // The test for a click stands above this because it asks whether a drag is under
                // way, which is no longer so once the handles are released.
                handles_.Release();
                if (clicked) {
                    // PressScene left what it picked in stack_. The topmost object there is
                    // selected now, which may be another than the one pressed when the selected
                    // object lay beneath it.
                    selection_.Click(stack_);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (handles_.Dragging()) {
                handles_.Move(view_,
                              {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            }
            if (panning_) {
                const platform::Vector2 point{static_cast<float>(event.motion.x),
                                              static_cast<float>(event.motion.y)};
                // Each motion adds just the distance since the last one, so panFrom_ has to follow
                // the pointer; left at the press, it would count the earlier movement again every
                // time.
                view_.Pan(point - panFrom_);
                panFrom_ = point;
            }
            break;
        case SDL_MOUSEWHEEL: {
            // Zoomed about the pointer, where the wheel event says it was.
            const platform::Vector2 point{static_cast<float>(event.wheel.mouseX),
                                          static_cast<float>(event.wheel.mouseY)};
            if (!OverPanel(point) && event.wheel.y != 0) {
                // Two notches forward give 1.15 * 1.15 = 1.3225 and one back gives about 0.87, so
                // equal notches in and out cancel unless the view's limits cut in.
                view_.Zoom(point, std::pow(kZoomStep, static_cast<float>(event.wheel.y)));
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleTouch(event);
            break;
        case SDL_KEYDOWN: {
            const bool command = (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
            const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            // Save and play work even while a text field has the keyboard. The keys below check
            // WantTextInput first, so that Delete, Tab or Ctrl+Z inside a field acts on its text
            // and not on the scene.
            if (command && event.key.keysym.sym == SDLK_s) {
                Save();
            } else if (event.key.keysym.sym == SDLK_F5) {
                StartPlay();
            } else if (command && !io.WantTextInput && event.key.keysym.sym == SDLK_z) {
                // Noted, not done here: RunPending carries it out at the start of the next editor
                // frame, before any panel is drawn from objects the rebuild replaces.
                pending_ = shift ? Pending::Redo : Pending::Undo;
            } else if (command && !io.WantTextInput && event.key.keysym.sym == SDLK_y) {
                pending_ = Pending::Redo;
            } else if (command && !io.WantTextInput && event.key.keysym.sym == SDLK_d) {
                DuplicateSelected(*this);
            } else if (!io.WantTextInput && event.key.keysym.sym == SDLK_DELETE) {
                RemoveSelected(*this);
            } else if (!io.WantTextInput && event.key.keysym.sym == SDLK_TAB) {
                selection_.Cycle();
            } else if (!io.WantTextInput && event.key.keysym.sym == SDLK_ESCAPE) {
                selection_.Select(nullptr);
            } else if (!io.WantTextInput && event.key.keysym.sym == SDLK_HOME) {
                // The next editor frame sees this and calls FitView.
                fitted_ = false;
            }
            break;
        }
        default:
            break;
    }
}

Editor::Finger* Editor::FindFinger(int64_t id) {
    // Looks through the slots in use. Null means the finger is not tracked, as when it came down
    // on a panel. A slot is no lasting name for a finger, since lifting one moves the last into
    // its place.
    for (size_t index = 0; index < fingerCount_; ++index) {
        if (fingers_[index].id == id) {
            return &fingers_[index];
        }
    }
    return nullptr;
}

void Editor::HandleTouch(const SDL_Event& event) {
    const platform::Vector2 window = window_.PointSize();
    // SDL gives touches as fractions of the window, so 0.5 across a window 800 points wide is 400.
    const platform::Vector2 point{event.tfinger.x * window.x, event.tfinger.y * window.y};
    const int64_t id = event.tfinger.fingerId;
    if (event.type == SDL_FINGERDOWN) {
        // Only the first finger is tested against the panels: once one is down on the scene, the
        // second may land anywhere and still pinch.
        if (FindFinger(id) != nullptr || fingerCount_ == fingers_.size() ||
            (fingerCount_ == 0 && OverPanel(point))) {
            tapPending_ = false;  // a third finger, or a touch on a panel, is no gesture of the view
            return;
        }
        fingers_[fingerCount_++] = {id, point};
        // A tap needs a single finger from start to end. A second one clears this, so lifting both
        // after a pinch selects nothing.
        tapPending_ = fingerCount_ == 1;
        return;
    }
    Finger* finger = FindFinger(id);
    if (finger == nullptr) {
        return;
    }
    if (event.type == SDL_FINGERMOTION) {
        if (fingerCount_ == 2) {
            // With two fingers down, the other one is in whichever of slots 0 and 1 this one is
            // not.
            const Finger& other = fingers_[finger == fingers_.data() ? 1 : 0];
            const platform::Vector2 oldCentre = (finger->at + other.at) * 0.5f;
            const platform::Vector2 newCentre = (point + other.at) * 0.5f;
            const float oldSpan = Length(finger->at - other.at);
            const float newSpan = Length(point - other.at);
            // Pan first, then zoom about the new centre, so that what lay midway between the
            // fingers stays there. With one finger at 0 and the other going from 100 to 200, the
            // view pans by 50 and doubles about 100.
            view_.Pan(newCentre - oldCentre);
            // Fingers a point or less apart give no usable ratio, and a span of zero would divide
            // by zero; such a move only pans.
            if (oldSpan > 1.0f && newSpan > 1.0f) {
                view_.Zoom(newCentre, newSpan / oldSpan);
            }
        }
        // Stored last, since the pan and zoom above need the old position.
        finger->at = point;
        return;
    }
    // Read before the slot is given up below, which lowers fingerCount_. The last finger then
    // fills the gap, so the slots in use stay together at the front.
    const bool tap = tapPending_ && fingerCount_ == 1;
    *finger = fingers_[--fingerCount_];
    if (tap) {
        tapPending_ = false;
        ClickScene(point);
    }
}

void Editor::PressScene(platform::Vector2 windowPoint) {
    platform::GameObject* selected = selection_.Selected();
    // The handles of the selected object go first, as they can lie over other objects. Such a
    // press leaves stack_ and pressedOnSelection_ alone, so letting go of a handle without moving
    // it changes no selection.
    if (selected != nullptr &&
        handles_.Press(view_, *selected, windowPoint, TransformHandles::Grab::HandlesOnly)) {
        return;
    }
    // A press on the selected object, wherever it lies in what is stacked there, drags it.
    picker_.Pick(runtime_, view_.WindowToScreen(windowPoint), stack_);
    if (selected != nullptr && std::find(stack_.begin(), stack_.end(), selected) != stack_.end() &&
        handles_.Press(view_, *selected, windowPoint, TransformHandles::Grab::HandlesOrObject)) {
        // Whether this is a drag or a click shows only at the release, which reads this flag.
        pressedOnSelection_ = true;
        return;
    }
    // Reached when nothing could be grabbed: the topmost object under the press is selected at
    // once, or nothing where the stack is empty.
    selection_.Click(stack_);
}

void Editor::ClickScene(platform::Vector2 windowPoint) {
    // A tap selects without trying the handles, so unlike PressScene it never starts a drag.
    picker_.Pick(runtime_, view_.WindowToScreen(windowPoint), stack_);
    selection_.Click(stack_);
}

bool Editor::OverPanel(platform::Vector2 point) const {
    return std::any_of(panelRects_.begin(), panelRects_.end(), [&](const PanelRect& rect) {
        // The left and top edges belong to the panel, the right and bottom ones do not: a panel
        // from 0 to 260 holds 259.9 but not 260. The rectangles are those of the last DrawPanels.
        return point.x >= rect.min.x && point.x < rect.max.x && point.y >= rect.min.y && point.y < rect.max.y;
    });
}

void Editor::FitView() {
    const platform::Vector2 window = window_.PointSize();
    const float top = ImGui::GetFrameHeight();
    const float bottom = ImGui::GetFrameHeightWithSpacing();
    // The same limits as in DrawPanels, so the fitted area meets the panels. A window 600 points
    // wide gives 180 to each side and leaves 240 for the scene.
    const float left = std::min(kTreeWidth, window.x * 0.3f);
    const float right = std::min(kSelectionWidth, window.x * 0.3f);
    // At least one point each way keeps the area positive in a tiny window.
    view_.Fit({left, top}, {std::max(1.0f, window.x - left - right), std::max(1.0f, window.y - top - bottom)},
              runtime_.GetScreenSize());
    fitted_ = true;
}

void Editor::DrawFrame() {
    // An ended play is closed first, and the same call goes on to draw an ordinary editor frame,
    // so no frame is left out between the two.
    if (play_ != nullptr && (PlaySession::EscapeWaiting() || play_->Ended())) {
        StopPlay();
    }
    if (play_ != nullptr) {
        DrawPlayFrame();
        return;
    }
    // Before anything is drawn: undo, redo and put-off actions can replace the scene's objects,
    // and the panels and marks below must see the new ones.
    RunPending();
    settleFrames_ = std::max(0, settleFrames_ - 1);
    if (problems_.Update(document_, game_)) {  // checks only a text it has not checked
        RequestRedraw();
    }
    if (edits_.Count() != seenEdits_) {
        seenEdits_ = edits_.Count();
        RequestRedraw();  // a script heard the edit and may show it over the next frames
    }
    panels_->BeginFrame();
    if (!fitted_) {
        FitView();
    }
    runtime_.Frame();
    DrawPanels();
    // After the panels, because these can change the selection, and the marks should show the
    // object selected now.
    DrawMarks();
    const platform::Vector2 points = window_.PointSize();
    const platform::Vector2 pixels = window_.PixelSize();
    // A window of 800 points on 1600 pixels gives 2. Without a width the ratio falls back to 1 and
    // the division is avoided.
    const float pixelsPerPoint = points.x > 0.0f ? pixels.x / points.x : 1.0f;
    renderer_.Draw(runtime_, pixels, view_.Pixels(pixelsPerPoint));
    panels_->EndFrame();
    UpdateTitle();
}

bool Editor::StartPlay() {
    // A play already running counts as success and is not started over.
    if (play_ != nullptr) {
        return true;
    }
    std::string error;
    // Plays the document's current text, whether it has been saved or not.
    play_ = PlaySession::Start(window_, game_, sceneName_, document_.Text().Text(), sound_, error);
    if (play_ == nullptr) {
        ShowStatus("Not played: " + error, StatusKind::Problem);
        return false;
    }
    ShowStatus("Playing the scene as edited; Escape comes back to it", StatusKind::Note);
    return true;
}

void Editor::StopPlay() {
    if (play_ == nullptr) {
        return;
    }
    play_.reset();
    // The Escape that ended the play is no deselection; keys pressed during play were the game's.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    ShowStatus("Back from playing: the scene is as it was before", StatusKind::Note);
}

void Editor::DrawPlayFrame() {
    panels_->BeginFrame();
    play_->Frame();
    // Drawn straight, not as a panel, so that it shows from the play's first frame.
    constexpr const char* kMarker = "Playing - Esc to stop";
    const platform::Vector2 window = window_.PointSize();
    const ImVec2 text = ImGui::CalcTextSize(kMarker);
    const ImVec2 padding{14.0f, 7.0f};
    // The text starts on a whole point. In a window 800 wide, text of 160 starts at 320, so the
    // box runs from 306 to 494.
    const ImVec2 min{std::round((window.x - text.x) * 0.5f) - padding.x, 6.0f};
    const ImVec2 max{min.x + text.x + padding.x * 2.0f, min.y + text.y + padding.y * 2.0f};
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    list.AddRectFilled(min, max, IM_COL32(190, 30, 25, 235), 5.0f);
    list.AddText({min.x + padding.x, min.y + padding.y}, IM_COL32(255, 255, 255, 255), kMarker);
    panels_->EndFrame();
}

void Editor::DrawMarks() {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    outlines_.DrawFrameEdges(list, runtime_, view_);
    if (ReadOnly()) {
        constexpr const char* kNothing = "The scene did not read: see its problems below.";
        const platform::Letterbox& box = view_.Points();
        // Half the design size in window points, added to the offset: at scale 0.5, a screen 1000
        // wide that starts at 260 has its centre at 510.
        const platform::Vector2 centre = box.offset + runtime_.GetScreenSize() * (box.scale * 0.5f);
        const ImVec2 text = ImGui::CalcTextSize(kNothing);
        list.AddText({centre.x - text.x * 0.5f, centre.y - text.y * 0.5f}, IM_COL32(255, 255, 255, 230),
                     kNothing);
        return;
    }
    platform::EditorGuides& guides = runtime_.PerRun<platform::EditorGuides>();
    // Cleared before the check for a selection, so that the guides of an object no longer selected
    // do not stay behind, nor those of earlier frames pile up.
    guides.Clear();
    platform::GameObject* selected = selection_.Selected();
    if (selected == nullptr) {
        return;
    }
    // Comes before DrawGuides, so that the selected object's guides are gathered by the time they
    // are drawn.
    runtime_.DrawSelectedGuides(*selected);
    outlines_.DrawSelection(list, runtime_, view_, *selected);
    outlines_.DrawGuides(list, runtime_, view_, guides);
    handles_.Draw(list, view_, *selected);
}

void Editor::DrawPanels() {
    // Gathered anew in each call. A rectangle must be read between a window's Begin and End, since
    // GetWindowPos and GetWindowSize speak of the current window.
    panelRects_.clear();
    const platform::Vector2 window = window_.PointSize();
    DrawMenuBar();
    const float top = ImGui::GetFrameHeight();
    const float bottom = ImGui::GetFrameHeightWithSpacing();
    const float height = std::max(1.0f, window.y - top - bottom);

    const float treeWidth = std::min(kTreeWidth, window.x * 0.3f);
    // Of a height of 1000 the tree takes 620, and the assets below get the remaining 380, so the
    // two always meet.
    const float treeHeight = std::floor(height * 0.62f);
    ImGui::SetNextWindowPos({0.0f, top});
    ImGui::SetNextWindowSize({treeWidth, treeHeight});
    if (ImGui::Begin("Hierarchy", nullptr, kFixedPanel)) {
        hierarchy_.Draw(runtime_, selection_);
        // The popup is opened and begun inside the same window because ImGui forms its id from the
        // window around it; opened elsewhere, it would not be found.
        if (hierarchy_.TakeMenuRequest()) {
            ImGui::OpenPopup("object menu");
        }
        if (ImGui::BeginPopup("object menu")) {
            DrawObjectMenuItems(*this);
            ImGui::EndPopup();
        }
    }
    panelRects_.push_back(
        {FromIm(ImGui::GetWindowPos()), FromIm(ImGui::GetWindowPos()) + FromIm(ImGui::GetWindowSize())});
    ImGui::End();
    // Carried out once the tree is drawn and its window closed, so that the hierarchy does not
    // change while it is being walked.
    if (std::optional<HierarchyPanel::Drop> drop = hierarchy_.TakeDrop()) {
        CarryOutDrop(*this, *drop);
    }
    ImGui::SetNextWindowPos({0.0f, top + treeHeight});
    ImGui::SetNextWindowSize({treeWidth, height - treeHeight});
    if (ImGui::Begin("Assets", nullptr, kFixedPanel)) {
        assets_.Draw(rebuilder_.Catalog());
    }
    panelRects_.push_back(
        {FromIm(ImGui::GetWindowPos()), FromIm(ImGui::GetWindowPos()) + FromIm(ImGui::GetWindowSize())});
    ImGui::End();
    DrawProblemsPanel();

    const float selectionWidth = std::min(kSelectionWidth, window.x * 0.3f);
    ImGui::SetNextWindowPos({window.x - selectionWidth, top});
    ImGui::SetNextWindowSize({selectionWidth, height});
    if (ImGui::Begin("Selection", nullptr, kFixedPanel)) {
        DrawSelectionPanel();
    }
    panelRects_.push_back(
        {FromIm(ImGui::GetWindowPos()), FromIm(ImGui::GetWindowPos()) + FromIm(ImGui::GetWindowSize())});
    ImGui::End();
    DrawStatusBar();
    // Last, because it needs this frame's complete set of panel rectangles.
    AcceptSpriteInView();
}

void Editor::AcceptSpriteInView() {
    // The scene view is no ImGui window and so has no drop target of its own; the drag's payload
    // is looked at directly when the button is let go.
    const ImGuiPayload* payload = ImGui::GetDragDropPayload();
    if (payload == nullptr || !payload->IsDataType(HierarchyPanel::kSpritePayload) ||
        !ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
        return;
    }
    const platform::Vector2 point = FromIm(ImGui::GetMousePos());
    const platform::Camera* camera = platform::Camera::Main(runtime_);
    if (OverPanel(point) || camera == nullptr) {
        return;
    }
    const platform::Vector2 screen = view_.WindowToScreen(point);
    // The point goes from the window to the game's screen and from there to the world, which takes
    // a main camera; without one the drop is ignored.
    const platform::Vector3 world = camera->ScreenToWorld({screen.x, screen.y, 0.0f});
    DropSpriteInView(
        *this, std::string(static_cast<const char*>(payload->Data), static_cast<size_t>(payload->DataSize)),
        {world.x, world.y});
}

void Editor::DrawMenuBar() {
    if (ImGui::BeginMainMenuBar()) {
        if (ImGui::BeginMenu("File")) {
            if (ImGui::MenuItem("Save", "Ctrl+S", false, document_.Edited() && !ReadOnly())) {
                Save();
            }
            // Offered only after a save has failed; the next one that succeeds turns it off again.
            if (ImGui::MenuItem("Save over the changed file", nullptr, false, saveRefused_)) {
                Save(Overwrite::Always);
            }
            ImGui::EndMenu();
        }
        if (ImGui::BeginMenu("Edit")) {
            if (ImGui::MenuItem("Undo", "Ctrl+Z", false, document_.CanUndo())) {
                // Like the key, the menu only leaves a request, as the panels of this frame have
                // yet to be drawn from the current objects.
                pending_ = Pending::Undo;
            }
            if (ImGui::MenuItem("Redo", "Ctrl+Shift+Z", false, document_.CanRedo())) {
                pending_ = Pending::Redo;
            }
            ImGui::EndMenu();
        }
        if (!ReadOnly()) {
            DrawObjectMenu(*this);  // a scene that did not read has no tree to change
        }
        if (ImGui::BeginMenu("Play")) {
            if (ImGui::MenuItem("Play the scene as edited", "F5", false, !ReadOnly())) {
                StartPlay();
            }
            ImGui::EndMenu();
        }
        if (ImGui::BeginMenu("View")) {
            if (ImGui::MenuItem("Fit the game screen", "Home")) {
                fitted_ = false;
            }
            // A reference, so the widgets below write straight into the settings the handles use.
            SnapSettings& snap = handles_.Snap();
            ImGui::MenuItem("Snap drags", nullptr, &snap.on);
            ImGui::SetNextItemWidth(ImGui::GetFontSize() * 6.0f);
            ImGui::DragFloat("grid, world units", &snap.grid, 0.01f, 0.01f, 100.0f, "%g");
            ImGui::SetNextItemWidth(ImGui::GetFontSize() * 6.0f);
            ImGui::DragFloat("grid, UI pixels", &snap.uiGrid, 0.5f, 1.0f, 1000.0f, "%g");
            ImGui::EndMenu();
        }
        ImGui::TextDisabled("%s%s", sceneName_.c_str(), document_.Edited() ? "  (edited)" : "");
        panelRects_.push_back(
            {FromIm(ImGui::GetWindowPos()), FromIm(ImGui::GetWindowPos()) + FromIm(ImGui::GetWindowSize())});
        ImGui::EndMainMenuBar();
    }
}

void Editor::DrawSelectionPanel() {
    platform::GameObject* selected = selection_.Selected();
    if (selected == nullptr) {
        ImGui::TextWrapped(
            "Click an object in the scene or the tree. Tab goes through what lies under the last "
            "click; middle drag pans, the wheel zooms, Home fits the screen.");
        settingsPanel_.Draw(nullptr);
        return;
    }
    // The path is built again only when the selection count has moved, which spares the walk up
    // the parents in other frames.
    if (selection_.Changes() != pathOfSelection_) {
        pathOfSelection_ = selection_.Changes();
        selectedPath_ = ObjectPath(*selected);
    }
    ImGui::TextDisabled("%s%s", selectedPath_.c_str(), selected->ActiveInHierarchy() ? "" : "  (inactive)");
    settingsPanel_.Draw(selected);
    focusMark_.Draw(selection_, settingsPanel_);
}

// Between the side panels, over the foot of the scene view: one line when all is well, a few rows of
// problems otherwise.
void Editor::DrawProblemsPanel() {
    const platform::Vector2 window = window_.PointSize();
    const float left = std::min(kTreeWidth, window.x * 0.3f);
    const float right = std::min(kSelectionWidth, window.x * 0.3f);
    // The panel shows one to six rows: no problems still take one row, four take four, and forty
    // take six and scroll.
    const size_t count = problems_.Problems().size();
    // Room for the scroll bar a long problem brings.
    const float height = ProblemsPanelHeight(std::clamp(static_cast<int>(count), 1, kProblemRows)) +
                         (count > 0 ? ImGui::GetStyle().ScrollbarSize : 0.0f);
    const float bottom = ImGui::GetFrameHeightWithSpacing();
    ImGui::SetNextWindowPos({left, window.y - bottom - height});
    ImGui::SetNextWindowSize({std::max(1.0f, window.x - left - right), height});
    char title[48];
    // ImGui takes a window's id from what follows "###", so the count in the title can change
    // without making it a different window.
    std::snprintf(title, sizeof title, "Problems (%zu)###problems", count);
    if (ImGui::Begin(title, nullptr, kFixedPanel | ImGuiWindowFlags_HorizontalScrollbar)) {
        problems_.Draw(runtime_, document_, addresses_, selection_);
    }
    panelRects_.push_back(
        {FromIm(ImGui::GetWindowPos()), FromIm(ImGui::GetWindowPos()) + FromIm(ImGui::GetWindowSize())});
    ImGui::End();
}

void Editor::DrawStatusBar() {
    const platform::Vector2 window = window_.PointSize();
    const float height = ImGui::GetFrameHeightWithSpacing();
    ImGui::SetNextWindowPos({0.0f, window.y - height});
    ImGui::SetNextWindowSize({window.x, height});
    // Pushed before Begin, which reads the window padding, and popped after End to keep it from
    // other windows.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {8.0f, 3.0f});
    if (ImGui::Begin("##status", nullptr,
                     kFixedPanel | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar)) {
        if (status_.empty()) {
            ImGui::TextDisabled("%s", document_.File().generic_string().c_str());
        } else if (statusIsProblem_) {
            // Messages go through "%s" so that a percent sign in one is shown and not read as a
            // format.
            ImGui::TextColored({1.0f, 0.45f, 0.35f, 1.0f}, "%s", status_.c_str());
        } else {
            ImGui::TextUnformatted(status_.c_str());
        }
    }
    panelRects_.push_back(
        {FromIm(ImGui::GetWindowPos()), FromIm(ImGui::GetWindowPos()) + FromIm(ImGui::GetWindowSize())});
    ImGui::End();
    ImGui::PopStyleVar();
}

SaveOutcome Editor::Save(Overwrite overwrite) {
    if (ReadOnly()) {
        SaveOutcome refused{false, "Not saved: the scene is open read-only, as it did not read"};
        ShowStatus(refused.message, StatusKind::Problem);
        return refused;
    }
    SaveOutcome outcome = document_.Save(overwrite);
    // Turns on the menu's item for saving over the file, or turns it off after a success.
    saveRefused_ = !outcome.saved;
    ShowStatus(outcome.message, outcome.saved ? StatusKind::Note : StatusKind::Problem);
    return outcome;
}

void Editor::RunPending() {
    // What the last drawing asked for comes first: it was made from the objects that drawing showed.
    std::vector<std::function<void()>> actions;
    // Taken out before running, so that an action may ask for more: that lands in the emptied
    // later_ and waits for the next editor frame instead of growing the list being walked.
    actions.swap(later_);
    for (const std::function<void()>& action : actions) {
        action();
    }
    const Pending pending = pending_;
    // Cleared before acting, so that one request is carried out once.
    pending_ = Pending::None;
    if (pending == Pending::Undo && !Undo()) {
        ShowStatus("nothing to undo", StatusKind::Note);
    } else if (pending == Pending::Redo && !Redo()) {
        ShowStatus("nothing to redo", StatusKind::Note);
    }
}

bool Editor::Undo() {
    if (!document_.Undo()) {
        return false;
    }
    if (!RebuildScene()) {
        document_.Redo();  // the file and the running scene stay as one; the status line says why
    }
    // True says there was a step to undo, even if the rebuild failed. RunPending then leaves the
    // failure's message standing and does not write "nothing to undo" over it.
    return true;
}

bool Editor::Redo() {
    if (!document_.Redo()) {
        return false;
    }
    // As in Undo, the text has already moved by now because the rebuild reads it, so a failure has
    // to step it back.
    if (!RebuildScene()) {
        document_.Undo();
    }
    return true;
}

bool Editor::RebuildScene(std::optional<ObjectAddress> select) {
    // The address is taken while the old objects and their map still stand. An address from the
    // caller goes first, for an edit that wants another object selected afterwards.
    if (!select && selection_.Selected() != nullptr) {
        select = addresses_.Of(*selection_.Selected());
    }
    if (std::string problem = rebuilder_.Rebuild(runtime_, document_.Text().Text()); !problem.empty()) {
        ShowStatus("the scene was not built again: " + problem, StatusKind::Problem);
        return false;
    }
    // Mapped before ObjectAt, which compares the new objects' addresses. If none matches, as when
    // undo removed the object, nothing is selected.
    addresses_.Map(runtime_, document_);
    selection_.Select(select ? ObjectAt(*select) : nullptr);
    ++rebuilds_;
    RequestRedraw();
    return true;
}

platform::GameObject* Editor::ObjectAt(const ObjectAddress& address) {
    platform::GameObject* found = nullptr;
    // The lambda gets itself as an argument so that it can call itself for the children.
    const auto visit = [&](auto& self, platform::GameObject& object) -> void {
        // The walk over the roots is not broken off, so once there is a match the remaining
        // objects return here at once.
        if (found != nullptr) {
            return;
        }
        if (addresses_.Of(object) == address) {
            found = &object;
            return;
        }
        for (size_t index = 0; index < object.ChildCount(); ++index) {
            self(self, *object.Child(index));
        }
    };
    runtime_.ForEachRootInPlay([&](platform::GameObject& root) { visit(visit, root); });
    return found;
}

void Editor::ShowStatus(std::string message, StatusKind kind) {
    status_ = std::move(message);
    statusIsProblem_ = kind == StatusKind::Problem;
    RequestRedraw();
}

void Editor::UpdateTitle() {
    const bool edited = document_.Edited();
    // Called in every editor frame, but the window is touched only the first time and when the
    // edited mark comes or goes.
    if (titleShown_ && edited == titleShowsEdited_) {
        return;
    }
    window_.SetTitle(sceneName_ + (edited ? " *" : "") + " - pimo edit");
    titleShown_ = true;
    titleShowsEdited_ = edited;
}

}  // namespace pimo
