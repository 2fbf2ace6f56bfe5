/*
 * Asks ListKinds for one kind, for an unknown one and for the whole list, and compares the text it
 * writes. The listing goes to the first stream with result 0; a refusal goes to the second with
 * result 2 and leaves the first empty.
 */
#include "app/kinds_command.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pimo {
namespace {

TEST(ListKindsTest, AKindShowsItsSettingsStateAndOperationsAsDeclared) {
    std::ostringstream out;
    std::ostringstream problems;
    EXPECT_EQ(ListKinds("StateMachine", out, problems), 0);
    // Compared as a whole, so the order of settings, state and operations and the wording of each
    // description are fixed here. The kinds after it are only searched for one line each.
    EXPECT_EQ(
        out.str(),
        "StateMachine\n"
        "  settings:\n"
        "    initialState: text, default \"\" - the state entered at the first frame; empty: the machine has "
        "no states and only records events\n"
        "  state (read by name, never set):\n"
        "    currentState: text, default \"\" - the state the machine is in; empty before it starts\n"
        "  operations:\n"
        "    SendEvent(text) - send this event to the machine: it is recorded and may take a transition\n");
    // Ranges, enumeration members in the file's words, a scene name with its meaning.
    std::ostringstream transition;
    EXPECT_EQ(ListKinds("StateTransition", transition, problems), 0);
    EXPECT_NE(
        transition.str().find("source: one of StateMachineEvent, GameEvent, default \"StateMachineEvent\""),
        std::string::npos)
        << transition.str();
    std::ostringstream sound;
    EXPECT_EQ(ListKinds("SoundSource", sound, problems), 0);
    EXPECT_NE(sound.str().find("volume: number, 0 to 1, default 1.0"), std::string::npos) << sound.str();
    std::ostringstream back;
    EXPECT_EQ(ListKinds("BackToMainMenu", back, problems), 0);
    EXPECT_NE(
        back.str().find("sceneName: text, a scene's name, default \"\" - the scene a click goes back to"),
        std::string::npos)
        << back.str();
    // The four calls share this stream, so one check at the end covers them all.
    EXPECT_EQ(problems.str(), "");
}

// The name differs from TextLabel only in the case of one letter, so names must match exactly, and
// the near miss serves only as a hint.
TEST(ListKindsTest, AnUnknownKindIsRefusedWithTheNearestName) {
    std::ostringstream out;
    std::ostringstream problems;
    EXPECT_EQ(ListKinds("Textlabel", out, problems), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(
        problems.str(),
        "pimo: no component kind \"Textlabel\" (did you mean \"TextLabel\"?); `pimo kinds` lists them all\n");
}

TEST(ListKindsTest, AllKindsAreListedInRegistrationOrder) {
    std::ostringstream out;
    std::ostringstream problems;
    EXPECT_EQ(ListKinds("", out, problems), 0);
    const std::string text = out.str();
    // An empty name asks for the full list, which must open with UiRectangle. The line breaks
    // around the names searched for below make them match whole lines, not parts of longer names.
    EXPECT_EQ(text.rfind("UiRectangle\n", 0), 0u);
    EXPECT_LT(text.find("\nTextLabel\n"), text.find("\nBackToMainMenu\n"));
    EXPECT_NE(text.find("\nMRGLoadLevel\n"), std::string::npos);
}

}  // namespace
}  // namespace pimo
