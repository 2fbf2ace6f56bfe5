/*
 * Tests the runtime's contract with scripts: which hooks come, in what order, and what happens
 * when objects are switched, copied, destroyed or replaced while a frame is under way. Recorder
 * writes its hooks into a journal that several scripts can share, so the expected journal of a
 * test states the order across objects as well as within one. Most tests play a frame first, clear
 * the journal and then look at the frames of interest, which keeps the one-time hooks out of the
 * comparison. Other tests cover lookups, templates, positions, state kept per run and sessions in
 * editing mode.
 */
#include "platform/runtime/runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/devices/headless/headless_device.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

using Journal = std::vector<std::string>;

// Writes every hook it receives into a shared journal as "label:hook".
class Recorder : public Script {
    PIMO_COMPONENT(Recorder)
    static void Declare(Declaration<Recorder>& declaration) {
        declaration.Field("label", &Recorder::label);
        declaration.Operation<&Recorder::Ticked>("Ticked");
    }

    std::string label;
    Journal* journal = nullptr;
    // Called after the "frame" note, so whatever a test does in here shows up in the journal
    // behind this script's own entry.
    std::function<void(Recorder&)> onFrame;

    void Ticked() { Note("ticked"); }
    // Loops without end, so it can leave the scheduler only by being stopped or refused. Its
    // "tick" would show in the journal if the first step ran.
    Routine Ticking() {
        for (;;) {
            Note("tick");
            co_await NextFrame{};
        }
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
    void Note(const char* hook) {
        // A recorder can get hooks before a journal is attached, for example when AddComponent
        // creates it during a frame, and some tests attach none at all. Such hooks are dropped.
        if (journal != nullptr) {
            journal->push_back(label + ":" + hook);
        }
    }
};

class RuntimeTest : public ::testing::Test {
protected:
    // Label and journal are set after AddComponent returns, so hooks that run inside that call
    // leave no entry.
    Recorder& AddRecorder(GameObject& object, std::string label) {
        Recorder& recorder = object.AddComponent<Recorder>();
        recorder.label = std::move(label);
        recorder.journal = &journal;
        return recorder;
    }

