#pragma once

#include <vector>

#include "platform/vector.h"

namespace platform {

class GameObject;
class Runtime;

// Where the UI sits on the game screen, for whoever draws it and whoever routes the pointer to it.
//
// Design pixels: the game screen's own pixels (Runtime::ScreenSize, the window device's design size; the
// headless device's 1080 x 1920 by default), measured from the centre of the screen, x to the right and y
// up. A window that is larger, smaller or of another aspect scales and letterboxes this canvas; the device
// maps its events back, so input always arrives in game-screen pixels. InputState's pointer and touch
// positions are those same pixels measured from the screen's bottom-left corner, y up: ScreenToDesign and
// DesignToScreen are the one place that converts between the two.
Vector2 ScreenToDesign(Vector2 screenPosition, Vector2 screenSize);
Vector2 DesignToScreen(Vector2 designPosition, Vector2 screenSize);

// An axis-aligned rectangle in design pixels.
struct UiRect {
    Vector2 centre;
    Vector2 size;  // width and height; a negative or NaN extent covers nothing

    Vector2 Min() const { return centre - size * 0.5f; }
    Vector2 Max() const { return centre + size * 0.5f; }
    // Edges included.
    bool Contains(Vector2 point) const;
};

// Whether the UI draws the object: it carries a UiRectangle, UiImage, TextLabel, UiButton or UiSlider.
bool IsUiElement(const GameObject& object);

// A UI element's rectangle: held at its object's world position (x, y) read as design pixels by its
// UiRectangle's pivot (the centre unless set), with that rectangle's size. An element without a UiRectangle
// stretches to the nearest ancestor's size (a hint image over its pad), or to the whole screen when no
// ancestor has one (a background, a full-screen panel). Costs a walk up the ancestors; UiLayout lays out a
// whole scene in one pass instead.
UiRect UiElementRect(const GameObject& object, Vector2 screenSize);

// One UI element as laid out.
struct UiElement {
    GameObject* object = nullptr;
    UiRect rect;
};

// Every active UI element of a run, laid out in one pass over the objects (linear in their number).
//
// Draw order is bottom first: root objects in the order they were made, each object before its children,
// children in their order, so a later child, or a later root such as a pause screen, lies on top. Hit
// testing walks the same list from the end. Non-UI objects are not listed, but the UI elements beneath
// them are. Laying out again reuses the list's memory, so a steady scene allocates nothing.
class UiLayout {
public:
    void Build(const Runtime& runtime);

    // Bottom first.
    const std::vector<UiElement>& DrawOrder() const { return elements_; }
    // Topmost first.
    auto TopToBottom() const { return ReverseView{elements_}; }

private:
    struct ReverseView {
        const std::vector<UiElement>& elements;
        auto begin() const { return elements.rbegin(); }
        auto end() const { return elements.rend(); }
    };

    void Visit(GameObject& object, Vector3 parentPosition, Vector2 inheritedSize);

    std::vector<UiElement> elements_;
};

}  // namespace platform
