/*
 * Drives an AnimationController by itself, on no game object and with no controller name set, to
 * check what it records for scripts: the states played, the bools and the triggers. All of it must
 * work by name without an animation behind it.
 */
#include "platform/media/animation_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(AnimationControllerTest, PlayedStatesAreRecordedInOrder) {
    AnimationController controller;
    EXPECT_EQ(controller.CurrentState(), "");
    controller.Play("Idle");
    controller.Play("Jump");
    EXPECT_EQ(controller.CurrentState(), "Jump");
    EXPECT_EQ(controller.PlayedStates(), (std::vector<std::string>{"Idle", "Jump"}));
}

TEST(AnimationControllerTest, BoolsReadWhatWasLastSetUnderTheirNameAndFalseOtherwise) {
    AnimationController controller;
    EXPECT_FALSE(controller.GetBool("Open"));
    {
        // The name's text is gone once it is set; the parameter must still be found by name.
        const std::string transient = "Open";
        controller.SetBool(Name(transient), true);
    }
    controller.SetBool("Closed", false);
    EXPECT_TRUE(controller.GetBool("Open"));
    EXPECT_FALSE(controller.GetBool("Closed"));
    EXPECT_FALSE(controller.GetBool("open"));  // names are exact
    controller.SetBool("Open", false);
    EXPECT_FALSE(controller.GetBool("Open"));
}

TEST(AnimationControllerTest, TriggersStaySetUntilResetAndEverySetIsRecorded) {
    AnimationController controller;
    controller.SetTrigger("Wave");
    controller.SetTrigger("Spin");
    controller.SetTrigger("Wave");
    controller.ResetTrigger("Spin");
    // Resetting a trigger that was never set must do no harm and leave no entry in the record.
    controller.ResetTrigger("Never");
    EXPECT_TRUE(controller.IsTriggerSet("Wave"));
    EXPECT_FALSE(controller.IsTriggerSet("Spin"));
    EXPECT_FALSE(controller.GetBool("Wave"));  // triggers and bools are apart
    // The record lists each SetTrigger call, repeats included, and ResetTrigger takes nothing out
    // of it: Spin is no longer set but stays listed.
    EXPECT_EQ(controller.Triggers(), (std::vector<std::string>{"Wave", "Spin", "Wave"}));
}

}  // namespace
}  // namespace platform
