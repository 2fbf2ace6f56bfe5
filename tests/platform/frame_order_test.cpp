#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scene_harness.h"

namespace platform {
namespace {

using Journal = std::vector<std::string>;

// Writes the hooks and operations it receives into a shared journal as "label:what".
class OrderProbe : public Script {
    PIMO_COMPONENT(OrderProbe)
    static void Declare(Declaration<OrderProbe>& declaration) {
        declaration.Operation<&OrderProbe::Called>("Called");
        declaration.Operation<&OrderProbe::Echo>("Echo");
        declaration.Operation<&OrderProbe::Ping>("Ping");
    }

    std::string label;
    Journal* journal = nullptr;
    std::function<void(OrderProbe&)> onFrame;
    int echoes = 0;
    int pings = 0;

    Routine WaitOneFrame() {
        co_await NextFrame{};
        Note("routine");
    }

protected:
    void OnCreate() override { Note("create"); }
    void OnActivate() override { Note("activate"); }
    void OnDeactivate() override { Note("deactivate"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override {
        Note("frame");
        if (onFrame) {
            onFrame(*this);
        }
    }
    void OnLateFrame() override { Note("late"); }

private:
    void Called() { Note("delayed call"); }
    // Sends itself on for ever: only the depth limit ends the chain.
    void Echo() {
        ++echoes;
        SendMessage("Echo");
    }
    void Ping() { ++pings; }

    void Note(const char* what) {
        if (journal != nullptr) {
            journal->push_back(label + ":" + what);
        }
    }
};

class FrameOrderTest : public ::testing::Test {
protected:
    OrderProbe& AddProbe(GameObject& object, std::string label) {
        OrderProbe& probe = object.AddComponent<OrderProbe>();
        probe.label = std::move(label);
        probe.journal = &journal;
        return probe;
    }

    testing::SceneHarness harness;
    Journal journal;
};

TEST_F(FrameOrderTest, DelayedCallsRunBeforeRoutinesDueInTheSameStepBetweenFrameAndLateFrame) {
    OrderProbe& probe = AddProbe(harness.Object("probe"), "p");
    harness.Frames(1);
    // The routine is started first, so only the order of the frame's steps can put the call before it.
    probe.StartRoutine(probe.WaitOneFrame());
    probe.Invoke("Called", 0.0f);
    journal.clear();
    harness.Frames(1);
    EXPECT_EQ(journal, (Journal{"p:frame", "p:delayed call", "p:routine", "p:late"}));
}

TEST_F(FrameOrderTest, TheSceneLoadComesBeforeTheFramesDestruction) {
    Runtime& runtime = harness.runtime();
    runtime.AddScene("Start", [&](Runtime& r) { AddProbe(r.CreateObject("Leaving"), "leaving"); });
    runtime.AddScene("Next", [&](Runtime& r) { AddProbe(r.CreateObject("Arriving"), "arriving"); });
    ASSERT_TRUE(runtime.LoadScene("Start"));
    GameObject& keeper = harness.Object("Keeper");
    keeper.SurviveSceneLoads();
    OrderProbe& trigger = AddProbe(keeper, "keeper");
    harness.Frames(2);
    ASSERT_NE(runtime.FindObject("Leaving"), nullptr);

    trigger.onFrame = [&](OrderProbe& self) {
        self.onFrame = nullptr;
        runtime.Destroy(keeper);
        runtime.LoadScene("Next");
    };
    journal.clear();
    harness.Frames(1);
    // The leaving scene goes and the next one comes to life before the object destroyed during the frame
    // goes, although it was marked to survive the load. (The order among scripts within a pass is not
    // promised, so the passes are left out.)
    std::erase_if(journal, [](const std::string& entry) {
        return entry.ends_with(":frame") || entry.ends_with(":late");
    });
    EXPECT_EQ(journal,
              (Journal{"leaving:deactivate", "arriving:create", "arriving:activate", "keeper:deactivate"}));
    EXPECT_EQ(runtime.FindObject("Keeper"), nullptr);
}

// An object destroyed before it joined the game never comes to life, so it never leaves it either.
TEST_F(FrameOrderTest, AnObjectDestroyedBeforeItJoinsGetsNoHooks) {
    Runtime& runtime = harness.runtime();
    runtime.AddScene("Brief", [&](Runtime& r) {
        GameObject& object = r.CreateObject("BuiltAndDropped");
        AddProbe(object, "built");
        r.Destroy(object);
    });

    GameObject& object = harness.Object("MadeAndDropped");
    AddProbe(object, "made");
    runtime.Destroy(object);
    harness.Frames(2);
    EXPECT_EQ(runtime.FindObject("MadeAndDropped"), nullptr);

    ASSERT_TRUE(runtime.LoadScene("Brief"));
    harness.Frames(2);
    EXPECT_EQ(runtime.GetActiveSceneName(), "Brief");
    EXPECT_EQ(runtime.FindObject("BuiltAndDropped"), nullptr);
    EXPECT_EQ(journal, Journal{});
}

TEST_F(FrameOrderTest, AfterAChainIsCutOffAtItsDepthLimitLaterMessagesAreDeliveredAgain) {
    Runtime& runtime = harness.runtime();
    GameObject& object = harness.Object("echo");
    OrderProbe& probe = AddProbe(object, "e");
    harness.Frames(1);

    runtime.SendMessage(object, "Echo");
    const int firstChain = probe.echoes;
    EXPECT_GT(firstChain, 1);
    EXPECT_LT(firstChain, 1000) << "the chain was cut off";
    ASSERT_EQ(harness.Warnings().size(), 1u);

    runtime.SendMessage(object, "Ping");
    EXPECT_EQ(probe.pings, 1);
    runtime.SendMessage(object, "Echo");
    EXPECT_EQ(probe.echoes, 2 * firstChain) << "a new chain goes as deep as the first";
    EXPECT_EQ(harness.Warnings().size(), 2u);
}

}  // namespace
}  // namespace platform
