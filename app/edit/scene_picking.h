#pragma once

#include <vector>

#include "platform/objects/vector.h"
#include "platform/ui/ui_layout.h"

namespace platform {
class Collider2D;
class GameObject;
class Runtime;
}  // namespace platform

namespace pimo {

// What lies under a point of the game screen, first what a tap there would reach, ranked as the game's own
// taps rank it: the UI elements that take presses from the top of the UI's draw order down, then the
// scene's colliders by the sprite sorting rule (platform::SpriteRankOf; equal ranks in the order their
// colliders were made). Then the UI elements a tap passes through (labels, backgrounds), topmost first,
// so that a click selects what a child's tap would hit, and what else is drawn there is one Tab away.
// An object is listed once, at its highest place.
class ScenePicker {
public:
    // `screenPoint` in game-screen pixels from the bottom-left corner.
    void Pick(platform::Runtime& runtime, platform::Vector2 screenPoint,
              std::vector<platform::GameObject*>& stack);

private:
    void AddColliders(platform::Runtime& runtime, platform::Vector2 screenPoint,
                      std::vector<platform::GameObject*>& stack);

    platform::UiLayout layout_;
    std::vector<platform::Collider2D*> colliders_;
};

}  // namespace pimo
