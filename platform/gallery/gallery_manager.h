#pragma once

#include <cstdint>
#include <vector>

#include "platform/gallery/gallery_item_view.h"
#include "platform/objects/entity.h"
#include "platform/scripts/event.h"
#include "platform/scripts/script.h"
#include "platform/ui/text_label.h"

namespace platform {

// A scrolling row of level items: numbers them from 0, lays them out along x around the centred one,
// scrolls and snaps to a chosen item, reports clicks on items with whether the item is the centred one,
// and can show the centred item's level name as a title. A gallery kind may extend it and replace its
// click handler.
class GalleryManager : public Script {
    PIMO_COMPONENT(GalleryManager)
    static void Declare(Declaration<GalleryManager>& declaration);

    std::vector<Ref<GalleryItemView>> items;
    float itemSpacing = 400.0f;
    // Real time: the UI scrolls while the game is paused.
    float snapSpeed = 10.0f;
    int32_t startIndex = 0;
    bool scrollToClickedItem = true;
    bool showLevelNameAsTitle = false;
    Ref<TextLabel> titleLabel;

    int32_t CenteredIndex() const { return centeredIndex_; }
    // Where the row stands, in items: equal to CenteredIndex() once the scroll has settled.
    float ScrollPosition() const { return scrollPosition_; }
    // Within the item list; the row scrolls there over the next frames.
    void ScrollTo(int32_t index);
    void Next() { ScrollTo(centeredIndex_ + 1); }
    void Previous() { ScrollTo(centeredIndex_ - 1); }

    // Called after the manager's own handling of every click, with the item's position and whether it
    // was the centred one.
    Event<int32_t, bool>& ItemClicked() { return itemClicked_; }

    // The click handler. The manager's own: scrolls a clicked side item to the centre (when
    // scrollToClickedItem is set) and tells the ItemClicked listeners. A gallery kind that replaces it
    // calls this first to keep that handling.
    virtual void OnItemsClicked(int32_t index, bool isCenter);

    // From an item's Click: an item that is not in the list is ignored.
    void ReportClick(const GalleryItemView& item);

protected:
    // Items are numbered here, before any of them has its first frame.
    void OnCreate() override;
    void OnFrame() override;

private:
    void Layout();
    void ShowTitle();

    int32_t centeredIndex_ = 0;
    float scrollPosition_ = 0.0f;
    Event<int32_t, bool> itemClicked_;
};

}  // namespace platform
