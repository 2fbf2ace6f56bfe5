/*
 * Feeds JSON scene texts to ParseSceneText and checks both answers it can give: problems, each
 * with its place, or a plan that BuildScene turns into live objects. The fixture supplies the
 * kinds and asset ids a text may name, RocketScene wraps some settings in a two-object scene, and
 * Rocket is the script those settings and calls reach. The refusal tests end with the problem
 * list. The building tests first assert that the result is Ok, since they then read its plan,
 * build it in a SceneHarness runtime, and look at the objects after running frames, calling Launch
 * or copying a template.
 */
#include "platform/scene_files/scene_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/scene_files/built_in_kinds.h"
#include "platform/scene_files/scene_builder.h"
#include "platform/text/text_format.h"
#include "platform/ui/built_in_components.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// A script with one setting of each kind a scene file writes, and a state field it must not.
class Rocket : public Script {
    PIMO_COMPONENT(Rocket)
    enum class Mode { Idle, Fly, Land };
    // Fields become settings, a State is known by name but refused as a setting, and Operations
    // are what a call in onLaunch can name. The members boosts, frames, followed and speedAtCreate
    // are left undeclared: the tests read them directly in C++.
    static void Declare(Declaration<Rocket>& declaration) {
        // The limits come back in the message for a value outside them: a speed of 5 is answered
        // with "expected 10 to 120".
        declaration.Field("speed", &Rocket::speed).Range(10.0f, 120.0f);
        declaration.Field("throttle", &Rocket::throttle).Range(0.1f, 1.0f);
        declaration.Field("fuel", &Rocket::fuel);
        declaration.Field("armed", &Rocket::armed);
        declaration.Field("callSign", &Rocket::callSign);
        declaration.Field("tint", &Rocket::tint);
        declaration.Field("target", &Rocket::target);
        // The names stand in the order of the enumerators, so a new enumerator needs its name at
        // the same position. A file has to use the names: the number 1 is refused although Fly has
        // that value.
        declaration.Field("mode", &Rocket::mode).EnumNames({"Idle", "Fly", "Land"});
        declaration.Field("pad", &Rocket::pad);
        declaration.Field("label", &Rocket::label);
        declaration.Field("picture", &Rocket::picture);
        declaration.Field("launchSound", &Rocket::launchSound);
        declaration.Field("stages", &Rocket::stages);
        declaration.Field("onLaunch", &Rocket::onLaunch);
        // Declaring altitude as state gives a file that sets it a message of its own, not the one
        // for an unknown setting.
        declaration.State("altitude", &Rocket::altitude);
        // The five operations take, in this order, no argument, a whole number, a text, an object
        // and a component, so that each form of call argument can be tested.
        declaration.Operation<&Rocket::Launch>("Launch");
        declaration.Operation<&Rocket::Boost>("Boost");
        declaration.Operation<&Rocket::Rename>("Rename");
        declaration.Operation<&Rocket::Follow>("Follow");
        declaration.Operation<&Rocket::Relabel>("Relabel");
    }

    float speed = 50.0f;
    float throttle = 0.05f;  // a default below its range, as some tuning values have; not exact in binary
    // Holds 32 bits, so 3000000000 in a file is past the maximum of 2147483647 and is refused, not
    // wrapped around.
    int32_t fuel = 3;
    bool armed = false;
    std::string callSign;
    Color tint;
    Vector2 target;
    Mode mode = Mode::Idle;
    // Written in a file as a path such as Pad/Light. An object name with a slash in it could not
    // be told from such a path, and is refused.
    Ref<GameObject> pad;
    // Written in a file as an object and, if wanted, a kind. Without a kind, a component that fits
    // TextLabel is looked for on that object; a kind that does not fit, such as Rocket, is
    // refused.
    Ref<TextLabel> label;
    const Sprite* picture = nullptr;
    const SoundClip* launchSound = nullptr;
    std::vector<int32_t> stages;
    // Each call in a file has a target, the name of an operation and an argument if the operation
    // takes one.
    CallbackList onLaunch;
    float altitude = 0.0f;
    // Adds up what Boost was given, so one call with 4 leaves 4, while the same call made twice
    // would show as 8.
    int32_t boosts = 0;
    int32_t frames = 0;
    Ref<GameObject> followed;

    // Runs the calls attached by the scene, which lets a test prove that each one reaches its
    // target with its argument.
    void Launch() { onLaunch.Invoke(); }
    void Boost(int32_t amount) { boosts += amount; }
    void Rename(std::string name) { callSign = std::move(name); }
    void Follow(Ref<GameObject> object) { followed = object; }
    // The parameter type decides which component of a named object is passed: only a TextLabel
    // fits here.
    void Relabel(Ref<TextLabel> newLabel) { label = newLabel; }

    // Starts at a value that neither the default speed of 50 nor a file's 20 can give, so an
    // OnCreate that never ran would be noticed.
    float speedAtCreate = -1.0f;  // what OnCreate saw: the file's settings are in before it runs

protected:
    void OnCreate() override { speedAtCreate = speed; }
    // The count shows whether the script ran at all, and altitude, which grows by speed times the
    // frame time, shows that it ran with the speed from the scene.
    void OnFrame() override {
        ++frames;
        altitude += speed * GetTime().DeltaTime();
    }
};

