/*
 * Declares a gallery item's settings and its Click operation, and passes clicks on to the item's
 * manager.
 */
#include "platform/gallery/gallery_item_view.h"

#include "platform/gallery/gallery_manager.h"

namespace platform {

void GalleryItemView::Declare(Declaration<GalleryItemView>& declaration) {
    declaration.State("index", &GalleryItemView::index)
        .Means("the item's position in the gallery, from 0, set by its manager")
        .Field("textLabel", &GalleryItemView::textLabel)
        .Means("the label drawn on the item; optional")
        .Field("levelName", &GalleryItemView::levelName)
        .NamesScene()
        .Means("the scene this gallery item opens, also shown as its title")
        .Operation<&GalleryItemView::Click>("Click")
        .Means("report a click on this item to its gallery");
}

void GalleryItemView::Click() {
    // GalleryManager::OnCreate sets this weak reference, so it is null before that, for an item
    // not in a manager's list, and once the manager is gone.
    if (GalleryManager* manager = manager_.Get()) {
        manager->ReportClick(*this);
    }
}

GalleryManager* GalleryItemView::Manager() const {
    return manager_.Get();
}

}  // namespace platform
