#pragma once

#include <cstdint>

#include "app/edit/edit_selection.h"
#include "app/edit/settings_panel.h"

namespace pimo {

// The setting another panel pointed the selection at (a problem's), marked among those the settings panel
// drew, in the current panel, and scrolled into sight once for each new focus.
class FocusMark {
public:
    void Draw(const EditSelection& selection, const SettingsPanel& panel);

    // Whether the last drawing marked a setting.
    bool Marked() const { return marked_; }

private:
    uint64_t scrolledFor_ = 0;
    bool marked_ = false;
};

}  // namespace pimo