// Google Test makes a new fixture for each test, so a change to kinds or assets in one test cannot
// reach another.
class SceneFileTest : public ::testing::Test {
protected:
    // RocketScene needs both registrations: TextLabel comes with the built-in kinds and Rocket is
    // added here. The ids are the assets a text may name, so the sprite Sun is refused, and the
    // clip Whosh is close enough to Whoosh to get a suggestion.
    SceneFileTest() {
        RegisterBuiltInKinds(kinds);
        kinds.Add<Rocket>();
        assets.sprites = {"Star", "Moon"};
        assets.soundClips = {"Whoosh"};
    }

    // The text is parsed from memory; test.json is just the name that problems report as their
    // file, and the checks on Problem::file and on a formatted problem rely on it.
    SceneFileResult Parse(std::string text) {
        return ParseSceneText(std::move(text), "test.json", kinds, assets);
    }

    KindRegistry kinds;
    AssetCatalog assets;
};

// One object holding a Rocket whose settings are `settings`; a label object beside it.
std::string RocketScene(const std::string& settings) {
    return R"({"objects": [
  {"name": "Pad", "components": [{"kind": "TextLabel"}]},
  {"name": "Ship", "components": [{"kind": "Rocket", "settings": {)" +
           settings + R"(}}]}
]})";
}

// A problem about a key (unknown, repeated, not settable) is placed at the key, where the author fixes it.
struct BrokenFile {
    const char* what;
    // Has to be a std::string: a text can carry a zero byte in its middle, where a C string would
    // end.
    std::string text;
    std::string message;  // a part of the one problem expected
    int line;             // 0: any line (the pointer is checked); -1: a problem of the whole file
    // Compared only in rows whose line is above 0.
    int column;
    // The JSON Pointer to the value or key at fault. List positions count from 0, and keys appear
    // as decoded, not with the escapes used in the text.
    const char* where;
};

