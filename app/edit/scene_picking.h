#pragma once

#include <vector>

#include "platform/ui/ui_layout.h"
#include "platform/vector.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace pimo {

// What lies under a point of the game screen, topmost first, ranked as the game's own taps rank it: the
// UI's elements from the top of its draw order down, then the scene's colliders by the sprite sorting
// rule (platform::SpriteRankOf; equal ranks in the order their colliders were made). Unlike a tap it
// lists every UI element there, whether or not it takes presses, so that a label or a picture can be
// picked too. An object is listed once, at its highest place.
class ScenePicker {
public:
    // `screenPoint` in game-screen pixels from the bottom-left corner.
    void Pick(platform::Runtime& runtime, platform::Vector2 screenPoint,
              std::vector<platform::GameObject*>& stack);

private:
    platform::UiLayout layout_;
};

}  // namespace pimo