    testing::SceneHarness harness;
    Journal journal;
};

// Awaken is used in place of a frame to separate the two stages: creation and activation come
// without a frame, and the first-frame hook comes at the start of the next one, ahead of that
// script's OnFrame.
TEST_F(RuntimeTest, ObjectLoadedActiveGetsCreateActivateThenFirstFrameBeforeItsFrames) {
    AddRecorder(harness.Object("a"), "a");
    harness.Awaken();
    EXPECT_EQ(journal, (Journal{"a:create", "a:activate"}));
    journal.clear();
    harness.Frames(2);
    EXPECT_EQ(journal, (Journal{"a:first", "a:frame", "a:late", "a:frame", "a:late"}));
}

// An object that has not yet been active gets no hooks at all, not even OnCreate, while frames go
// by. Create and activate then run inside the SetActive call, as the journal is checked before
// another frame is played.
TEST_F(RuntimeTest, ObjectActivatedLaterIsCreatedOnActivationAndStartsNextFrame) {
    GameObject& object = harness.Object("b");
    object.SetActive(false);
    AddRecorder(object, "b");
    harness.Frames(2);
    EXPECT_TRUE(journal.empty());

    object.SetActive(true);
    EXPECT_EQ(journal, (Journal{"b:create", "b:activate"}));
    journal.clear();
    harness.Frames(1);
    EXPECT_EQ(journal, (Journal{"b:first", "b:frame", "b:late"}));

    journal.clear();
    object.SetActive(false);
    object.SetActive(true);
    harness.Frames(1);
    // OnCreate and OnFirstFrame happen once in an object's life.
    EXPECT_EQ(journal, (Journal{"b:deactivate", "b:activate", "b:frame", "b:late"}));
}

// The walk goes over the whole list once per hook and not once per object, so b's OnFrame comes
// before a's OnLateFrame.
TEST_F(RuntimeTest, EveryOnFrameRunsBeforeAnyOnLateFrame) {
    AddRecorder(harness.Object("a"), "a");
    AddRecorder(harness.Object("b"), "b");
    harness.Frames(1);
    journal.clear();
    harness.Frames(1);
    EXPECT_EQ(journal, (Journal{"a:frame", "b:frame", "a:late", "b:late"}));
}

TEST_F(RuntimeTest, ChangesMadeFromAHookNeverBreakTheWalk) {
    GameObject& first = harness.Object("first");
    GameObject& second = harness.Object("second");
    GameObject& doomed = harness.Object("doomed");
    Recorder& changer = AddRecorder(first, "first");
    AddRecorder(second, "second");
    AddRecorder(doomed, "doomed");
    harness.Frames(1);
    journal.clear();

    // A Ref turns false once its object is gone, where the plain reference doomed would dangle.
    // That makes it fit for asking after the frame.
    Ref<GameObject> doomedRef = &doomed;
    bool changed = false;
    changer.onFrame = [&](Recorder& self) {
        // The exchange returns the old value and leaves the flag true, so the changes are made in
        // the first frame after this hook is set and skipped in later ones.
        if (std::exchange(changed, true)) {
            return;
        }
        second.SetActive(false);            // later in the walk: must not get this frame's OnFrame
        self.GetRuntime().Destroy(doomed);  // stays until the frame ends
        // Joins at once (its OnCreate runs inside AddComponent, before the journal is attached); its first
        // frame is the next one.
        AddRecorder(self.GetRuntime().CreateObject("newcomer"), "newcomer");
    };
    harness.Frames(1);
    // The three changes show at different times. The deactivated object loses its hooks at once,
    // the destroyed one keeps both its frame and late hooks and is deactivated after the last
    // OnLateFrame, and the newcomer is absent from this frame.
    EXPECT_EQ(journal, (Journal{"first:frame", "second:deactivate", "doomed:frame", "first:late",
                                "doomed:late", "doomed:deactivate"}));
    EXPECT_FALSE(doomedRef);

    journal.clear();
    harness.Frames(1);
    // The newcomer's first-frame hook comes before the OnFrame of scripts that were there earlier,
    // so first frames are a pass of their own ahead of the frame pass.
    EXPECT_EQ(journal,
              (Journal{"newcomer:first", "first:frame", "newcomer:frame", "first:late", "newcomer:late"}));
}

TEST_F(RuntimeTest, DestroyingAParentTakesItsChildrenAndTheirReferences) {
    GameObject& parent = harness.Object("parent");
    GameObject& child = harness.Object("child", &parent);
    AddRecorder(child, "child");
    harness.Frames(1);
    Ref<GameObject> childRef = &child;
    // A reference to a script is checked beside the one to its object, because both must turn
    // false when the parent takes the child along.
    Ref<Recorder> scriptRef = child.GetComponent<Recorder>();
    harness.runtime().Destroy(parent);
    EXPECT_TRUE(childRef);  // not before the end of the frame
    harness.Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(scriptRef);
    EXPECT_EQ(journal.back(), "child:deactivate");
}

// An object asked to be destroyed may already be gone when the frame's end comes to it: freed with its
// parent, or with the scene a load replaced.
TEST_F(RuntimeTest, AnObjectAlreadyGoneWithItsParentOrItsSceneIsNotDestroyedAgain) {
    struct Case {
        const char* name;
        bool loadScene;
    };
    for (const Case& current : {Case{"child after its parent", false}, Case{"object and scene load", true}}) {
        SCOPED_TRACE(current.name);
        // A harness for each case keeps the object count and the journal free of what the case
        // before it left behind.
        testing::SceneHarness run;
        Journal seen;
        // The scene creates nothing, so the object count of zero expected below holds for the load
        // case as well.
        run.runtime().AddScene("Next", [](Runtime&) {});
        GameObject& parent = run.Object("parent");
        GameObject& child = run.Object("child", &parent);
        for (GameObject* object : {&parent, &child}) {
            Recorder& recorder = object->AddComponent<Recorder>();
            recorder.label = object->Name();
            recorder.journal = &seen;
        }
        run.Frames(1);
        seen.clear();
        Ref<GameObject> childRef = &child;
        // The parent is asked for first, so by the time the child's own request is reached the
        // child has already been freed with it.
        run.runtime().Destroy(parent);
        run.runtime().Destroy(child);
        if (current.loadScene) {
            run.runtime().LoadScene("Next");
        }
        run.Frames(1);
        EXPECT_FALSE(childRef);
        // One deactivation and no more: a second would mean that the child was taken down again
        // after it had gone.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "child:deactivate"), 1);
        EXPECT_EQ(run.runtime().ObjectCount(), 0u);
    }
}

TEST_F(RuntimeTest, LookupsFindActiveObjectsByNamePathAndTag) {
    GameObject& timer = harness.Object("TimerIcon");
    GameObject& bar = harness.Object("Bar", &timer);
    GameObject& otherBar = harness.Object("Bar");
    GameObject& hidden = harness.Object("Hidden");
    hidden.SetActive(false);
    bar.SetTag("Music");
    otherBar.SetTag("Music");
    // The template carries the tag too, so the searches by tag below also show that templates are
    // left out.
    harness.runtime().CreateTemplate("Template").SetTag("Music");
    harness.Awaken();

    Runtime& runtime = harness.runtime();
    EXPECT_EQ(runtime.FindObject("TimerIcon/Bar"), &bar);
    EXPECT_EQ(runtime.FindObject("/TimerIcon/Bar"), &bar);
    // Two objects are called "Bar". The leading slash ties the path to the root, so the one under
    // TimerIcon does not match.
    EXPECT_EQ(runtime.FindObject("/Bar"), &otherBar);
    EXPECT_EQ(runtime.FindObject("Nope/Bar"), nullptr);
    EXPECT_EQ(runtime.FindObject("Hidden"), nullptr);
    EXPECT_EQ(runtime.FindObject("Template"), nullptr);
    EXPECT_EQ(runtime.FindAllWithTag("Music"), (std::vector<GameObject*>{&bar, &otherBar}));
    EXPECT_EQ(timer.FindPath("Bar"), &bar);
    EXPECT_EQ(bar.SiblingIndex(), 0u);

    // Only the parent is switched off here. The child's own flag is untouched, yet it drops out of
    // both kinds of search, because lookups go by the activity of the whole chain above an object.
    timer.SetActive(false);
    EXPECT_EQ(runtime.FindObject("TimerIcon/Bar"), nullptr);
    EXPECT_EQ(runtime.FindWithTag("Music"), &otherBar);
}

// The copy as a whole must come out active although its source is a template, while the child that
// was switched off by itself must stay off. Copying has to keep the children's own flags apart
// from whether they are in play.
TEST_F(RuntimeTest, ACopyOfATemplateKeepsTheActiveFlagsOfItsChildren) {
    GameObject& row = harness.runtime().CreateTemplate("Row");
    harness.Object("Shown", &row);
    harness.Object("Hint", &row).SetActive(false);
    GameObject& list = harness.Object("List");
    harness.Frames(1);

    GameObject& copy = harness.runtime().Instantiate(row, &list);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    ASSERT_NE(copy.FindChild("Hint"), nullptr);
    EXPECT_TRUE(copy.FindChild("Shown")->ActiveSelf());
    EXPECT_FALSE(copy.FindChild("Hint")->ActiveSelf());
    EXPECT_EQ(harness.runtime().FindObject("Row/Hint"), nullptr);
}

// Putting a copy inside its own source changes the source during the copying. If the children were
// read after the copy had joined, the copy would contain itself, without end or one level too
// deep.
TEST_F(RuntimeTest, AnObjectCopiedUnderItselfOrItsOwnChildIsCopiedAsItWas) {
    GameObject& list = harness.Object("List");
    GameObject& row = harness.Object("Row", &list);
    harness.Object("Cell", &row).SetActive(false);
    harness.Frames(1);

    for (GameObject* parent : {&list, &row}) {
        SCOPED_TRACE(parent->Name());
        const size_t childrenBefore = parent->ChildCount();
        // Taken before the copy is made, since under the list itself the source gains a child. In
        // the first round the list has 1 child and the copy must have 1, though the list then has
        // 2; in the second round both the source and the copy have 2.
        const size_t sourceChildren = list.ChildCount();
        GameObject& copy = harness.runtime().Instantiate(list, parent);
        EXPECT_EQ(copy.Parent(), parent);
        EXPECT_EQ(parent->ChildCount(), childrenBefore + 1);
        EXPECT_EQ(copy.ChildCount(), sourceChildren);
        GameObject* copiedRow = copy.FindChild("Row");
        ASSERT_NE(copiedRow, nullptr);
        ASSERT_NE(copiedRow->FindChild("Cell"), nullptr);
        EXPECT_FALSE(copiedRow->FindChild("Cell")->ActiveSelf());
        EXPECT_TRUE(copy.ActiveInHierarchy());
    }
}

// Being a template follows from where an object stands and not just from its source: Loose is an
// ordinary object, but its copy under a template's child becomes part of the template.
TEST_F(RuntimeTest, WhatIsCopiedIntoATemplateIsTemplateToo) {
    GameObject& row = harness.runtime().CreateTemplate("Row");
    GameObject& cell = harness.Object("Cell", &row);
    GameObject& loose = harness.Object("Loose");
    Recorder& recorder = AddRecorder(row, "row");
    harness.Frames(1);

    for (GameObject* copy : {&harness.runtime().Instantiate(row, &cell),  // under its own child
                             &harness.runtime().Instantiate(loose, &cell)}) {
        SCOPED_TRACE(copy->Name());
        EXPECT_TRUE(copy->IsTemplate());
    }
    harness.Frames(1);
    EXPECT_EQ(harness.runtime().FindObject("Row"), nullptr);
    EXPECT_EQ(harness.runtime().FindObject("Cell/Loose"), nullptr);
    EXPECT_TRUE(journal.empty()) << "no object of a template gets hooks";

    // Nor does a template run routines or delayed calls asked of it from outside.
    EXPECT_FALSE(recorder.IsRoutineRunning(recorder.StartRoutine(recorder.Ticking())));
    recorder.Invoke("Ticked", 0.0f);
    harness.Frames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(harness.Warnings(),
              (std::vector<std::string>{
                  "Recorder on \"Row\" cannot start a routine: its object is a template",
                  "Recorder on \"Row\" cannot call \"Ticked\" later: its object is a template"}));
}

// World position is the sum along the chain: (1, 2, 0) plus (3, 4, 0) gives (4, 6, 0). Setting it
// works backwards, so world (0, 0, 0) under that parent becomes local (-1, -2, 0).
TEST_F(RuntimeTest, WorldPositionFollowsTheParentChain) {
    GameObject& parent = harness.Object("parent");
    GameObject& child = harness.Object("child", &parent);
    parent.SetLocalPosition({1, 2, 0});
    child.SetLocalPosition({3, 4, 0});
    EXPECT_EQ(child.Position(), (Vector3{4, 6, 0}));
    child.SetPosition({0, 0, 0});
    EXPECT_EQ(child.LocalPosition(), (Vector3{-1, -2, 0}));
    // Removing the parent must leave the object where it is in the world, so its local position
    // has to be worked out anew. Kept as it was, it would put the child at (-1, -2, 0).
    child.SetParent(nullptr);
    EXPECT_EQ(child.Position(), (Vector3{0, 0, 0}));
}

// At its OnCreate a script looks up what its scene holds, wherever the scene file wrote it.
class CreationLooker : public Script {
    PIMO_COMPONENT(CreationLooker)
    static void Declare(Declaration<CreationLooker>&) {}