// Exactly one problem is expected for each text, so a parser that also complains about a
// consequence of the first fault fails here.
TEST_F(SceneFileTest, EachBrokenFileIsRefusedWithItsProblemAndPlace) {
    // Lines and columns count from 1. A text that ends too soon is placed one past its end:
    // {"objects": [ has 13 characters, so the column is 14. A key is placed at its opening quote,
    // which is 17 for "object" in {"objects": [], "object": 1}. In the row that counts characters,
    // the 1 after "tag" is character 40 but byte 42, because two letters before it take two bytes
    // each.
    const BrokenFile cases[] = {
        {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "malformed JSON: syntax error", 2,
         16, ""},
        {"truncated JSON", "{\"objects\": [", "malformed JSON", 1, 14, ""},
        {"not an object", "[1, 2]", "a scene file is an object", 1, 1, ""},
        {"no objects", "{}", "a scene needs \"objects\"", 1, 1, ""},
        {"unknown top-level key", "{\"objects\": [], \"object\": 1}",
         "unknown key \"object\" in a scene (did you mean \"objects\"?)", 1, 17, "/object"},
        {"object without name", "{\"objects\": [{\"tag\": \"x\"}]}", "needs a \"name\"", 1, 14, "/objects/0"},
        {"name with a slash", "{\"objects\": [{\"name\": \"a/b\"}]}", "has no \"/\"", 1, 23,
         "/objects/0/name"},
        {"misspelt object key", "{\"objects\": [{\"name\": \"A\", \"childs\": []}]}",
         "(did you mean \"children\"?)", 1, 28, "/objects/0/childs"},
        {"unknown kind",
         "{\"objects\": [\n {\"name\": \"A\",\n  \"components\": [{\"kind\": \"Textlabel\"}]}]}",
         "unknown component kind \"Textlabel\" (did you mean \"TextLabel\"?)", 3, 27,
         "/objects/0/components/0/kind"},
        {"unknown setting", RocketScene(R"("sped": 20)"),
         "unknown setting \"sped\" for Rocket (did you mean \"speed\"?)", 3, 67,
         "/objects/1/components/0/settings/sped"},
        {"state field", RocketScene(R"("altitude": 2)"), "\"altitude\" is state of Rocket", 3, 67,
         "/objects/1/components/0/settings/altitude"},
        {"wrong type", RocketScene(R"("speed": "fast")"), "expected a number; found a text", 3, 76,
         "/objects/1/components/0/settings/speed"},
        {"below the range", RocketScene(R"("speed": 5)"), "5 is out of range: expected 10 to 120", 0, 0,
         "/objects/1/components/0/settings/speed"},
        {"above the range", RocketScene(R"("speed": 120.5)"), "120.5 is out of range", 0, 0,
         "/objects/1/components/0/settings/speed"},
        {"fraction for a whole number", RocketScene(R"("fuel": 2.5)"),
         "expected a whole number; found a number", 0, 0, "/objects/1/components/0/settings/fuel"},
        {"whole number too large", RocketScene(R"("fuel": 3000000000)"), "does not fit a 32-bit whole number",
         0, 0, "/objects/1/components/0/settings/fuel"},
        {"float too large", RocketScene(R"("speed": 1e39)"), "does not fit a 32-bit float", 0, 0,
         "/objects/1/components/0/settings/speed"},
        {"text for a bool", RocketScene(R"("armed": "yes")"), "expected true or false", 0, 0,
         "/objects/1/components/0/settings/armed"},
        {"short colour", RocketScene(R"("tint": [1, 0])"), "expected a colour", 0, 0,
         "/objects/1/components/0/settings/tint"},
        {"colour part above 1", RocketScene(R"("tint": [1, 0, 2])"), "2 is out of range: expected 0 to 1", 0,
         0, "/objects/1/components/0/settings/tint/2"},
        {"below the range, not the default", RocketScene(R"("throttle": 0.06)"), "0.06 is out of range", 0, 0,
         "/objects/1/components/0/settings/throttle"},
        {"float too large in a vector", RocketScene(R"("target": [1e39, 0])"), "does not fit a 32-bit float",
         0, 0, "/objects/1/components/0/settings/target/0"},
        {"text in a vector", RocketScene(R"("target": [1, "x"])"), "expected a number; found a text", 0, 0,
         "/objects/1/components/0/settings/target/1"},
        // A number the file holds as a finite double can still be infinity as the float the game keeps.
        {"one-number scale too large", "{\"objects\": [{\"name\": \"A\", \"scale\": 1e300}]}",
         "does not fit a 32-bit float", 0, 0, "/objects/0/scale"},
        {"one-number scale just past the largest float",
         "{\"objects\": [{\"name\": \"A\", \"scale\": -3.4028236e38}]}", "does not fit a 32-bit float", 0, 0,
         "/objects/0/scale"},
        {"scale pair too large", "{\"objects\": [{\"name\": \"A\", \"scale\": [1, 1e39]}]}",
         "does not fit a 32-bit float", 0, 0, "/objects/0/scale/1"},
        {"position too large", "{\"objects\": [{\"name\": \"A\", \"position\": [0, 3.5e38]}]}",
         "does not fit a 32-bit float", 0, 0, "/objects/0/position/1"},
        {"rotation too large", "{\"objects\": [{\"name\": \"A\", \"rotation\": 1e300}]}",
         "does not fit a 32-bit float", 0, 0, "/objects/0/rotation"},
        {"unknown enum name", RocketScene(R"("mode": "Flyy")"),
         "\"Flyy\" is not one of Idle, Fly, Land (did you mean \"Fly\"?)", 0, 0,
         "/objects/1/components/0/settings/mode"},
        {"enum by number", RocketScene(R"("mode": 1)"), "expected one of Idle, Fly, Land", 0, 0,
         "/objects/1/components/0/settings/mode"},
        {"missing object", RocketScene(R"("pad": "Padd")"),
         "no object at the path \"Padd\" in this scene (did you mean \"Pad\"?)", 0, 0,
         "/objects/1/components/0/settings/pad"},
        {"component the object lacks", RocketScene(R"("label": {"object": "Ship", "kind": "TextLabel"})"),
         "the object \"Ship\" has no TextLabel", 0, 0, "/objects/1/components/0/settings/label"},
        {"component of the wrong kind", RocketScene(R"("label": {"object": "Ship", "kind": "Rocket"})"),
         "a Rocket does not fit this setting", 0, 0, "/objects/1/components/0/settings/label/kind"},
        {"component without a fitting one", RocketScene(R"("label": {"object": "Ship"})"),
         "has no component that fits this setting", 0, 0, "/objects/1/components/0/settings/label"},
        {"missing sprite", RocketScene(R"("picture": "Sun")"),
         "no sprite with the id \"Sun\" in the game's assets", 0, 0,
         "/objects/1/components/0/settings/picture"},
        {"missing sound clip", RocketScene(R"("launchSound": "Whosh")"),
         "no sound clip with the id \"Whosh\" in the game's assets (did you mean \"Whoosh\"?)", 0, 0,
         "/objects/1/components/0/settings/launchSound"},
        {"bad list item", RocketScene(R"("stages": [1, true])"),
         "expected a whole number; found true or false", 0, 0, "/objects/1/components/0/settings/stages/1"},
        {"call to an unknown operation",
         RocketScene(
             R"("onLaunch": [{"target": {"object": "Ship", "kind": "Rocket"}, "operation": "Boosst", "argument": 1}])"),
         "Rocket has no operation \"Boosst\" (did you mean \"Boost\"?)", 0, 0,
         "/objects/1/components/0/settings/onLaunch/0/operation"},
        {"call without its argument",
         RocketScene(R"("onLaunch": [{"target": {"object": "Ship"}, "operation": "Boost"}])"),
         "\"Boost\" takes an argument: a whole number", 0, 0, "/objects/1/components/0/settings/onLaunch/0"},
        {"call with an argument it does not take",
         RocketScene(R"("onLaunch": [{"target": {"object": "Ship"}, "operation": "Launch", "argument": 2}])"),
         "\"Launch\" takes no argument", 0, 0, "/objects/1/components/0/settings/onLaunch/0/argument"},
        {"call with an argument of the wrong kind",
         RocketScene(R"("onLaunch": [{"target": {"object": "Ship"}, "operation": "Rename", "argument": 2}])"),
         "expected a text; found a whole number", 0, 0,
         "/objects/1/components/0/settings/onLaunch/0/argument"},
        {"call with a component argument of a kind the operation does not take",
         RocketScene(
             R"("onLaunch": [{"target": {"object": "Ship"}, "operation": "Relabel", "argument": {"object": "Ship", "kind": "Rocket"}}])"),
         "a Rocket does not fit this setting", 0, 0,
         "/objects/1/components/0/settings/onLaunch/0/argument/kind"},
        {"call with a component argument on an object without one that fits",
         RocketScene(
             R"("onLaunch": [{"target": {"object": "Ship"}, "operation": "Relabel", "argument": {"object": "Ship"}}])"),
         "the object \"Ship\" has no component that fits this setting", 0, 0,
         "/objects/1/components/0/settings/onLaunch/0/argument"},
        {"call to an object that lacks the operation",
         RocketScene(R"("onLaunch": [{"target": {"object": "Pad"}, "operation": "Launch"}])"),
         "has no component with the operation \"Launch\"", 0, 0,
         "/objects/1/components/0/settings/onLaunch/0/target"},
        {"ambiguous path",
         "{\"objects\": [{\"name\": \"A\"}, {\"name\": \"A\"}, {\"name\": \"B\", \"components\": "
         "[{\"kind\": \"Rocket\", \"settings\": {\"pad\": \"A\"}}]}]}",
         "the path \"A\" names 2 objects", 0, 0, "/objects/2/components/0/settings/pad"},
        {"nested template",
         "{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"template\": true}]}]}",
         "only a root object can be a template", 0, 0, "/objects/0/children/0/template"},
        {"too deep", std::string(200, '[') + std::string(200, ']'), "nested more than 128 deep", -1, 0, ""},
        // The JSON library stops reading at a zero byte, but the nesting is checked over the whole text.
        {"too deep after a zero byte", std::string("{\"objects\": []}\0", 15) + std::string(200, '['),
         "nested more than 128 deep", -1, 0, ""},
        {"a zero byte inside a text", std::string("{\"objects\": [{\"name\": \"A\0\"}]}", 27),
         "malformed JSON", 1, 25, ""},
        {"duplicate key", "{\"objects\": [{\"name\": \"A\", \"tag\": \"x\",\n \"tag\": \"y\"}]}",
         "this key is given twice in one object", 2, 2, "/objects/0/tag"},
        {"duplicate key deep in a later object",
         "{\"objects\": [{\"name\": \"A\"}, {\"name\": \"B\", \"children\": [{\"name\": \"C\", "
         "\"components\": [{\"kind\": \"Rocket\", \"settings\": {\"pad\": \"A\",\n\"pad\": \"A\"}}]}]}]}",
         "this key is given twice in one object", 2, 1, "/objects/1/children/0/components/0/settings/pad"},
        {"duplicate key at the top", "{\"objects\": [],\n\"objects\": []}",
         "this key is given twice in one object", 2, 1, "/objects"},
        {"columns count characters, not bytes",
         "{\"objects\": [{\"name\": \"Caf\u00e9 \u00fc\", \"tag\": 1}]}",
         "expected a text; found a whole number", 1, 40, "/objects/0/tag"},
        // A key written as escapes is placed where it is written, whatever it decodes to.
        {"key written as a surrogate pair",
         "{\"objects\": [\n  {\"name\": \"A\",\n   \"\\ud83d\\ude00\": 1}]}",
         "unknown key \"\xF0\x9F\x98\x80\"", 3, 4, "/objects/0/\xF0\x9F\x98\x80"},
        {"key with an escape after a four-byte character",
         "{\"objects\": [{\"name\": \"\xF0\x9F\x98\x80\", \"t\\u00e9g\": 1}]}", "unknown key \"t\xC3\xA9g\"",
         1, 28, "/objects/0/t\xC3\xA9g"},
        {"key holding an escaped quote and a backslash",
         "{\"objects\": [{\"name\": \"A\", \"x\\\"y\\\\\" :\n 1}]}", "unknown key \"x\\\"y\\\\\"", 1, 28,
         "/objects/0/x\"y\\"},
        {"malformed after a four-byte character",
         "{\"objects\": [{\"name\": \"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\" \"tag\": 1}]}",
         "syntax error while parsing object - unexpected string literal; expected '}'", 1, 32, ""},
        {"control characters are escaped in messages", "{\"objects\": [{\"name\": \"A\", \"a\\u0007b\": 1}]}",
         "unknown key \"a\\x07b\"", 0, 0, "/objects/0/a\ab"},
    };
    for (const BrokenFile& broken : cases) {
        // The whole table runs in one loop, so without this trace a failure would not tell which
        // row it belongs to.
        SCOPED_TRACE(broken.what);
        SceneFileResult result = Parse(broken.text);
        EXPECT_FALSE(result.Ok());
        // This is an assertion because front() below needs an element. When it fails, the test
        // ends and the remaining rows are not checked.
        ASSERT_EQ(result.problems.size(), 1u) << FormatProblems(result.problems);
        const Problem& problem = result.problems.front();
        EXPECT_EQ(problem.file, "test.json");
        // A part of the message is enough, so a row can give just the words that matter to it and
        // leave out the rest of the sentence.
        EXPECT_NE(problem.message.find(broken.message), std::string::npos) << problem.message;
        EXPECT_EQ(problem.where, broken.where);
        if (broken.line > 0) {
            EXPECT_EQ(problem.line, broken.line) << FormatProblem(problem);
            EXPECT_EQ(problem.column, broken.column) << FormatProblem(problem);
        } else if (broken.line == 0) {
            EXPECT_GT(problem.line, 0) << FormatProblem(problem);
        }
    }
}

