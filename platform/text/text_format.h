#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// Replaces the positional placeholders "{0}", "{1}", ... with the matching argument. "{{" and "}}" stand
// for literal braces. A placeholder whose index has no argument, and any other brace, stays as written,
// so a faulty pattern still shows in the output rather than vanishing.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments);

std::string ToText(bool value);  // "True" / "False"

std::string ToText(long long value);           // decimal
std::string ToText(unsigned long long value);  // decimal

namespace detail {

// Character types hold letters more often than numbers; writing one as digits would surprise, so
// ToText does not take them.
template <typename Type>
concept Character = std::same_as<Type, char> || std::same_as<Type, wchar_t> || std::same_as<Type, char8_t> ||
    std::same_as<Type, char16_t> || std::same_as<Type, char32_t>;

template <typename Type>
concept DecimalInteger = std::integral<Type> && !std::same_as<Type, bool> && !Character<Type>;

}  // namespace detail

// Every other integer type, whatever the platform calls int32_t, int64_t or size_t, as decimal.
template <detail::DecimalInteger Integer>
std::string ToText(Integer value) {
    if constexpr (std::is_signed_v<Integer>) {
        return ToText(static_cast<long long>(value));
    } else {
        return ToText(static_cast<unsigned long long>(value));
    }
}

// The shortest text that reads back as the same value. Decimal exponents -5 to 14 are written in fixed
// notation ("0.00001", "100000000000000"), others in scientific notation with at least two exponent
// digits ("1E-06", "1.5E+15"). Negative zero keeps its sign ("-0"); NaN is "NaN" and the infinities are
// "Infinity" and "-Infinity".
std::string ToText(float value);
std::string ToText(double value);

std::string ToText(std::string_view value);
// Without this a string literal would convert to bool before it converted to std::string_view.
std::string ToText(const char* value);

// Format with each argument converted by ToText.
template <typename... Arguments>
std::string FormatText(std::string_view pattern, const Arguments&... arguments) {
    // The texts live until the end of the full expression, as long as Format needs the views on them.
    return Format(pattern, {std::string_view(ToText(arguments))...});
}

// Rounds to the nearest whole number, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Independent of the floating-point rounding mode. NaN and infinities come back unchanged;
// a result of zero keeps the sign of the input.
float RoundToEven(float value);
// The same rounding as a 32-bit integer. Values beyond the int32 range give its nearest limit, NaN gives 0.
int32_t RoundToEvenInt(float value);

// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);
// The length of the well-formed UTF-8 sequence that starts at `index`, or 0 when the byte there starts
// none: a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF or a sequence cut
// short.
size_t Utf8SequenceLength(std::string_view text, size_t index);

// The text with every control byte (below 0x20, and 0x7F) and every byte that is not part of well-formed
// UTF-8 written as \xNN, and every UTF-8 control character U+0080 to U+009F as \u00NN, so that text from a
// file or a scene cannot break a line apart or steer the terminal it is printed on. The result is
// well-formed UTF-8, and escaping it again changes nothing.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace platform
