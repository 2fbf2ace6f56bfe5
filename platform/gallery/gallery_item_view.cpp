#include "platform/gallery/gallery_item_view.h"

#include "platform/gallery/gallery_manager.h"

namespace platform {

void GalleryItemView::Declare(Declaration<GalleryItemView>& declaration) {
    declaration.State("index", &GalleryItemView::index)
        .Field("textLabel", &GalleryItemView::textLabel)
        .Field("levelName", &GalleryItemView::levelName)
        .NamesScene()
        .Means("the scene this gallery item opens, also shown as its title")
        .Operation<&GalleryItemView::Click>("Click");
}

void GalleryItemView::Click() {
    if (GalleryManager* manager = manager_.Get()) {
        manager->ReportClick(*this);
    }
}

GalleryManager* GalleryItemView::Manager() const {
    return manager_.Get();
}

}  // namespace platform