// Up to the largest float, and what rounds to it, a number is read as the nearest float.
TEST_F(SceneFileTest, ALargeButFiniteNumberIsReadAsItsNearestFloat) {
    // The largest float is about 3.40282347e38, and numbers up to about 3.40282357e38, halfway to
    // the next step, round to it. So 3.4028235e38 is accepted here, while -3.4028236e38 in the
    // table above lies past that point and is refused.
    SceneFileResult result = Parse(R"({"objects": [
  {"name": "A", "scale": 3.4028235e38, "position": [-3.4e38, 1e-50], "rotation": 3e38}]})");
    ASSERT_TRUE(result.Ok()) << FormatProblems(result.problems);
    const PlanObject& object = result.plan->objects[0];
    // A scale given as one number fills both x and y.
    EXPECT_EQ(object.scale.x, std::numeric_limits<float>::max());
    EXPECT_EQ(object.scale.y, std::numeric_limits<float>::max());
    EXPECT_EQ(object.position.x, -3.4e38f);
    // The smallest float above zero is about 1.4e-45, so 1e-50 rounds to zero. A number too small
    // for a float is accepted, unlike one too large.
    EXPECT_EQ(object.position.y, 0.0f);
    EXPECT_EQ(object.rotation, 3e38f);
}

// The range of throttle starts at 0.1, yet 0.05 passes because it is the default, while 0.06 in
// the table above is refused. The double nearest 0.05 differs from the float nearest it, so the
// two have to be matched as floats.
TEST_F(SceneFileTest, AFieldsOwnDefaultIsAcceptedEvenOutsideItsRange) {
    EXPECT_TRUE(Parse(RocketScene(R"("throttle": 0.05)")).Ok());
    // The ends of a range belong to it: throttle takes 1, and the colour parts take 0 and 1. A
    // fourth colour part is allowed.
    EXPECT_TRUE(Parse(RocketScene(R"("throttle": 1, "tint": [0, 0.5, 1, 0])")).Ok());
}

