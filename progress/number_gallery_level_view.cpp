#include "progress/number_gallery_level_view.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/text/text_format.h"

namespace {

// Written exactly as the gallery's scenes are named, "forty" with its small letter included.
constexpr std::array<const char*, 9> kUnitWords{"One", "Two",   "Three", "Four", "Five",
                                                "Six", "Seven", "Eight", "Nine"};
constexpr std::array<const char*, 9> kTeenWords{"Eleven",  "Twelve",    "Thirteen", "Fourteen", "Fifteen",
                                                "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// For 2 to 10 tens.
constexpr std::array<const char*, 9> kTensWords{"Twenty",  "Thirty", "forty",  "Fifty",  "Sixty",
                                                "Seventy", "Eighty", "Ninety", "Hundred"};

// The integer part of `value`, truncated toward zero, held within int32. Not a number gives -1, which
// words as nothing, as a negative number does.
int32_t IntegerPart(float value) {
    if (std::isnan(value)) {
        return -1;
    }
    const float truncated = std::trunc(value);
    if (truncated <= static_cast<float>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (truncated >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(truncated);
}

// n in English words, from "Zero" to "Hundred Nine"; empty for negative n.
std::string NumberWords(int32_t n) {
    const int32_t tens = n / 10;
    const int32_t rest = n - 10 * tens;
    std::string words;
    if (rest == 0) {
        if (n == 0) {
            words = "Zero";
        } else if (n == 10) {
            words = "Ten";
        }
    } else if (rest > 0) {
        if (n >= 10 && n <= 19) {
            words = kTeenWords[static_cast<size_t>(rest - 1)];
        } else {
            words = kUnitWords[static_cast<size_t>(rest - 1)];
            if (n >= 20) {
                words.insert(0, " ");
            }
        }
    }
    if (tens >= 2 && tens <= 10) {
        words.insert(0, kTensWords[static_cast<size_t>(tens - 2)]);
    }
    return words;
}

}  // namespace

void NumberGalleryLevelView::Declare(platform::Declaration<NumberGalleryLevelView>& declaration) {
    declaration.Inherit<platform::GalleryItemView>().RunsWhileEditing();
}

void NumberGalleryLevelView::OnFirstFrame() {
    if (IsGameRunning()) {
        GenerateTitle();
    }
}

void NumberGalleryLevelView::GenerateTitle() {
    const float number = index + 1.0f;
    if (platform::TextLabel* label = textLabel.Get()) {
        label->SetText(platform::ToText(number));
    }
    if (index > 100.0f) {
        return;  // beyond the words: the level name keeps its value
    }
    levelName = NumberWords(IntegerPart(number));
}
