/*
 * Keeps a row of items centred on a chosen index. The centred index is the goal and changes at
 * once, while the fractional scroll position chases it frame by frame, and each item is placed by
 * its distance from that scroll position. A click comes in through ReportClick, passes the
 * replaceable OnItemsClicked and ends at the listeners. OnCreate has to run first, as it gives the
 * items their numbers and their way back to the manager.
 */
#include "platform/gallery/gallery_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/input/time.h"
#include "platform/objects/game_object.h"

namespace platform {

namespace {
// Closer than this, in items, the scroll lands on its target.
constexpr float kSettleDistance = 0.001f;
}  // namespace

void GalleryManager::Declare(Declaration<GalleryManager>& declaration) {
    declaration.Field("items", &GalleryManager::items)
        .Means("the gallery's items, in order")
        .Field("itemSpacing", &GalleryManager::itemSpacing)
        .Means(
            "distance between neighbouring item centres, in the items' parent's units (design pixels in a "
            "UI)")
        .Field("snapSpeed", &GalleryManager::snapSpeed)
        .Means("how fast the row settles: each frame covers its real seconds times this of the scroll left")
        .Field("startIndex", &GalleryManager::startIndex)
        .Means("the item centred when the gallery starts, from 0")
        .Field("scrollToClickedItem", &GalleryManager::scrollToClickedItem)
        .Means("a click on a side item brings it to the centre")
        .Field("showLevelNameAsTitle", &GalleryManager::showLevelNameAsTitle)
        .Means("show the centred item's levelName in titleLabel")
        .Field("titleLabel", &GalleryManager::titleLabel)
        .Means("the label that shows the centred item's title")
        .State("centeredIndex", &GalleryManager::centeredIndex_)
        .Means("the item now centred, from 0")
        .Operation<&GalleryManager::ScrollTo>("ScrollTo")
        .Means("scroll so that the item at this position, from 0, is centred")
        .Operation<&GalleryManager::Next>("Next")
        .Means("scroll to the next item")
        .Operation<&GalleryManager::Previous>("Previous")
        .Means("scroll to the previous item");
}

// An empty reference still uses up its number: with the second of three missing, the others get 0
// and 2, the positions Layout and ReportClick work with.
void GalleryManager::OnCreate() {
    for (size_t position = 0; position < items.size(); ++position) {
        if (GalleryItemView* item = items[position].Get()) {
            item->index = static_cast<float>(position);
            item->manager_ = this;
        }
    }
    // An empty list is handled apart because clamp needs its upper bound not below 0. With five
    // items, a startIndex of 7 becomes 4.
    centeredIndex_ = items.empty() ? 0 : std::clamp(startIndex, 0, static_cast<int32_t>(items.size()) - 1);
    // Starting on the target shows the first layout already settled.
    scrollPosition_ = static_cast<float>(centeredIndex_);
    Layout();
}

// Moves only the goal; OnFrame does the scrolling. The clamp makes Next on the last item and
// Previous on the first stay where they are.
void GalleryManager::ScrollTo(int32_t index) {
    if (!items.empty()) {
        centeredIndex_ = std::clamp(index, 0, static_cast<int32_t>(items.size()) - 1);
    }
}

void GalleryManager::OnFrame() {
    const auto target = static_cast<float>(centeredIndex_);
    if (scrollPosition_ != target) {
        // Capped at 1 so that a long frame lands on the target instead of overshooting: at
        // snapSpeed 10, 0.02 s covers a fifth of the way left, 0.1 s or more all of it.
        const float t = std::clamp(GetTime().UnscaledDeltaTime() * snapSpeed, 0.0f, 1.0f);
        scrollPosition_ += (target - scrollPosition_) * t;
        if (std::fabs(target - scrollPosition_) < kSettleDistance) {
            scrollPosition_ = target;
        }
        Layout();
    }
    ShowTitle();
}

void GalleryManager::Layout() {
    for (size_t position = 0; position < items.size(); ++position) {
        if (GalleryItemView* item = items[position].Get()) {
            GameObject& object = item->Object();
            Vector3 place = object.LocalPosition();
            // Position 3 at scroll 1.5 and spacing 400 lands at x = 600; y and z stay as they
            // were.
            place.x = (static_cast<float>(position) - scrollPosition_) * itemSpacing;
            object.SetLocalPosition(place);
        }
    }
}

void GalleryManager::ShowTitle() {
    TextLabel* label = titleLabel.Get();
    // The list is a setting and may have shrunk since the centred item was chosen.
    if (!showLevelNameAsTitle || label == nullptr || static_cast<size_t>(centeredIndex_) >= items.size()) {
        return;
    }
    const GalleryItemView* item = items[static_cast<size_t>(centeredIndex_)].Get();
    // Compared first, so a settled gallery copies no text frame after frame.
    if (item != nullptr && label->Text() != item->levelName) {
        label->SetText(item->levelName);
    }
}

void GalleryManager::ReportClick(const GalleryItemView& item) {
    for (size_t position = 0; position < items.size(); ++position) {
        if (items[position].Get() == &item) {
            const auto index = static_cast<int32_t>(position);
            // Judged before the handler moves the goal, so a clicked side item is reported as not
            // centred even though CenteredIndex() already names it when the listeners run.
            OnItemsClicked(index, index == centeredIndex_);
            return;
        }
    }
}

void GalleryManager::OnItemsClicked(int32_t index, bool isCenter) {
    if (!isCenter && scrollToClickedItem) {
        ScrollTo(index);
    }
    itemClicked_.Invoke(index, isCenter);
}

}  // namespace platform
