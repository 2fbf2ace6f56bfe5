#pragma once

#include <optional>

#include "app/edit/edit_step.h"
#include "app/edit/edit_view.h"
#include "app/edit/scene_addresses.h"
#include "app/edit/scene_edits.h"
#include "platform/objects/entity.h"
#include "platform/objects/game_object.h"
#include "platform/objects/vector.h"

struct ImDrawList;

namespace platform {
class Runtime;
}

namespace pimo {

// Where drags come to rest when snapping is on: positions on a grid (world units, or design pixels for
// the UI), rotations in whole steps of degrees, scales in steps.
struct SnapSettings {
    bool on = false;
    float grid = 0.5f;
    float uiGrid = 10.0f;
    float degrees = 15.0f;
    float scale = 0.1f;
};

// The selection's handles in the scene view: arrows along x and y and a square between them to move it
// (or the object itself, grabbed where it is drawn), a ring to turn it and a corner square to stretch it.
// A drag writes the object's position, rotation or scale through SceneEdits as the pointer moves, and
// the whole drag is one step of the scene's history.
class TransformHandles {
public:
    enum class Handle { None, Move, MoveX, MoveY, Rotate, Scale };

    TransformHandles(platform::Runtime& runtime, SceneDocument& document, const SceneAddresses& addresses,
                     SceneEdits& edits)
        : runtime_(runtime), document_(document), addresses_(addresses), edits_(edits), step_(document) {}

    void Draw(ImDrawList& list, const EditView& view, const platform::GameObject& selected) const;
    // What a press may take: only a handle, or the selected object itself when no handle is there.
    enum class Grab { HandlesOnly, HandlesOrObject };
    // A left press at a window point: true when it took one of the handles, or the selected object;
    // what it took then follows the pointer until Release.
    bool Press(const EditView& view, platform::GameObject& selected, platform::Vector2 window, Grab grab);
    void Move(const EditView& view, platform::Vector2 window);
    void Release();
    bool Dragging() const { return dragged_ != Handle::None; }
    // Whether the pointer has gone further than a click's wobble since the press: until it has, the
    // drag changes nothing, and a press on the object that ends so is a click.
    bool Travelled() const { return travelled_; }

    SnapSettings& Snap() { return snap_; }
    // Where a handle is drawn for the object, in window points (the middle of its grip).
    std::optional<platform::Vector2> Grip(const EditView& view, const platform::GameObject& selected,
                                          Handle handle) const;

private:
    // The object's map between its world position's plane (world units, or design pixels for the UI)
    // and the window.
    platform::Vector2 ToWindow(const EditView& view, const platform::GameObject& object,
                               platform::Vector2 world) const;
    platform::Vector2 ToWorld(const EditView& view, const platform::GameObject& object,
                              platform::Vector2 window) const;
    Handle HandleAt(const EditView& view, const platform::GameObject& selected,
                    platform::Vector2 window) const;
    bool Drawable(const platform::GameObject& object) const;

    platform::Runtime& runtime_;
    SceneDocument& document_;
    const SceneAddresses& addresses_;
    SceneEdits& edits_;
    EditStep step_;
    SnapSettings snap_;

    Handle dragged_ = Handle::None;
    platform::Ref<platform::GameObject> object_;
    platform::Vector2 from_;  // the press, in window points
    bool travelled_ = false;
    platform::Vector2 startWorld_;
    platform::Vector3 startLocal_;
    platform::Vector2 startScale_;
    float startRotation_ = 0.0f;
};

}  // namespace pimo