// A hostile file's names come back in the report, but never as bytes that could steer a terminal.
TEST_F(SceneFileTest, AReportCarriesNoControlCharacterOfTheFile) {
    SceneFileResult result = Parse(R"({"objects": [
  {"name": "Pad\u001b[2J", "k\u001b]0;t\u0007": 1},
  {"name": "Ship", "components": [{"kind": "Rocket", "settings": {"pad": "Pad[2J"}}]}
]})");
    const std::string report = FormatProblems(result.problems);
    ASSERT_EQ(result.problems.size(), 2u) << report;
    EXPECT_NE(report.find("(at /objects/0/k\\x1b]0;t\\x07)"), std::string::npos) << report;
    EXPECT_NE(report.find("(did you mean \"Pad\\x1b[2J\"?)"), std::string::npos) << report;
    // The cast matters where char is signed: there a UTF-8 byte such as 0xC3 is negative and would
    // fail the comparison with 0x20.
    for (char character : report) {
        EXPECT_TRUE(character == '\n' || static_cast<unsigned char>(character) >= 0x20) << report;
    }
    EXPECT_TRUE(IsValidUtf8(report)) << report;

    // The parser quotes the bytes it stopped at; outside UTF-8 they come back escaped too. 0x9B alone is an
    // 8-bit terminal's control sequence introducer.
    const std::string malformed[] = {
        "{\"objects\": [\x9b"
        "2J]}",
        "{\"objects\": [\"\x9b"
        "2J\"]}",
        "\x9b", "{\"objects\": [{\"name\": \"A\xff\x80\"}]}"};
    // Two of the literals above are split after \x9b because a hex escape takes in every hex digit
    // that follows, so the 2 would become part of it.
    for (const std::string& text : malformed) {
        const std::string malformedReport = FormatProblems(Parse(text).problems);
        EXPECT_NE(malformedReport.find("malformed JSON"), std::string::npos) << malformedReport;
        EXPECT_TRUE(IsValidUtf8(malformedReport)) << malformedReport;
        // Each text holds 0x9b or 0xff, so one of these escapes must appear: the byte is shown as
        // four plain characters.
        EXPECT_TRUE(malformedReport.find("\\x9b") != std::string::npos ||
                    malformedReport.find("\\xff") != std::string::npos)
            << malformedReport;
    }
}

