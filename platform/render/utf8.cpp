/*
 * Decodes UTF-8 one code point per call: the lead byte sets the length, continuation bytes add six
 * bits each, and the finished value is then range-checked.
 */
#include "platform/render/utf8.h"

namespace platform {

// The caller must keep `at` below text.size(), since the lead byte is read unchecked.
char32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++at;
        return kReplacementCharacter;
    }
    if (at + length > text.size()) {
        ++at;
        return kReplacementCharacter;
    }
    for (size_t index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[at + index]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kReplacementCharacter;
        }
        // For C3 A9, 0x03 shifted by six and joined with 0x29 gives 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0, under the two-byte minimum of 0x80, and is refused here.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++at;
        return kReplacementCharacter;
    }
    at += length;
    return value;
}

}  // namespace platform
