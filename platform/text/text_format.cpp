#include "platform/text/text_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Exponents (of the first significant digit) written in fixed notation; outside them the text switches
// to scientific notation, which stays short for huge and tiny values.
constexpr int smallestFixedExponent = -5;
constexpr int largestFixedExponent = 14;

// Reads "123}" of a placeholder "{123}", `position` being just after the opening brace. On success stores
// the index and moves `position` past the closing brace; returns false when the text is no placeholder.
bool ReadPlaceholder(std::string_view pattern, size_t& position, size_t& index) {
    size_t cursor = position;
    size_t value = 0;
    size_t digitCount = 0;
    while (cursor < pattern.size() && pattern[cursor] >= '0' && pattern[cursor] <= '9') {
        // Far more digits than any argument list could need: not a placeholder we can fill.
        if (digitCount == 9) {
            return false;
        }
        value = value * 10 + static_cast<size_t>(pattern[cursor] - '0');
        ++digitCount;
        ++cursor;
    }
    if (digitCount == 0 || cursor >= pattern.size() || pattern[cursor] != '}') {
        return false;
    }
    position = cursor + 1;
    index = value;
    return true;
}

template <typename Number>
std::string NumberToText(Number value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    // Scientific form gives the shortest digits that read back exactly, with the exponent separate,
    // e.g. "-1.2345679e+08"; the text is rebuilt from those parts.
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    const std::string_view scientific(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));

    const bool negative = !scientific.empty() && scientific.front() == '-';
    const size_t exponentMark = scientific.find('e');
    std::string digits;
    for (char character : scientific.substr(0, exponentMark)) {
        if (character >= '0' && character <= '9') {
            digits += character;
        }
    }
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(exponentMark + 1);
    const char* exponentBegin = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(exponentBegin, exponentText.data() + exponentText.size(), exponent);

    std::string text;
    if (negative) {
        text += '-';
    }
    if (exponent >= smallestFixedExponent && exponent <= largestFixedExponent) {
        if (exponent < 0) {
            text += "0.";
            text.append(static_cast<size_t>(-exponent - 1), '0');
            text += digits;
        } else {
            const size_t integerDigits = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= integerDigits) {
                text += digits;
                text.append(integerDigits - digits.size(), '0');
            } else {
                text.append(digits, 0, integerDigits);
                text += '.';
                text.append(digits, integerDigits);
            }
        }
        return text;
    }
    text += digits.front();
    if (digits.size() > 1) {
        text += '.';
        text.append(digits, 1);
    }
    text += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) {
        text += '0';
    }
    text += std::to_string(magnitude);
    return text;
}

template <typename Integer>
std::string IntegerToText(Integer value) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::string text;
    text.reserve(pattern.size());
    size_t position = 0;
    while (position < pattern.size()) {
        const char character = pattern[position];
        const bool doubled = position + 1 < pattern.size() && pattern[position + 1] == character;
        if ((character == '{' || character == '}') && doubled) {
            text += character;
            position += 2;
            continue;
        }
        if (character == '{') {
            size_t after = position + 1;
            size_t index = 0;
            if (ReadPlaceholder(pattern, after, index) && index < arguments.size()) {
                text += *(arguments.begin() + index);
                position = after;
                continue;
            }
        }
        text += character;
        ++position;
    }
    return text;
}

std::string ToText(bool value) {
    return value ? "True" : "False";
}

std::string ToText(long long value) {
    return IntegerToText(value);
}

std::string ToText(unsigned long long value) {
    return IntegerToText(value);
}

std::string ToText(float value) {
    return NumberToText(value);
}

std::string ToText(double value) {
    return NumberToText(value);
}

std::string ToText(std::string_view value) {
    return std::string(value);
}

std::string ToText(const char* value) {
    return value == nullptr ? std::string() : std::string(value);
}

float RoundToEven(float value) {
    // From 2^23 on every float is a whole number already; NaN and the infinities pass through as well.
    if (!(std::fabs(value) < 8388608.0f)) {
        return value;
    }
    const float below = std::floor(value);
    // Exact: below and value are within 1 of each other and share the float grid at this magnitude.
    const float fraction = value - below;
    float rounded = below;
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(below, 2.0f) != 0.0f)) {
        rounded = below + 1.0f;
    }
    // -0.3 rounds to -0, as the hardware's own round-to-nearest would give.
    return std::copysign(rounded, value);
}

int32_t RoundToEvenInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    const float rounded = RoundToEven(value);
    // 2^31 is exactly a float; int32's largest value is not.
    if (rounded >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (rounded < -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(rounded);
}

size_t Utf8SequenceLength(std::string_view text, size_t index) {
    const auto at = [&](size_t offset) {
        return index + offset < text.size() ? static_cast<unsigned char>(text[index + offset]) : 0;
    };
    const unsigned char lead = at(0);
    if (lead < 0x80) {
        return 1;
    }
    // The range the second byte must fall in depends on the lead; later bytes are plain continuations.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at(1) < low || at(1) > high) {
        return 0;
    }
    for (size_t offset = 2; offset < length; ++offset) {
        if (at(offset) < 0x80 || at(offset) > 0xBF) {
            return 0;
        }
    }
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t index = 0; index < text.size();) {
        const size_t length = Utf8SequenceLength(text, index);
        if (length == 0) {
            return false;
        }
        index += length;
    }
    return true;
}

std::string EscapeControlCharacters(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto appendByte = [&](std::string& escaped, unsigned char byte) {
        escaped += "\\x";
        escaped += kHex[byte >> 4];
        escaped += kHex[byte & 0xF];
    };
    std::string escaped;
    escaped.reserve(text.size());
    for (size_t index = 0; index < text.size();) {
        const auto byte = static_cast<unsigned char>(text[index]);
        const size_t length = Utf8SequenceLength(text, index);
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            // A lone byte of 0x80 to 0x9F is what an 8-bit terminal takes for a control code (0x9B opens a
            // control sequence), so no byte outside well-formed UTF-8 is passed on either.
            appendByte(escaped, byte);
            ++index;
            continue;
        }
        const auto next = static_cast<unsigned char>(length > 1 ? text[index + 1] : 0);
        if (byte == 0xC2 && next <= 0x9F) {
            // U+0080 to U+009F in UTF-8: the second set of control codes, which some terminals obey.
            escaped += "\\u00";
            escaped += kHex[next >> 4];
            escaped += kHex[next & 0xF];
        } else {
            escaped.append(text.substr(index, length));
        }
        index += length;
    }
    return escaped;
}

}  // namespace platform
