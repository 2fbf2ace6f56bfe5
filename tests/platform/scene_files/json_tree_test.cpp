#include "platform/scene_files/json_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene_files/json_document.h"

namespace platform {
namespace {

// Whether the tree holds what the library's own tree holds: the same kinds of values (a whole number
// signed or unsigned alike), the same numbers and texts, and object members in the library's order.
::testing::AssertionResult SameAs(const JsonValue& ours, const nlohmann::json& theirs,
                                  const std::string& at) {
    using Type = nlohmann::json::value_t;
    auto differ = [&](const std::string& what) {
        return ::testing::AssertionFailure() << what << " at " << at;
    };
    // The library's kind picks the branch. Where there is a value to compare, the kind of ours is
    // tested first and && stops there on a mismatch, so a value is not read as the wrong kind.
    switch (theirs.type()) {
        case Type::null:
            return ours.IsNull() ? ::testing::AssertionSuccess() : differ("not null");
        case Type::boolean:
            return ours.IsBoolean() && ours.Boolean() == theirs.get<bool>() ? ::testing::AssertionSuccess()
                                                                            : differ("another boolean");
        case Type::number_integer:
            return ours.Type() == JsonType::Integer && ours.As<int64_t>() == theirs.get<int64_t>()
                       ? ::testing::AssertionSuccess()
                       : differ("another signed number");
        case Type::number_unsigned:
            return ours.IsUnsigned() && ours.As<uint64_t>() == theirs.get<uint64_t>()
                       ? ::testing::AssertionSuccess()
                       : differ("another unsigned number");
        case Type::number_float: {
            // Bit for bit: the sign of a zero and the last digit of a rounding count.
            const double number = theirs.get<double>();
            // Equality alone would let 0.0 pass for -0.0, so the sign bit is compared as well.
            return ours.Type() == JsonType::Float && ours.As<double>() == number &&
                           std::signbit(ours.As<double>()) == std::signbit(number)
                       ? ::testing::AssertionSuccess()
                       : differ("another float");
        }
        case Type::string:
            return ours.IsText() && ours.Text() == theirs.get<std::string>() ? ::testing::AssertionSuccess()
                                                                             : differ("another text");
        case Type::array: {
            // Equal sizes are settled first, since the loop below indexes both lists by the
            // library's size.
            if (!ours.IsList() || ours.Size() != theirs.size()) {
                return differ("another list");
            }
            for (size_t index = 0; index < theirs.size(); ++index) {
                // The path grows by one step per level, so a mismatch in the third item of member
                // "a" is reported at /a/2.
                if (auto same = SameAs(ours[index], theirs[index], at + "/" + std::to_string(index)); !same) {
                    return same;
                }
            }
            return ::testing::AssertionSuccess();
        }
        case Type::object: {
            if (!ours.IsObject() || ours.Members().size() != theirs.size()) {
                return differ("another object");
            }
            size_t index = 0;
            for (const auto& [key, value] : theirs.items()) {
                // Both sides are walked in step, so order counts as well as content. The library
                // sorts keys by their bytes: "", "Alpha", "al", "alpha", "zeta", then the accented
                // key. The size check above keeps the index in range.
                const JsonMember& member = ours.Members()[index++];
                if (member.key != key) {
                    return differ("member " + std::string(member.key) + " where the library has " + key);
                }
                // This compares pointers, not contents: lookup by key must lead to the very value
                // that the member list holds.
                if (ours.Find(key) != member.value) {
                    return differ("Find misses " + key);
                }
                if (auto same = SameAs(*member.value, value, at + "/" + key); !same) {
                    return same;
                }
            }
            return ::testing::AssertionSuccess();
        }
        default:
            return differ("a kind the reader never makes");
    }
}

// Why the library refuses a text: its explanation without the place, the byte it stopped at, and the
// number it found too large, if that was why.
struct LibraryRefusal {
    std::string explanation;
    size_t offset = 0;
    std::string tooLargeNumber;
};

LibraryRefusal RefusalOf(const nlohmann::json::parse_error& error) {
    const std::string message = error.what();
    const size_t colon = message.find(": ", message.find("column "));
    return {message.substr(colon + 2), error.byte - 1, {}};
}

LibraryRefusal RefusalOf(const nlohmann::json::out_of_range& error) {
    // "number overflow parsing '1e400'"
    const std::string message = error.what();
    const size_t quote = message.find('\'');
    return {{}, 0, message.substr(quote + 1, message.rfind('\'') - quote - 1)};
}

TEST(JsonTreeTest, ReadsAndRefusesExactlyWhatTheLibraryDoesWithTheSameValues) {
    const std::string cases[] = {
        // Accepted.
        R"({"a": [1, -2, 3.5, true, false, null, "x"], "b": {}, "c": []})",
        "\xEF\xBB\xBF {\"bom\": 1}",  // a byte-order mark opens the text
        " \t\r\n[ ] \n",
        R"("\"\\\/\b\f\n\r\t\u0041\u00e9\u20ac\ud83d\ude00\u0000end")",
        "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"",  // UTF-8 of two, three and four bytes
        R"([0, -0, -0.0, 1e2, 1E-2, 2.5e+3, 0.1, 123456789012345678])",
        R"([9223372036854775807, -9223372036854775808, -9223372036854775809])",
        R"([18446744073709551615, 18446744073709551616, 1e-400, 4.9e-324, 1.7976931348623157e308])",
        R"({"zeta": 1, "alpha": 2, "": 3, "Alpha": 4, "al": 5, "\u00e9": 6})",  // members in key order
        R"({"a": {"b": {"c": [[{"d": "e"}]]}}})",
        // Refused.
        "",
        "   ",
        "{",
        "[1,]",
        "{\"a\": 1,}",
        "{\"a\" 1}",
        "{a: 1}",
        "[1 2]",
        "tru",
        "truex",
        "nul",
        "[01]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[1e+]",
        "[-]",
        "[+1]",
        "[NaN]",
        "[Infinity]",
        "[1e400]",
        "[-1e400]",
        "[\"\t\"]",
        "[\"unterminated]",
        "[\"\\x\"]",
        "[\"\\u12\"]",
        "[\"\\u12G4\"]",
        "[\"\\ud800\"]",
        "[\"\\ud800\\u0041\"]",
        "[\"\\udc00\"]",
        "\"\xC0\xAF\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xE2\x82\"",
        "\"\x80\"",
        "\"\xFF\"",
        "[1] [2]",
        "[1] x",
        "\xEF\xBB{}",
        "{} \xEF\xBB\xBF",
        std::string("[1]\0", 4),
        std::string("[1] \0 trailing", 15),
        std::string("[1,\0]", 5),
        std::string("[\"a\0b\"]", 7),
        std::string("\0", 1),
        "/* no comments */ []",
        "[1] // nor here",
        // Refused, for each way the library explains it: at a value, a key, a separator, after a member
        // or an item, and after the whole value; in a literal, a number, a text and its escapes.
        "\xEF",
        "\xEF\xBB",
        "{\"a\": 1 \"b\": 2}",
        "{\"a\"}",
        "{1: 2}",
        "{\"a\": 1} x",
        "{} {}",
        "{\"a\\q\": 1}",
        "[\"a\" \"b\"]",
        "[true false]",
        "[1e400 2]",
        "{\"a\": 1e400}",
        "[1, \n  fals ]",
        "{\"k\": [1,\n2,\n x]}",
        "[-a]",
        "[\"abc",
        "[\"a\\",
        "[\"\\ud800x\"]",
        "[\"\\ud800\\x\"]",
        "[\"\\ud800\\u12\"]",
        "[\"\x01\"]",
        "[\"\x1F\", \"\\u00e9\x0D\"]",
        "\"\xE2\x28\xA1\"",
        "\"\xF0\x9F\x98\"",
        "\"\xF0\x9F",
        "[1, \"caf\xC3\xA9\", {\"\xF0\x9F\x98\x80\": tru}]",
        "\n\n  ]",
        "[1,\r\n2,,3]",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        const JsonReadResult read = ReadJsonTree(text, kMaxJsonDepth);
        nlohmann::json theirs;
        std::optional<LibraryRefusal> refusal;
        try {
            theirs = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& error) {
            refusal = RefusalOf(error);
        } catch (const nlohmann::json::out_of_range& error) {
            refusal = RefusalOf(error);
        }
        ASSERT_EQ(read.tree.has_value(), !refusal.has_value());
        if (!refusal) {
            EXPECT_TRUE(SameAs(read.tree->Root(), theirs, ""));
            EXPECT_TRUE(read.repeated.empty());
        } else if (refusal->tooLargeNumber.empty()) {
            // Told in the same words at the same byte, so that a problem reads as it always has.
            EXPECT_EQ(read.error, refusal->explanation);
            EXPECT_EQ(read.errorOffset, refusal->offset);
            EXPECT_TRUE(read.tooLargeNumber.empty());
        } else {
            EXPECT_EQ(read.tooLargeNumber, refusal->tooLargeNumber);
            EXPECT_EQ(text.compare(read.errorOffset, read.tooLargeNumber.size(), read.tooLargeNumber), 0);
        }
    }
}

TEST(JsonTreeTest, RepeatedKeysAreNamedInTheOrderOfTheText) {
    // The outer repeat comes first in the text, though its object closes last; a key three times is
    // repeated twice.
    const std::string text =
        R"({"a": 1, "a": 2, "list": [0, {"b": 1, "b": 2, "b": 3}], "x~/y": {"k": {}, "k": []}, "x~/y": 0})";
    const JsonReadResult read = ReadJsonTree(text, kMaxJsonDepth);
    ASSERT_TRUE(read.tree.has_value());
    std::vector<std::string> pointers;
    // Zero is a safe start for the strict comparison, since offset 0 holds the opening brace and
    // no key can begin there.
    size_t previous = 0;
    for (const JsonRepeatedKey& repeated : read.repeated) {
        pointers.push_back(repeated.pointer);
        EXPECT_EQ(text.compare(repeated.offset, 1, "\""), 0) << repeated.pointer;
        // Strict growth also proves that the two /list/1/b entries are separate occurrences, not
        // one reported twice.
        EXPECT_GT(repeated.offset, previous) << repeated.pointer;
        previous = repeated.offset;
    }
    // Pointers escape ~ as ~0 and / as ~1, so the key x~/y becomes x~0~1y. Its inner k repeats
    // before the second x~/y appears, hence the order of the last two.
    EXPECT_EQ(pointers, (std::vector<std::string>{"/a", "/list/1/b", "/list/1/b", "/x~0~1y/k", "/x~0~1y"}));
}

TEST(JsonTreeTest, NestingPastTheLimitIsNotRead) {
    // Builds [[[[]]]], exactly four levels, so the limit itself is still allowed and one more pair
    // of brackets exceeds it.
    const std::string fits = std::string(4, '[') + std::string(4, ']');
    EXPECT_TRUE(ReadJsonTree(fits, 4).tree.has_value());
    EXPECT_FALSE(ReadJsonTree("[" + fits + "]", 4).tree.has_value());
    // Objects count like lists, and an empty one counts too: the innermost {} is the fifth level.
    EXPECT_FALSE(ReadJsonTree(R"({"a": {"b": {"c": {"d": {}}}}})", 4).tree.has_value());
}

TEST(JsonTreeTest, ATreeKeepsItsValuesWhenMoved) {
    // Short texts of a small file, and decoded ones, must survive the tree being handed on.
    const std::string text = R"({"k": ["v", "\u0041"]})";
    // Declared outside the block so that it outlives the read result; the source text also lives
    // to the end of the test.
    std::optional<JsonTree> moved;
    {
        JsonReadResult read = ReadJsonTree(text, kMaxJsonDepth);
        ASSERT_TRUE(read.tree.has_value());
        // Leaving the block destroys the moved-from tree, so a value still pointing into it would
        // dangle in the checks below. A short std::string typically keeps its characters inside
        // the object, so moving one changes their address.
        moved = std::move(read.tree);
    }
    const JsonValue* list = moved->Root().Find("k");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Size(), 2u);
    EXPECT_EQ((*list)[0].Text(), "v");
    EXPECT_EQ((*list)[1].Text(), "A");
}

}  // namespace
}  // namespace platform