    GameObject* byPath = nullptr;
    GameObject* byTag = nullptr;
    // Finding the object is not enough: this tells whether the components added to it later in the
    // scene were there as well when OnCreate ran.
    bool tagCarriesItsScript = false;

protected:
    void OnCreate() override {
        byPath = GetRuntime().FindObject("Later/Inner");
        byTag = GetRuntime().FindWithTag("Sound");
        tagCarriesItsScript = byTag != nullptr && byTag->GetComponent<Recorder>() != nullptr;
    }
};

TEST_F(RuntimeTest, AtOnCreateEveryObjectOfTheSceneOrCopyIsFindableWithItsComponents) {
    Runtime& runtime = harness.runtime();
    // The looker is created first and everything it searches for comes after it. If OnCreate ran
    // as soon as its component was added, the searches would find nothing, so the hook has to wait
    // until the whole group is built.
    auto fill = [](Runtime& r, GameObject* parent) {
        r.CreateObject("Looker", parent).AddComponent<CreationLooker>();
        GameObject& later = r.CreateObject("Later", parent);
        later.SetTag("Sound");
        later.AddComponent<Recorder>();
        r.CreateObject("Inner", &later);
    };
    runtime.AddScene("Written in order", [&](Runtime& r) { fill(r, nullptr); });
    harness.LoadSceneNow("Written in order");
    CreationLooker* looker = runtime.FindObject("Looker")->GetComponent<CreationLooker>();
    EXPECT_EQ(looker->byPath, runtime.FindObject("Later/Inner"));
    // The equality above would also hold if both lookups had returned null, so this check is
    // needed beside it.
    EXPECT_NE(looker->byPath, nullptr);
    EXPECT_TRUE(looker->tagCarriesItsScript);

    // A copy made during a frame joins whole too.
    GameObject& kit = runtime.CreateTemplate("Kit");
    fill(runtime, &kit);
    harness.Frames(1);
    GameObject* copy = nullptr;
    Recorder& maker = harness.Object("Maker").AddComponent<Recorder>();
    GameObject& original = *runtime.FindObject("Later");  // so that name and tag can only lead into the copy
    original.SetName("Earlier");
    original.SetTag("Untagged");
    // Instantiates from within a hook, where objects join at once. The null check limits it to a
    // single copy over the two frames played.
    maker.onFrame = [&](Recorder& self) {
        if (copy == nullptr) {
            copy = &self.GetRuntime().Instantiate(kit);
        }
    };
    harness.Frames(2);
    ASSERT_NE(copy, nullptr);
    CreationLooker* copied = copy->FindChild("Looker")->GetComponent<CreationLooker>();
    // The expected object is looked up from the copy downwards, so it has to be the copy's own
    // Inner and not one from the scene or the template.
    EXPECT_EQ(copied->byPath, copy->FindPath("Later/Inner"));
    EXPECT_NE(copied->byPath, nullptr);
    EXPECT_TRUE(copied->tagCarriesItsScript);
}

// A switcher flips another object during the frame: the walk that is under way must give that object's
// scripts their OnFrame exactly once when they are active at their turn, and OnLateFrame never comes
// without that frame's OnFrame.
TEST_F(RuntimeTest, AScriptSwitchedDuringTheFramePassGetsItsFrameHooksOnceAndInOrder) {
    enum class Change { OffAndOnLater, OffAndOnEarlier, OnFromOff };
    struct Case {
        const char* name;
        Change change;
        Journal expected;
    };
    // With y after x in the walk, its turn is still to come and it gets OnFrame after being
    // switched back on. With y before x, it has had its turn and gets no second one, but it still
    // gets OnLateFrame. The case that starts from off has no "y:first", since y had that hook in
    // the frame before it was switched off.
    const Case cases[] = {
        {"off and on again, later in the walk",
         Change::OffAndOnLater,
         {"x:frame", "y:deactivate", "y:activate", "y:frame", "x:late", "y:late"}},
        {"off and on again, after its turn",
         Change::OffAndOnEarlier,
         {"y:frame", "x:frame", "y:deactivate", "y:activate", "x:late", "y:late"}},
        {"switched on from off", Change::OnFromOff, {"x:frame", "y:activate", "y:frame", "x:late", "y:late"}},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.name);
        testing::SceneHarness run;
        Journal seen;
        auto add = [&](const char* label) -> Recorder& {
            Recorder& recorder = run.Object(label).AddComponent<Recorder>();
            recorder.label = label;
            recorder.journal = &seen;
            return recorder;
        };
        // Creation order decides walk order. In the "earlier" case y must come into the scene
        // before x, and in the other two it is added after x two lines below.
        Recorder* y = current.change == Change::OffAndOnEarlier ? &add("y") : nullptr;
        Recorder& x = add("x");
        y = y != nullptr ? y : &add("y");
        run.Frames(1);
        // Done before the journal is cleared, so this deactivation is not part of what the case
        // expects.
        if (current.change == Change::OnFromOff) {
            y->Object().SetActive(false);
        }
        bool changed = false;
        x.onFrame = [&](Recorder&) {
            if (std::exchange(changed, true)) {
                return;
            }
            if (current.change != Change::OnFromOff) {
                y->Object().SetActive(false);
            }
            y->Object().SetActive(true);
        };
        seen.clear();
        run.Frames(1);
        EXPECT_EQ(seen, current.expected);
    }
}

