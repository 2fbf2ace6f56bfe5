#pragma once

#include "platform/ui/ui_layout.h"

namespace platform {

class Runtime;
class UiButton;

// The "Cancel" button (Escape, a phone's or a browser's back key) as a tap on the UI: each time it goes
// down, one button is clicked, the topmost as drawn of those that answer it (UiButton::AnswersCancel), so
// a pause screen's button wins over one of the scene beneath, and two answering buttons never both run.
// One per Runtime (see Of).
class UiCancelButton {
public:
    static UiCancelButton& Of(Runtime& runtime);

    // Clicks the topmost answering button; returns it, or null when no button answers.
    UiButton* Click(Runtime& runtime);

private:
    UiLayout layout_;
};

}  // namespace platform