TEST_F(SceneFileTest, EveryProblemOfAFileIsReportedAtOnce) {
    // The four faults are the kind Nope, a speed of 1 where 10 is the least, the mode X, and a
    // number for active.
    SceneFileResult result = Parse(R"({"objects": [
  {"name": "A", "components": [{"kind": "Nope"}, {"kind": "Rocket", "settings": {"speed": 1, "mode": "X"}}]},
  {"name": "B", "active": 3}
]})");
    EXPECT_FALSE(result.Ok());
    ASSERT_EQ(result.problems.size(), 4u) << FormatProblems(result.problems);
    EXPECT_EQ(FormatProblem(result.problems[0]),
              "test.json:2:41: unknown component kind \"Nope\" (at /objects/0/components/0/kind)");
    EXPECT_EQ(result.problems[1].line, 3);  // "active" comes from the first pass over the tree
    EXPECT_EQ(result.problems[2].line, 2);
    EXPECT_EQ(result.problems[3].line, 2);
}

TEST_F(SceneFileTest, AHostileFileOfManyProblemsListsTheFirstHundredAndACount) {
    std::string text = "{\"objects\": [";
    for (int index = 0; index < 150; ++index) {
        // A number as the name gives each object one problem, so the 150 objects make 150.
        text += std::string(index ? "," : "") + "{\"name\": 1}";
    }
    text += "]}";
    SceneFileResult result = Parse(text);
    // The first 100 problems are listed and one more entry holds the count of the rest: 150 - 100
    // = 50.
    ASSERT_EQ(result.problems.size(), 101u);
    EXPECT_EQ(result.problems.back().message, "50 more problems not listed");

    // Many objects, each with a reference that leads nowhere: explaining stops with the listing, so this
    // stays quick rather than comparing every wrong path with every object's.
    text = "{\"objects\": [";
    for (int index = 0; index < 20000; ++index) {
        // Each path is one letter away from a real name, so a suggestion could be found for every
        // one, but finding them all would take 20000 times 20000 comparisons.
        text += std::string(index ? "," : "") + "{\"name\": \"Object" + std::to_string(index) +
                "\", \"components\": [{\"kind\": \"Rocket\", \"settings\": {\"pad\": \"Objekt" +
                std::to_string(index) + "\"}}]}";
    }
    text += "]}";
    result = Parse(text);
    ASSERT_EQ(result.problems.size(), 101u);
    // The count goes on after the listing has stopped: 20000 - 100 = 19900.
    EXPECT_EQ(result.problems.back().message, "19900 more problems not listed");
}

// Whatever a damaged file holds, the loader answers with problems (or a plan), never a crash or a hang.
TEST_F(SceneFileTest, EveryCutAndDamagedCopyOfAGoodFileIsAnsweredWithProblems) {
    const std::string good = RocketScene(
        R"("speed": 20, "mode": "Fly", "pad": "Pad", "label": {"object": "Pad"}, "stages": [1, 2],
           "onLaunch": [{"target": {"object": "Ship"}, "operation": "Boost", "argument": 4}])");
    // The cuts and damage below show nothing unless the whole text is accepted first.
    ASSERT_TRUE(Parse(good).Ok());
    // The last character of the text is the brace that closes the scene, so every shorter copy is
    // unfinished JSON and must be refused. With a newline after that brace, the longest cut would
    // still be a whole scene and this loop would fail. Length 0 covers the empty text.
    for (size_t length = 0; length < good.size(); ++length) {
        SceneFileResult result = Parse(good.substr(0, length));
        EXPECT_FALSE(result.Ok()) << length;
        EXPECT_FALSE(result.problems.empty()) << length;
    }
    // A zero byte, a byte that UTF-8 never uses, characters that open, close or separate parts of
    // JSON, and a digit.
    const char damage[] = {'\0', '\xff', '"', '{', ']', '\\', ',', '9'};
    for (size_t at = 0; at < good.size(); ++at) {
        for (char byte : damage) {
            std::string damaged = good;
            damaged[at] = byte;
            SceneFileResult result = Parse(damaged);
            // Some changes do no harm: a 9 over the 2 in the speed of 20 gives 90, which is still
            // in range. So the check is only that Ok and the problem list agree.
            EXPECT_EQ(result.Ok(), result.problems.empty());
        }
    }
}

