#pragma once

#include "platform/render/quad_batch.h"
#include "platform/ui/ui_layout.h"

namespace platform {

// The band that fills around a button while a press is held on it, so whoever holds it sees how long is
// left: a rounded outline just outside the button's rectangle (turned with it), dark where it is still to
// fill and bright where it has, filling clockwise from the top centre. `progress` runs 0 to 1; `alpha`
// fades the whole band with its button. The batch's state must be the white texture with alpha blending.
void AddHoldRing(QuadBatch& batch, const UiRect& button, float progress, float alpha);

}  // namespace platform
