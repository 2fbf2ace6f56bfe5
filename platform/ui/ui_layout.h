#pragma once

#include <vector>

#include "platform/objects/color.h"
#include "platform/objects/transform_2d.h"
#include "platform/objects/vector.h"

namespace platform {

class GameObject;
class Runtime;

// Where the UI sits on the game screen, for whoever draws it and whoever routes the pointer to it.
//
// Design pixels: the game screen's own pixels (Runtime::GetScreenSize, the window device's design size; the
// headless device's 1080 x 1920 by default), measured from the centre of the screen, x to the right and y
// up. A window that is larger, smaller or of another aspect scales and letterboxes this canvas; the device
// maps its events back, so input always arrives in game-screen pixels. InputState's pointer and touch
// positions are those same pixels measured from the screen's bottom-left corner, y up: ScreenToDesign and
// DesignToScreen are the one place that converts between the two.
Vector2 ScreenToDesign(Vector2 screenPosition, Vector2 screenSize);
Vector2 DesignToScreen(Vector2 designPosition, Vector2 screenSize);

// A rectangle in design pixels, laid along its own axes: the screen's for a plain element, or turned,
// mirrored and slanted as its object's world map turns, mirrors and slants it. `size` is measured along
// those axes, so a point `offset` from the centre in them lies at centre + xAxis * offset.x +
// yAxis * offset.y: the element's own world map, its stretch taken into the size.
struct UiRect {
    Vector2 centre;
    Vector2 size;  // width and height; a negative or NaN extent covers nothing
    // The rectangle's left-to-right and bottom-to-top directions on the screen, each one design pixel
    // long; a mirrored element's yAxis lies a quarter turn clockwise from its xAxis instead of
    // counter-clockwise.
    Vector2 xAxis{1.0f, 0.0f};
    Vector2 yAxis{0.0f, 1.0f};

    // Laid along the screen's own axes: a plain sum of centre and offsets places it.
    bool IsUpright() const {
        return xAxis.x == 1.0f && xAxis.y == 0.0f && yAxis.x == 0.0f && yAxis.y == 1.0f;
    }
    // The lowest and highest corners, where they lie when the rectangle is upright.
    Vector2 Min() const { return centre - size * 0.5f; }
    Vector2 Max() const { return centre + size * 0.5f; }
    // Edges included; a turned or mirrored rectangle is hit where it is drawn.
    bool Contains(Vector2 point) const;
    // A point given relative to the centre along the rectangle's own axes, in design pixels.
    Vector2 FromOwnAxes(Vector2 offset) const;
};

// Whether the UI draws the object: it carries a UiRectangle, UiImage, TextLabel, UiButton or UiSlider.
bool IsUiElement(const GameObject& object);

// A UI element's rectangle: held at its object's world position (x, y) read as design pixels by its
// UiRectangle's pivot (the centre unless set), with that rectangle's size laid along the object's world
// map: stretched, turned and mirrored (a negative scale) as the map is. An element without a UiRectangle
// takes the nearest ancestor's laid-out size and is held by that ancestor's pivot, so at the ancestor's
// position it covers exactly the ancestor's rectangle (a hint image over its pad, however the pad is
// held); with no such ancestor it takes the whole screen, by its centre (a background, a full-screen
// panel). Costs a walk up the ancestors; UiLayout lays out a whole scene in one pass instead.
UiRect UiElementRect(const GameObject& object, Vector2 screenSize);

// What an element without a UiRectangle covers: its nearest ancestor's laid-out size, held by that
// ancestor's pivot; the whole screen, by its centre, when no ancestor has a rectangle.
struct UiHeldArea {
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};
};

// One UI element as laid out.
struct UiElement {
    GameObject* object = nullptr;
    UiRect rect;
    Color tint = Color::White();  // laid out with poses: their tints from the root down
    float stretch = 1.0f;         // how much larger than its settings it is drawn: text grows with it
};

// Every active UI element of a run, laid out in one pass over the objects (linear in their number).
//
// Draw order is bottom first: root objects in the order they were made, each object before its children,
// children in their order, so a later child, or a later root such as a pause screen, lies on top. Hit
// testing walks the same list from the end. Non-UI objects are not listed, but the UI elements beneath
// them are. Laying out again reuses the list's memory, so a steady scene allocates nothing.
class UiLayout {
public:
    // Poses::Animated: each object also moved, stretched and turned as its animation shows it (and a
    // refused button shaken); the drawing does this, while taps and scripts see the UI as its settings
    // place it.
    enum class Poses { Settled, Animated };
    void Build(const Runtime& runtime, Poses poses = Poses::Settled);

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

    void Visit(GameObject& object, const Affine2D& parentWorld, const UiHeldArea& inherited,
               const Color& parentTint);

    std::vector<UiElement> elements_;
    bool withPoses_ = false;
    double now_ = 0.0;
};

}  // namespace platform
