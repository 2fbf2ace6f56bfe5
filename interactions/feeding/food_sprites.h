#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/assets.h"

namespace interactions {

// The food picture at `index`, or none when the index lies outside the list (a list shorter than the
// steps need, or a stage below 0 after completion): the piece then shows nothing rather than failing.
inline const platform::Sprite* FoodSpriteAt(const std::vector<const platform::Sprite*>& sprites,
                                            int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= sprites.size()) {
        return nullptr;
    }
    return sprites[static_cast<size_t>(index)];
}

}  // namespace interactions
