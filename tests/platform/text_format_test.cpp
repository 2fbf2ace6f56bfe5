/*
 * Checks number formatting, placeholder filling, escaping and rounding, mostly through tables
 * whose rows pair an input with its exact result; a loop compares them and names the failing row.
 * Number texts must match a fixed layout and, in a sweep of generated bit patterns, also read back
 * to the same bits. Escaped text is fed back through the escaper and the UTF-8 check, so those two
 * functions vouch for each other. The tests share no state and can run in any order.
 */
#include "platform/text/text_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace platform {
namespace {

TEST(TextFormatTest, FloatText) {
    struct Case {
        float value;
        const char* text;
    };
    // Decimal exponents from -5 to 14 are written out. Beyond them come one leading digit, a
    // capital E, a sign and at least two exponent digits. 123456789.0f is really stored as
    // 123456792; the shortest digits that identify it are 12345679, and one zero fills it up to
    // 123456790.
    const Case cases[] = {
        {1.0f, "1"},
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {100.0f, "100"},
        {1e-5f, "0.00001"},  // the smallest exponent still written in fixed notation
        {1.25e-5f, "0.0000125"},
        {1e-6f, "1E-06"},
        {1.5e-7f, "1.5E-07"},
        {1e14f, "100000000000000"},  // the largest exponent still written in fixed notation
        {1e15f, "1E+15"},
        {1e21f, "1E+21"},
        {123456789.0f, "123456790"},  // the float's shortest digits, padded with zeros
        {16777216.0f, "16777216"},
        {-1.5f, "-1.5"},
        {-250.0f, "-250"},
        {-1e-6f, "-1E-06"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(ToText(entry.value), entry.text) << "expected " << entry.text;
    }
}

TEST(TextFormatTest, DoubleText) {
    struct Case {
        double value;
        const char* text;
    };
    // The limits are the same as for floats: 123456789012345 has exponent 14 and is written out,
    // while 9007199254740992 has exponent 15 and gets an E, although both are whole numbers.
    const Case cases[] = {
        {1.0, "1"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {static_cast<double>(0.1f), "0.10000000149011612"},  // the double's digits, not the float's
        {100.0, "100"},
        {1e-5, "0.00001"},
        {1e-6, "1E-06"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {9007199254740992.0, "9.007199254740992E+15"},
        {1e300, "1E+300"},
        {-2.5e-10, "-2.5E-10"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(ToText(entry.value), entry.text) << "expected " << entry.text;
    }
}

// The text reads back as the very same number, over a sweep of bit patterns that covers every exponent.
TEST(TextFormatTest, FloatAndDoubleTextReadBackExactly) {
    // The fixed seed yields the same words in every run, so a failure can be repeated.
    std::mt19937_64 bits(77);
    for (int index = 0; index < 20000; ++index) {
        const uint64_t word = bits();
        // The low 32 bits serve as the float and the full word as the double, so one draw tests
        // both.
        const float single = std::bit_cast<float>(static_cast<uint32_t>(word));
        const double wide = std::bit_cast<double>(word);
        // Many bit patterns are NaN and share the one text "NaN", so they cannot read back to the
        // same bits.
        if (!std::isnan(single)) {
            const std::string text = ToText(single);
            // Bits are compared because == would accept 0 in place of -0.
            ASSERT_EQ(std::bit_cast<uint32_t>(std::strtof(text.c_str(), nullptr)),
                      std::bit_cast<uint32_t>(single))
                << text;
            // The exponent mark must be a capital E. "Infinity" holds no lower-case e either, so
            // the check fits all texts that get here.
            ASSERT_EQ(text.find('e'), std::string::npos) << text;
        }
        if (!std::isnan(wide)) {
            const std::string text = ToText(wide);
            ASSERT_EQ(std::bit_cast<uint64_t>(std::strtod(text.c_str(), nullptr)), word) << text;
        }
    }
}

TEST(TextFormatTest, IntegerAndBooleanText) {
    EXPECT_EQ(ToText(true), "True");
    EXPECT_EQ(ToText(false), "False");
    EXPECT_EQ(ToText(int32_t{0}), "0");
    EXPECT_EQ(ToText(int32_t{-42}), "-42");
    EXPECT_EQ(ToText(std::numeric_limits<int32_t>::min()), "-2147483648");
    EXPECT_EQ(ToText(std::numeric_limits<int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(ToText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(ToText(std::numeric_limits<uint32_t>::max()), "4294967295");
    EXPECT_EQ(ToText(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(ToText(size_t{12}), "12");
    // uint8_t is usually a character type, which a stream would print as one raw byte. It must
    // come out as a number.
    EXPECT_EQ(ToText(uint8_t{255}), "255");
    EXPECT_EQ(ToText(int16_t{-7}), "-7");
}

TEST(TextFormatTest, StringText) {
    // A string literal must not be taken for a bool, which it would convert to first.
    EXPECT_EQ(ToText("Fishing"), "Fishing");
    // A null pointer gives empty text; building a std::string from it would be undefined.
    const char* missing = nullptr;
    EXPECT_EQ(ToText(missing), "");
    EXPECT_EQ(ToText(std::string("level")), "level");
    // The explicit length 3 carries the text past its zero byte. Built from the bare literal, both
    // sides would stop after "a".
    EXPECT_EQ(ToText(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST(TextFormatTest, FormatPlaceholders) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> arguments;
        const char* text;
    };
    // Braces are read from the left: in {{{0}}} the first two become {, then {0} becomes a, then
    // }} becomes }, giving {a}. Only plain digits between braces form a placeholder. The 20-digit
    // index is larger than a 64-bit integer can hold, so it must stay as written instead of
    // wrapping round to some valid index.
    const Case cases[] = {
        {"{0} / {1}", {"3", "5"}, "3 / 5"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}-{0}", {"x"}, "xx-x"},
        {"Req wins: {0} Current wins: {1} ", {"2", "1"}, "Req wins: 2 Current wins: 1 "},
        {"{0} and {1}", {"only"}, "only and {1}"},  // missing argument stays as written
        {"{0}", {}, "{0}"},
        {"{{0}}", {"a"}, "{0}"},
        {"{{{0}}}", {"a"}, "{a}"},
        {"{{", {}, "{"},
        {"}}", {}, "}"},
        {"{0}}", {"a"}, "a}"},
        {"a { b } c", {"x"}, "a { b } c"},
        {"{x} {-1} { 0} {0 } {0", {"v"}, "{x} {-1} { 0} {0 } {0"},
        {"{1}", {"{0}", "z"}, "z"},
        {"{0}", {"{1}", "z"}, "{1}"},  // an argument's text is not scanned again
        {"{10}{2}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten2"},
        {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
        {"", {"a"}, ""},
        {"no placeholders", {"a"}, "no placeholders"},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(Format(entry.pattern, entry.arguments), entry.text) << "pattern " << entry.pattern;
    }
}

TEST(TextFormatTest, FormatTextConvertsEachArgument) {
    // The arguments take the same route as ToText: 1.5f becomes 1.5 and false becomes False.
    EXPECT_EQ(
        FormatText("{0} started, speed {1}, hits {2}, fail {3}", std::string("Fishing"), 1.5f, 3, false),
        "Fishing started, speed 1.5, hits 3, fail False");
    EXPECT_EQ(FormatText("You won: {0} items", size_t{2}), "You won: 2 items");
    EXPECT_EQ(FormatText("{0}{1}", "x", 0.1), "x0.1");
    EXPECT_EQ(FormatText("none {0}"), "none {0}");
}

TEST(TextFormatTest, EscapeControlCharacters) {
    struct Case {
        std::string_view text;
        std::string_view escaped;
        bool wellFormed;  // control codes are well-formed UTF-8, merely unprintable
    };
    const Case cases[] = {
        {"plain \"text\" \\ é 日本 \xf0\x9f\x90\xb1", "plain \"text\" \\ é 日本 \xf0\x9f\x90\xb1", true},
        {"a\nb\tc", "a\\x0ab\\x09c", true},
        {"\x1b[2J\x7f", "\\x1b[2J\\x7f", true},
        {std::string_view("\0x", 2), "\\x00x", true},
        {"a\xc2\x9b"
         "2J \xc2\xa0",
         "a\\u009b2J \xc2\xa0", true},  // NBSP is text
        // Bytes outside well-formed UTF-8: the 8-bit control sequence introducer alone, other stray
        // continuation bytes, a cut-short sequence, overlong forms, a surrogate, a value past U+10FFFF.
        {"\x9b"
         "2J",
         "\\x9b2J", false},
        {"\x80\xbf\xff\xfe", "\\x80\\xbf\\xff\\xfe", false},
        {"a\xe6\x97", "a\\xe6\\x97", false},
        {"\xc0\xaf \xe0\x80\xaf \xc1\x9b", "\\xc0\\xaf \\xe0\\x80\\xaf \\xc1\\x9b", false},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80", false},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", false},
        {"\xc2\x9b\x9b", "\\u009b\\x9b", false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::string(entry.escaped));
        const std::string escaped = EscapeControlCharacters(entry.text);
        EXPECT_EQ(escaped, entry.escaped);
        EXPECT_TRUE(IsValidUtf8(escaped));
        // This works because a backslash is itself left alone: the \x0a made by the first pass is
        // ordinary text to the second.
        EXPECT_EQ(EscapeControlCharacters(escaped), escaped) << "escaping twice changes nothing";
        EXPECT_EQ(IsValidUtf8(entry.text), entry.wellFormed);
    }
}

TEST(TextFormatTest, RoundToEven) {
    struct Case {
        float value;
        float rounded;
    };
    // A tie goes to the even neighbour: 2.5 lies between 2 and 3 and gives 2, while 3.5 gives 4.
    // From 8388608 upwards a float has no fraction left, so larger values must come back
    // unchanged.
    const Case cases[] = {
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {2.5f, 2.0f},
        {3.5f, 4.0f},
        {9.5f, 10.0f},
        {8.5f, 8.0f},
        {-0.5f, -0.0f},
        {-1.5f, -2.0f},
        {-2.5f, -2.0f},
        {-3.5f, -4.0f},
        {2.4f, 2.0f},
        {2.6f, 3.0f},
        {-2.6f, -3.0f},
        {0.49999997f, 0.0f},       // just below a half: a naive floor(x + 0.5) gives 1
        {-0.3f, -0.0f},            // a zero result keeps the sign
        {8388607.5f, 8388608.0f},  // the last magnitude with halves; 8388607 is odd
        {8388606.5f, 8388606.0f},
        {16777218.0f, 16777218.0f},
        {1e20f, 1e20f},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()},
    };
    for (const Case& entry : cases) {
        const float rounded = RoundToEven(entry.value);
        EXPECT_EQ(rounded, entry.rounded) << "rounding " << entry.value;
        // The comparison above takes 0 and -0 as equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(rounded), std::signbit(entry.rounded)) << "sign of " << entry.value;
    }
    // NaN is not equal to itself and so cannot be a row in the table.
    EXPECT_TRUE(std::isnan(RoundToEven(std::numeric_limits<float>::quiet_NaN())));
}

TEST(TextFormatTest, RoundToEvenInt) {
    struct Case {
        float value;
        int32_t rounded;
    };
    // Converting an out-of-range float to int32_t is undefined, so the limits must be tested
    // first. The int maximum 2147483647 has no float of its own and rounds to 2147483648.0f, so a
    // check for "greater than the maximum" made in float would let exactly that value through.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {-2.5f, -2},
        {-3.5f, -4},
        {9.5f, 10},
        {8.5f, 8},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {-2147483648.0f, std::numeric_limits<int32_t>::min()},
        {2147483648.0f, std::numeric_limits<int32_t>::max()},  // out of range: the nearest limit
        {1e20f, std::numeric_limits<int32_t>::max()},
        {-1e20f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(RoundToEvenInt(entry.value), entry.rounded) << "rounding " << entry.value;
    }
}

}  // namespace
}  // namespace platform