// What a scene file builds is what the same scene built in C++ gives: same objects, settings, references,
// and after running frames the same state.
TEST_F(SceneFileTest, ALoadedSceneRunsLikeTheSameSceneBuiltInCode) {
    // The same scene is written again in C++ below, and its values a third time in the checks, so
    // a change here has to be made in all three.
    SceneFileResult result = Parse(R"({"objects": [
  {"name": "Pad", "tag": "Ground", "position": [1, 2],
   "components": [{"kind": "TextLabel", "settings": {"text": "Ready", "color": [1, 0.5, 0]}}],
   "children": [{"name": "Light", "active": false, "position": [0, 1, 0]}]},
  {"name": "Ship", "position": [3, 4, 5], "components": [{"kind": "Rocket", "settings": {
     "speed": 20, "fuel": 7, "armed": true, "callSign": "Eagle", "tint": [0.1, 0.2, 0.3, 0.4],
     "target": [5, 6], "mode": "Land", "pad": "Pad/Light", "label": {"object": "Pad"},
     "picture": "Moon", "launchSound": "Whoosh", "stages": [3, 2, 1],
     "onLaunch": [{"target": {"object": "Ship", "kind": "Rocket"}, "operation": "Boost", "argument": 4},
                  {"target": {"object": "Ship"}, "operation": "Rename", "argument": "Falcon"},
                  {"target": {"object": "Ship"}, "operation": "Follow", "argument": "Pad"},
                  {"target": {"object": "Pad"}, "operation": "SetText", "argument": "Gone"}]}}]},
  {"name": "Spare", "template": true, "components": [{"kind": "Rocket", "enabled": false}]}
]})");
    ASSERT_TRUE(result.Ok()) << FormatProblems(result.problems);

    testing::SceneHarness loaded;
    loaded.runtime().GetAssets().AddSprite("Moon");
    const std::vector<GameObject*> objects = BuildScene(*result.plan, loaded.runtime());
    // Three root objects and one child make four. Light is counted and comes before the last root,
    // so Spare is objects[3], which is used further down.
    ASSERT_EQ(objects.size(), 4u);

    testing::SceneHarness coded;
    GameObject& pad = coded.Object("Pad");
    pad.SetTag("Ground");
    // The file gives two numbers for this position, and z is then 0. In the same way the label's
    // colour has three parts in the file and an alpha of 1 here.
    pad.SetLocalPosition({1, 2, 0});
    TextLabel& label = pad.AddComponent<TextLabel>();
    label.SetText("Ready");
    label.SetColor({1, 0.5f, 0, 1});
    GameObject& light = coded.Object("Light", &pad);
    light.SetLocalPosition({0, 1, 0});
    light.SetActive(false);
    GameObject& ship = coded.Object("Ship");
    ship.SetLocalPosition({3, 4, 5});
    // The component is added before its fields are set, yet speedAtCreate must be 20 in this scene
    // too, so OnCreate has to wait until after these assignments.
    Rocket& rocket = ship.AddComponent<Rocket>();
    rocket.speed = 20;
    rocket.fuel = 7;
    rocket.armed = true;
    rocket.callSign = "Eagle";
    rocket.tint = {0.1f, 0.2f, 0.3f, 0.4f};
    rocket.target = {5, 6};
    rocket.mode = Rocket::Mode::Land;
    rocket.pad = &light;
    rocket.label = &label;
    rocket.picture = coded.runtime().GetAssets().AddSprite("Moon");
    rocket.launchSound = coded.runtime().GetAssets().AddSoundClip("Whoosh");
    rocket.stages = {3, 2, 1};
    // Here each call names its component outright. In the file only the first gives a kind; for
    // the others the component is found on the target object by its operation.
    rocket.onLaunch.SetCalls({{&rocket, "Boost", Value(4)},
                              {&rocket, "Rename", Value("Falcon")},
                              {&rocket, "Follow", Value(Ref<GameObject>(&pad))},
                              {&label, "SetText", Value("Gone")}});

    loaded.Frames(5);
    coded.Frames(5);
    // Both runtimes go through the same checks, so a difference between file and code fails on one
    // side, and the trace tells which.
    for (testing::SceneHarness* harness : {&loaded, &coded}) {
        Runtime& runtime = harness->runtime();
        SCOPED_TRACE(harness == &loaded ? "loaded" : "coded");
        GameObject* shipObject = runtime.FindObject("Ship");
        ASSERT_NE(shipObject, nullptr);
        Rocket& built = *shipObject->GetComponent<Rocket>();
        GameObject* padObject = runtime.FindObject("Pad");
        EXPECT_EQ(padObject->Tag(), "Ground");
        EXPECT_EQ(padObject->Position(), (Vector3{1, 2, 0}));
        // Light stands at (0, 1, 0) within Pad, and Pad at (1, 2, 0), so its position in the world
        // is (1, 3, 0).
        EXPECT_EQ(padObject->FindChild("Light")->Position(), (Vector3{1, 3, 0}));
        EXPECT_FALSE(padObject->FindChild("Light")->ActiveSelf());
        EXPECT_EQ(shipObject->Position(), (Vector3{3, 4, 5}));
        EXPECT_EQ(padObject->GetComponent<TextLabel>()->GetColor(), (Color{1, 0.5f, 0, 1}));
        EXPECT_EQ(built.frames, 5);
        EXPECT_EQ(built.speedAtCreate, 20.0f);
        // Five frames of 0.1 seconds at speed 20 come to 10. The value is built up by five
        // additions that may each round, so it is compared with a small tolerance.
        EXPECT_FLOAT_EQ(built.altitude, 20.0f * 0.1f * 5);
        EXPECT_EQ(built.fuel, 7);
        EXPECT_TRUE(built.armed);
        EXPECT_EQ(built.tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
        EXPECT_EQ(built.target, (Vector2{5, 6}));
        EXPECT_EQ(built.mode, Rocket::Mode::Land);
        EXPECT_EQ(built.pad.Get(), padObject->FindChild("Light"));
        EXPECT_EQ(built.label.Get(), padObject->GetComponent<TextLabel>());
        ASSERT_NE(built.picture, nullptr);
        EXPECT_EQ(built.picture->name, "Moon");
        // The name alone would also match a second sprite called Moon; this asks for the very one
        // the runtime's assets hold.
        EXPECT_EQ(built.picture, runtime.GetAssets().FindSprite("Moon"));
        ASSERT_NE(built.launchSound, nullptr);
        EXPECT_EQ(built.launchSound->name, "Whoosh");
        EXPECT_EQ(built.stages, (std::vector<int32_t>{3, 2, 1}));

        // Comes after the checks on the settings, because the calls change the scene: callSign
        // goes from Eagle to Falcon, and the label's text from Ready to Gone.
        built.Launch();
        EXPECT_EQ(built.boosts, 4);
        EXPECT_EQ(built.callSign, "Falcon");
        EXPECT_EQ(built.followed.Get(), padObject);
        EXPECT_EQ(padObject->GetComponent<TextLabel>()->Text(), "Gone");
        // Read last, so that a warning from building, from the five frames or from the four calls
        // counts.
        EXPECT_TRUE(harness->Warnings().empty());
    }

    // The template is in no lookup and runs nothing, and its copies keep its settings.
    GameObject& spare = *objects[3];
    EXPECT_TRUE(spare.IsTemplate());
    EXPECT_EQ(loaded.runtime().FindObject("Spare"), nullptr);
    GameObject& copy = loaded.runtime().Instantiate(spare);
    // The template's Rocket is disabled in the file and stays so in the copy, which is why the
    // copy counts no frames below.
    EXPECT_FALSE(copy.GetComponent<Rocket>()->Enabled());
    loaded.Frames(1);
    EXPECT_EQ(copy.GetComponent<Rocket>()->frames, 0);
    // By now the template has been through six frames, the five above and this one, without a
    // single OnFrame call.
    EXPECT_EQ(spare.GetComponent<Rocket>()->frames, 0);
}