// Another kind with the same hooks, and a subclass that never declared itself (whose hooks are reached
// through the virtual calls): the walks meet scripts of several kinds side by side.
class Echo : public Recorder {
    PIMO_COMPONENT(Echo)
    static void Declare(Declaration<Echo>& declaration) { declaration.Inherit<Recorder>(); }
};
class Undeclared : public Recorder {
protected:
    // Writes to the journal directly and without Note's null check, so the journal must be
    // attached before the first frame is played.
    void OnLateFrame() override { journal->push_back(label + ":own late"); }
};

TEST_F(RuntimeTest, ScriptsOfMixedKindsGetTheirHooksInListOrderWhileTheListChangesUnderTheWalk) {
    Recorder& a = AddRecorder(harness.Object("a"), "a");
    Echo& b = harness.Object("b").AddComponent<Echo>();
    Undeclared& c = harness.Object("c").AddComponent<Undeclared>();
    AddRecorder(harness.Object("d"), "d");
    Echo& e = harness.Object("e").AddComponent<Echo>();
    // AddRecorder can create nothing but a plain Recorder, so scripts of the two other kinds get
    // their label and journal here.
    for (auto [recorder, label] : {std::pair<Recorder*, const char*>{&b, "b"}, {&c, "c"}, {&e, "e"}}) {
        recorder->label = label;
        recorder->journal = &journal;
    }
    harness.Frames(1);
    journal.clear();
    harness.Frames(1);
    EXPECT_EQ(journal, (Journal{"a:frame", "b:frame", "c:frame", "d:frame", "e:frame", "a:late", "b:late",
                                "c:own late", "d:late", "e:late"}));

    // a moves b (of the next kind) to the end of the lists; e, last, moves a (already visited) behind it:
    // b joins the run of e's kind and gets its hooks once, a gets no second OnFrame but keeps its late one.
    bool changed = false;
    // This hook reads the flag without setting it, and e, at the end of the walk, sets it. Both
    // therefore act in the same frame, and neither does in the next.
    a.onFrame = [&](Recorder&) {
        if (!changed) {
            b.Object().SetActive(false);
            b.Object().SetActive(true);
        }
    };
    e.onFrame = [&](Recorder&) {
        if (!std::exchange(changed, true)) {
            a.Object().SetActive(false);
            a.Object().SetActive(true);
        }
    };
    journal.clear();
    harness.Frames(1);
    // Switching b off and on takes it from second place to the end, so the walk reaches it after e
    // and gives it its one OnFrame there. Script a is then moved behind b, and since it has had
    // its OnFrame, only its late hook is left, in the last place.
    EXPECT_EQ(journal, (Journal{"a:frame", "b:deactivate", "b:activate", "c:frame", "d:frame", "e:frame",
                                "a:deactivate", "a:activate", "b:frame", "c:own late", "d:late", "e:late",
                                "b:late", "a:late"}));
    journal.clear();
    harness.Frames(1);
    // The new order c, d, e, b, a lasts into the next frame, and nothing more is moved because the
    // flag is set.
    EXPECT_EQ(journal, (Journal{"c:frame", "d:frame", "e:frame", "b:frame", "a:frame", "c:own late", "d:late",
                                "e:late", "b:late", "a:late"}));
}

