#include "platform/ui/ui_layout.h"

#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "platform/ui/ui_slider.h"

namespace platform {

Vector2 ScreenToDesign(Vector2 screenPosition, Vector2 screenSize) {
    return screenPosition - screenSize * 0.5f;
}

Vector2 DesignToScreen(Vector2 designPosition, Vector2 screenSize) {
    return designPosition + screenSize * 0.5f;
}

bool UiRect::Contains(Vector2 point) const {
    const Vector2 low = Min();
    const Vector2 high = Max();
    // Written so that a NaN anywhere compares false and covers nothing.
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
}

bool IsUiElement(const GameObject& object) {
    return object.GetComponent<UiRectangle>() != nullptr || object.GetComponent<UiImage>() != nullptr ||
           object.GetComponent<TextLabel>() != nullptr || object.GetComponent<UiButton>() != nullptr ||
           object.GetComponent<UiSlider>() != nullptr;
}

UiRect UiElementRect(const GameObject& object, Vector2 screenSize) {
    const Vector3 position = object.Position();
    Vector2 centre{position.x, position.y};
    if (const UiRectangle* own = object.GetComponent<UiRectangle>()) {
        return {own->CentreFor(centre), {own->Width(), own->Height()}};
    }
    Vector2 size = screenSize;
    for (const GameObject* holder = object.Parent(); holder != nullptr; holder = holder->Parent()) {
        if (const UiRectangle* rectangle = holder->GetComponent<UiRectangle>()) {
            size = {rectangle->Width(), rectangle->Height()};
            break;
        }
    }
    return {centre, size};
}

void UiLayout::Build(const Runtime& runtime) {
    elements_.clear();
    const Vector2 screenSize = runtime.ScreenSize();
    runtime.ForEachActiveRoot([&](GameObject& root) { Visit(root, Vector3{}, screenSize); });
}

void UiLayout::Visit(GameObject& object, Vector3 parentPosition, Vector2 inheritedSize) {
    // World positions add up along the way down, as GameObject::Position does, without walking back up.
    const Vector3 position = parentPosition + object.LocalPosition();
    Vector2 size = inheritedSize;
    Vector2 centre{position.x, position.y};
    if (const UiRectangle* rectangle = object.GetComponent<UiRectangle>()) {
        size = {rectangle->Width(), rectangle->Height()};
        centre = rectangle->CentreFor(centre);
    }
    if (IsUiElement(object)) {
        elements_.push_back({&object, {centre, size}});
    }
    for (GameObject* child : object.Children()) {
        if (child->ActiveInHierarchy() && !child->IsTemplate()) {
            Visit(*child, position, size);
        }
    }
}

}  // namespace platform
