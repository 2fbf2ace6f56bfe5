/*
 * Forwards draw order changes only when attached, as GetRuntime dereferences the owning object.
 */
#include "platform/media/sprite_renderer.h"

#include "platform/runtime/runtime.h"

namespace platform {

void SpriteRenderer::NoteDrawOrderChanged() {
    if (IsAttached()) {
        GetRuntime().NoteDrawOrderChanged();
    }
}

}  // namespace platform