// Switched on by a delayed call, after the frame pass: its first OnLateFrame waits for the next frame.
class Switcher : public Script {
    PIMO_COMPONENT(Switcher)
    static void Declare(Declaration<Switcher>& declaration) {
        declaration.Operation<&Switcher::SwitchOn>("SwitchOn");
    }
    // Must be set before the delayed call comes due, as SwitchOn uses it without a check.
    GameObject* target = nullptr;

private:
    void SwitchOn() { target->SetActive(true); }
};

TEST_F(RuntimeTest, AScriptSwitchedOnAfterTheFramePassHasNoLateFrameUntilItsNextFrame) {
    GameObject& object = harness.Object("y");
    AddRecorder(object, "y");
    Switcher& switcher = harness.Object("switcher").AddComponent<Switcher>();
    switcher.target = &object;
    harness.Frames(1);
    object.SetActive(false);
    // With a delay of 0 the call runs in the next frame, after its OnFrame pass and before its
    // late pass would reach y. The journal shows the activation with no late hook in that frame,
    // then both hooks in the second.
    switcher.Invoke("SwitchOn", 0.0f);
    journal.clear();
    harness.Frames(2);
    EXPECT_EQ(journal, (Journal{"y:activate", "y:frame", "y:late"}));
}

// The state is found by its type: the second PerRun call returns the same Counter and reads 7.
// After Restart the type has a new instance, with the 0 from its initialiser.
TEST_F(RuntimeTest, ClassWideStateIsPerRunAndFreshInTheNext) {
    struct Counter {
        int value = 0;
    };
    harness.runtime().PerRun<Counter>().value = 7;
    EXPECT_EQ(harness.runtime().PerRun<Counter>().value, 7);
    harness.Restart();
    EXPECT_EQ(harness.runtime().PerRun<Counter>().value, 0);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

class EditorAware : public Script {
    // RunsWhileEditing in the declaration below is what sets this kind apart from Recorder, which
    // does not ask for it and so gets no hooks in an editing session.
    PIMO_COMPONENT(EditorAware)
    static void Declare(Declaration<EditorAware>& declaration) { declaration.RunsWhileEditing(); }

    int frames = 0;
    int edits = 0;
    // Starts as true so that the false expected by the test can only have come from an OnFrame
    // that ran.
    bool sawGameRunning = true;

protected:
    void OnFrame() override {
        ++frames;
        sawGameRunning = IsGameRunning();
    }
    void OnSettingsEdited() override { ++edits; }
};

TEST(EditingTest, OnlyKindsThatRunWhileEditingGetHooksInAnEditingSession) {
    // Built by hand here because the runtime has to be created in editing mode. The device is
    // declared ahead of the runtime and so is destroyed after it.
    HeadlessDevice device;
    RuntimeOptions options;
    options.mode = RunMode::Editing;
    options.settingsFile = std::filesystem::path(::testing::TempDir()) / "editing-settings.json";
    Runtime runtime(device.AsDevices(), options);
    GameObject& object = runtime.CreateObject("sprite");
    EditorAware& aware = object.AddComponent<EditorAware>();
    Journal journal;
    // Both scripts sit on the same active object, so the difference in hooks comes from their
    // kinds and not from the state of the object.
    Recorder& plain = object.AddComponent<Recorder>();
    plain.journal = &journal;
    runtime.Frame();
    runtime.Frame();
    // OnSettingsEdited is brought about by this call and not by the frames: two frames and one
    // notice give frames 2 and edits 1.
    runtime.NotifySettingsEdited(aware);
    EXPECT_EQ(aware.frames, 2);
    EXPECT_FALSE(aware.sawGameRunning);
    EXPECT_EQ(aware.edits, 1);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace platform