// A call's component argument without a kind is the object's first component of the kind the operation
// takes, not merely its first component (which the call could not use, and would silently skip).
TEST_F(SceneFileTest, ACallsComponentArgumentIsTheFirstComponentOfTheKindItTakes) {
    SceneFileResult result = Parse(R"({"objects": [
  {"name": "Board", "components": [{"kind": "UiRectangle"}, {"kind": "TextLabel", "settings": {"text": "B"}}]},
  {"name": "Ship", "components": [{"kind": "Rocket", "settings": {
     "onLaunch": [{"target": {"object": "Ship"}, "operation": "Relabel", "argument": {"object": "Board"}}]}}]}
]})");
    ASSERT_TRUE(result.Ok()) << FormatProblems(result.problems);
    testing::SceneHarness harness;
    const std::vector<GameObject*> objects = BuildScene(*result.plan, harness.runtime());
    ASSERT_EQ(objects.size(), 2u);
    Rocket& rocket = *objects[1]->GetComponent<Rocket>();
    // No frame has to run first, as Launch makes the stored call at once. The file gives label no
    // setting, so what it holds afterwards can only come from Relabel.
    rocket.Launch();
    EXPECT_EQ(rocket.label.Get(), objects[0]->GetComponent<TextLabel>());
}

TEST_F(SceneFileTest, ReferencesInsideATemplatePointIntoEachCopy) {
    // Both paths begin at the template's own root, Card. If the references were copied as they
    // stand, every copy would point at the template's Face and not at its own.
    SceneFileResult result = Parse(R"({"objects": [
  {"name": "Card", "template": true, "components": [
     {"kind": "Rocket", "settings": {"pad": "Card/Face", "label": {"object": "Card/Face"}}}],
   "children": [{"name": "Face", "components": [{"kind": "TextLabel"}]}]}
]})");
    ASSERT_TRUE(result.Ok()) << FormatProblems(result.problems);
    testing::SceneHarness harness;
    // The list is a temporary that ends with this statement, but it holds only pointers, so the
    // object behind card remains.
    GameObject& card = *BuildScene(*result.plan, harness.runtime()).front();
    GameObject& first = harness.runtime().Instantiate(card);
    GameObject& second = harness.runtime().Instantiate(card);
    // One copy is checked through its object reference and the other through its component
    // reference, so both forms are covered, and a second copy that pointed into the first would
    // fail.
    EXPECT_EQ(first.GetComponent<Rocket>()->pad.Get(), first.FindChild("Face"));
    EXPECT_EQ(second.GetComponent<Rocket>()->label.Get(),
              second.FindChild("Face")->GetComponent<TextLabel>());
}

}  // namespace
}  // namespace platform
