/*
 * Adds the script types of the button, click, drag, feeding and hidden-item interactions to the
 * registry the caller passes in, one Add call per type, and keeps no state of its own. A new
 * script type needs both its header above and its own line in the function.
 */
#include "interactions/kinds.h"

#include "interactions/button_counter/random_button_press_trigger.h"
#include "interactions/click_mover/game_event_sender.h"
#include "interactions/click_mover/sprite_click_mover.h"
#include "interactions/drag_and_snap/drag1.h"
#include "interactions/drag_and_snap/drag2.h"
#include "interactions/drag_and_snap/drag_drop_control.h"
#include "interactions/drag_and_snap/draggable_item.h"
#include "interactions/feeding/draggable_food.h"
#include "interactions/feeding/draggable_food_ui.h"
#include "interactions/feeding/food_test.h"
#include "interactions/feeding/foodtest01.h"
#include "interactions/hidden_items/hidden_item.h"
#include "interactions/hidden_items/hidden_item_manager.h"

namespace interactions {

void RegisterInteractionsKinds(platform::KindRegistry& kinds) {
    kinds.Add<DraggableItem>();
    kinds.Add<Drag1>();
    kinds.Add<Drag2>();
    kinds.Add<DragDropControl>();
    // FoodTest and Foodtest01 are separate types despite their similar names, so each has its own
    // line.
    kinds.Add<FoodTest>();
    kinds.Add<DraggableFood>();
    kinds.Add<Foodtest01>();
    kinds.Add<DraggableFoodUI>();
    kinds.Add<HiddenItem>();
    kinds.Add<HiddenItemManager>();
    kinds.Add<RandomButtonPressTrigger>();
    kinds.Add<SpriteClickMover>();
    kinds.Add<GameEventSender>();
}

}  // namespace interactions
