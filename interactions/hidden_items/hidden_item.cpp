#include "interactions/hidden_items/hidden_item.h"

#include "platform/input/input.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"

using platform::FormatText;

void HiddenItem::OnCreate() {
    _mainCamera = platform::Camera::Main(GetRuntime());
    if (!Manager) {
        GetLog().Warning(FormatText("[HiddenItem] '{0}' has no Manager assigned!", Object().Name()));
    }
    // The item is found through its collider; without one no tap can reach it.
    if (platform::Collider2D::FirstOn(Object()) == nullptr) {
        GetLog().Warning(
            FormatText("HiddenItem on \"{0}\" has no 2D collider: no tap can find it", Object().Name()));
    }
}

void HiddenItem::OnFrame() {
    HandleTouch();
}

void HiddenItem::HandleTouch() {
    const platform::InputState& input = GetInput();
    if (input.TouchCount() == 0) {
        return;
    }
    // Only the first finger, and only in the frame it comes down.
    const platform::Touch& touch = input.GetTouch(0);
    if (touch.phase != platform::TouchPhase::Began) {
        return;
    }
    const platform::Camera* camera = _mainCamera.Get();
    if (camera == nullptr) {
        return;
    }
    const platform::Vector3 world = camera->ScreenToWorld({touch.position.x, touch.position.y, 0.0f});
    TrySelectAtPoint({world.x, world.y});
}

void HiddenItem::TrySelectAtPoint(platform::Vector2 worldPoint) {
    // Every waiting item asks about the same point in the same frame; the physics world answers them all
    // from one search and one ranking of its hits.
    platform::Collider2D* top = platform::Physics2D::Of(GetRuntime()).TopmostAt(worldPoint);
    if (top != nullptr && top == platform::Collider2D::FirstOn(Object())) {
        TrySelect();
    }
}

void HiddenItem::TrySelect() {
    if (_isSelected) {
        return;
    }
    _isSelected = true;
    GetLog().Info(FormatText("[HiddenItem] '{0}' clicked!", Object().Name()));
    HiddenItemManager* manager = Manager.Get();
    if (clickSound != nullptr && manager != nullptr) {
        manager->PlayItemFx(clickSound);
    }
    if (platform::ParticleEffect* sparkles = foundSparkles.Get()) {
        const platform::Vector3 at = Object().Position();
        sparkles->PlayAt({at.x, at.y});
    }
    Object().SetActive(false);
    if (manager != nullptr) {
        manager->RegisterClick(*this);
    } else {
        GetLog().Warning("[HiddenItem] No Manager assigned — click not registered!");
    }
}

void HiddenItem::OnComplete() {
    GetLog().Info(FormatText("[HiddenItem] '{0}' is part of the completed pair.", Object().Name()));
}

void HiddenItem::ResetItem() {
    _isSelected = false;
    Object().SetActive(true);
}
