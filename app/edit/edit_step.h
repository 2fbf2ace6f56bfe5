#pragma once

#include "app/edit/scene_document.h"

namespace pimo {

// Gathers the edits a designer makes in one gesture (a drag of a handle or of a number, from press to
// release) so that they form one step of the scene's history and undo together. Every gesture the
// settings panel and the handles make opens and closes one of these, so the grouping lives in one place.
class EditStep {
public:
    explicit EditStep(SceneDocument& document) : document_(document) {}
    ~EditStep() { End(); }
    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;

    void Begin() {
        if (!open_) {
            open_ = true;
            document_.BeginGroup();
        }
    }
    void End() {
        if (open_) {
            open_ = false;
            document_.EndGroup();
        }
    }
    bool Open() const { return open_; }

private:
    SceneDocument& document_;
    bool open_ = false;
};

}  // namespace pimo
