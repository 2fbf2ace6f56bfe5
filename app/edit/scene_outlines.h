#pragma once

#include "app/edit/edit_view.h"
#include "platform/physics/collider_shape_2d.h"

struct ImDrawList;

namespace platform {
class EditorGuides;
class GameObject;
class Runtime;
}  // namespace platform

namespace pimo {

// Draws the editor's marks over the scene view, in window points: the game screen's edge, the main
// camera's view, the selection's colliders and UI rectangle, and the guides its scripts asked for. Keeps
// its buffers, so a steady frame allocates nothing.
class SceneOutlines {
public:
    void DrawFrameEdges(ImDrawList& list, platform::Runtime& runtime, const EditView& view);
    void DrawSelection(ImDrawList& list, platform::Runtime& runtime, const EditView& view,
                       const platform::GameObject& selected);
    void DrawGuides(ImDrawList& list, platform::Runtime& runtime, const EditView& view,
                    const platform::EditorGuides& guides);

private:
    void DrawCollider(ImDrawList& list, platform::Runtime& runtime, const EditView& view,
                      const platform::GameObject& object);

    platform::ColliderShape2D shape_;
};

}  // namespace pimo
