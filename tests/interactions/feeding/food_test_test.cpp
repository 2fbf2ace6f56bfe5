/*
 * Plays bites of a meal by dragging a piece to a mouth and checks pictures, log lines, game events
 * and the lock. A state counts down from 3 with each bite and selects the picture, on the piece
 * itself when it is the food or on a separate plate when the piece is a spoon. A bite locks the
 * pieces of the whole runtime for one second, so the tests wait it out between bites. The bite
 * that completes the meal logs a line at once and sends its game event three seconds later.
 */
#include "interactions/feeding/food_test.h"

#include <gtest/gtest.h>

#include "platform/media/animation_controller.h"
#include "platform/media/sprite_renderer.h"
#include "tests/interactions/pointer_scene.h"

namespace interactions_test {
namespace {

using Lines = std::vector<std::string>;

// A piece at (-3, 0) with four food pictures "food0".."food3", a plate showing the waiting food and a mouth
// at (3, 0) on a character with an animation controller.
class FoodTestScene : public PointerScene {
public:
    // The mouth, the plate and the character must exist before MakePiece runs, because it copies
    // their pointers into the piece. The plate flag chooses the spoon mode, in which the food is
    // shown on the plate and not on the piece.
    explicit FoodTestScene(bool plate = false, size_t sprites = 4) {
        girl = &harness.Object("girl").AddComponent<platform::AnimationController>();
        mouth = &Place("mouth", {3, 0});
        plate_ = &harness.Object("plate").AddComponent<platform::SpriteRenderer>();
        food = &MakePiece("food", {-3, 0, 0}, plate, sprites);
        harness.Frames(1);
    }

    // Pieces made here share one mouth, one plate and one character, so a second piece differs
    // just in name, position and mode. The caller has to run a frame afterwards before using it.
    FoodTest& MakePiece(std::string name, Vector3 at, bool plate, size_t sprites) {
        platform::GameObject& object = Piece(std::move(name), at);
        object.AddComponent<platform::SpriteRenderer>().SetSprite(Sprite("start"));
        FoodTest& piece = object.AddComponent<FoodTest>();
        piece.A1Place = mouth;
        piece.PlateFoodActive = plate;
        piece.waitingSprite = &plate_->Object();
        piece.anim = girl;
        piece.GameEventName = "Fed";
        piece.spoonSprite = Sprite("spoon");
        for (size_t index = 0; index < sprites; ++index) {
            piece.foodSprites.push_back(Sprite("food" + std::to_string(index)));
        }
        return piece;
    }

    // Looks the name up before adding it, so two pieces with the same pictures share one asset and
    // no name is registered twice.
    const platform::Sprite* Sprite(const std::string& name) {
        platform::Assets& assets = harness.runtime().GetAssets();
        const platform::Sprite* found = assets.FindSprite(name);
        return found != nullptr ? found : assets.AddSprite(name);
    }

    // No sprite is reported as an empty string, so an expected "" means that nothing is visible.
    static std::string Shown(const platform::SpriteRenderer* renderer) {
        return renderer->GetSprite() != nullptr ? renderer->GetSprite()->name : "";
    }
    std::string OnPiece() const { return Shown(food->GetComponent<platform::SpriteRenderer>()); }
    std::string OnPlate() const { return Shown(plate_); }

    // A drop on the mouth, then the second of the lock.
    void Bite() {
        Drag({-3, 0}, {3, 0});
        // 1.1 s is a little more than the lock lasts, so the next bite can pick the piece up.
        harness.RunFor(1.1f);
    }
    const Lines& Events() { return harness.runtime().GetGameEvents().History(); }

    platform::AnimationController* girl = nullptr;
    platform::GameObject* mouth = nullptr;
    platform::SpriteRenderer* plate_ = nullptr;
    FoodTest* food = nullptr;
};

TEST(FoodTestTest, AsTheFoodItselfItShowsFewerPortionsAndCompletesAtTheFourthBiteAndAfter) {
    FoodTestScene scene;
    struct Bite {
        const char* shown;
        bool completes;
    };
    // The state starts at 3 and drops before the picture is chosen: the bites show food[2],
    // food[1] and food[0], and the fourth finds no portion left and completes. A fifth bite is
    // still accepted and completes again.
    const Bite bites[] = {{"food2", false}, {"food1", false}, {"food0", false}, {"", true}, {"", true}};
    int completions = 0;
    for (const Bite& bite : bites) {
        scene.Bite();
        completions += bite.completes ? 1 : 0;
        EXPECT_EQ(scene.OnPiece(), bite.shown);
        // The log is cumulative, so the expected list grows by one line per completing bite and
        // stays empty for the first three.
        EXPECT_EQ(scene.harness.Infos(), Lines(completions, "Complete 1 send event"));
        EXPECT_EQ(scene.food->Object().Position().x, -3.0f);  // every bite ends back at the start
    }
    EXPECT_EQ(scene.girl->PlayedStates(), Lines(5, "Eating"));
}

TEST(FoodTestTest, TheCompletionEventComesThreeSecondsOfScaledTimeLater) {
    FoodTestScene scene;
    // Three bites leave the fourth to complete the meal. That one is a bare drag without the usual
    // wait, so the delay is measured from close to the completion.
    for (int bite = 0; bite < 3; ++bite) {
        scene.Bite();
    }
    scene.Drag({-3, 0}, {3, 0});
    ASSERT_EQ(scene.harness.Infos(), Lines{"Complete 1 send event"});
    // At time scale 0 five seconds pass without counting towards the delay, so a timer running on
    // real time would fail here.
    scene.harness.runtime().GetTime().SetTimeScale(0);
    scene.harness.RunFor(5);
    EXPECT_TRUE(scene.Events().empty());
    scene.harness.runtime().GetTime().SetTimeScale(1);
    // 2.9 s is still too early and 0.2 s more is enough, which pins the delay to about three
    // seconds.
    scene.harness.RunFor(2.9f);
    EXPECT_TRUE(scene.Events().empty());
    scene.harness.RunFor(0.2f);
    EXPECT_EQ(scene.Events(), Lines{"Fed"});
}

TEST(FoodTestTest, ADropWithinOneUnitOnEachAxisIsABiteAndBeyondItTheFoodGoesBack) {
    struct Case {
        Vector2 drop;
        bool bites;
    };
    // The mouth is at (3, 0) and each axis is judged alone, limit included: (4, 1) is 1.41 away in
    // a straight line but one unit off on each axis, so it is a bite. 4.01 and -1.01 are just
    // outside.
    for (const Case& c :
         {Case{{4, 1}, true}, Case{{2, -1}, true}, Case{{4.01f, 0}, false}, Case{{3, -1.01f}, false}}) {
        FoodTestScene scene;
        scene.Drag({-3, 0}, c.drop);
        // A miss leaves the picture from before the drag, since the state, and with it the
        // portion, has not changed.
        EXPECT_EQ(scene.OnPiece(), c.bites ? "food2" : "start") << c.drop.x << ", " << c.drop.y;
        EXPECT_EQ(scene.food->Object().Position().x, -3.0f);
        // A miss puts the waiting portion back on the plate.
        EXPECT_EQ(scene.OnPlate(), c.bites ? "" : "food3");
    }
}

TEST(FoodTestTest, WithASpoonAndPlateTheLastBiteOrTheOneBeforeCompletes) {
    for (bool beforeLast : {true, false}) {
        FoodTestScene scene(true);
        scene.food->triggerBeforeLastSprite = beforeLast;
        EXPECT_EQ(scene.OnPiece(), "");  // the spoon is invisible until picked up
        Lines shownOnPlate;
        int completingBite = 0;
        // The loop ends with the completing bite, so the number of entries in shownOnPlate also
        // shows when the meal was over.
        for (int bite = 1; bite <= 4 && completingBite == 0; ++bite) {
            scene.Press({-3, 0});
            EXPECT_EQ(scene.OnPiece(), "spoon");
            // The plate has to be read while the spoon is held, as picking it up is what takes the
            // portion off the plate.
            shownOnPlate.push_back(scene.OnPlate());
            scene.MoveTo({3, 0});
            scene.Release();
            EXPECT_EQ(scene.OnPiece(), "");
            if (!scene.harness.Infos().empty()) {
                completingBite = bite;
            }
            scene.harness.RunFor(1.1f);
        }
        // Starting from state 3, the fourth bite uses up the last portion; with the flag set the
        // third one already completes.
        EXPECT_EQ(completingBite, beforeLast ? 3 : 4);
        EXPECT_EQ(scene.harness.Infos(), Lines{"Complete 2 send event"});
        // While a spoonful at state s is carried, the plate shows food[s - 1]; at state 0 nothing.
        EXPECT_EQ(shownOnPlate,
                  beforeLast ? (Lines{"food2", "food1", "food0"}) : (Lines{"food2", "food1", "food0", ""}));
    }
}

TEST(FoodTestTest, PicturesOutsideTheListShowNothingInsteadOfFailing) {
    FoodTestScene shortList(false, 2);
    // The first bite asks for food[2] in a list of two and shows nothing; the second asks for
    // food[1], which exists, so the picture comes back.
    shortList.Bite();  // state 2, but only two pictures
    EXPECT_EQ(shortList.OnPiece(), "");
    shortList.Bite();
    EXPECT_EQ(shortList.OnPiece(), "food1");

    FoodTestScene spoon(true);
    // Five bites take the state from 3 to -2, because it keeps falling after the meal is complete.
    for (int bite = 0; bite < 5; ++bite) {
        spoon.Bite();
    }
    spoon.Press({-3, 0});  // state -2: the plate index would be -3
    EXPECT_EQ(spoon.OnPlate(), "");
    // The drop is a miss, which would put food[-2] back on the plate; that index must be treated
    // as no picture too.
    spoon.MoveTo({0, 5});
    spoon.Release();
    EXPECT_EQ(spoon.OnPlate(), "");
}

TEST(FoodTestTest, ABiteFreezesEveryFoodTestForOneSecond) {
    FoodTestScene scene;
    // The second piece lies four units below the first, so a press on one cannot hit the other.
    FoodTest& other = scene.MakePiece("other", {-3, -4, 0}, false, 4);
    scene.harness.Frames(1);
    scene.Drag({-3, 0}, {3, 0});
    // The lock is asked of the runtime and not of a piece, which is why a bite with one piece
    // stops the other as well.
    ASSERT_TRUE(FoodTest::IsLocked(scene.harness.runtime()));
    scene.Drag({-3, -4}, {0, -4});
    EXPECT_EQ(other.Object().Position().x, -3.0f);
    scene.harness.RunFor(0.8f);
    EXPECT_FALSE(FoodTest::IsLocked(scene.harness.runtime()));
    scene.Press({-3, -4});
    scene.MoveTo({0, -4});
    EXPECT_EQ(other.Object().Position().x, 0.0f);
}

TEST(FoodTestTest, LeavingTheSceneWithinTheSecondAfterABiteDoesNotFreezeLaterScenes) {
    FoodTestScene scene;
    platform::Runtime& runtime = scene.harness.runtime();
    // The builder fills this in when the scene is loaded, not when it is added. It captures the
    // variable by reference, so the variable must still exist at that time.
    FoodTest* later = nullptr;
    runtime.AddScene("Next", [&](platform::Runtime& loading) {
        // The new scene brings its own camera, without which the drag at the end could not move
        // the piece and would look like a frozen one.
        platform::GameObject& camera = loading.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<platform::Camera>().SetOrthographicSize(8);
        platform::GameObject& object = loading.CreateObject("food");
        object.AddComponent<platform::BoxCollider2D>();
        later = &object.AddComponent<FoodTest>();
    });
    scene.Drag({-3, 0}, {3, 0});
    // The scene changes while the lock is still running, so the piece that set it is gone before
    // the second is over. The new scene must start unlocked.
    runtime.LoadScene("Next");
    scene.harness.Frames(1);
    EXPECT_FALSE(FoodTest::IsLocked(runtime));
    scene.Press({0, 0});
    scene.MoveTo({1, 2});
    EXPECT_EQ(later->Object().Position(), (Vector3{1, 2, 0}));
}

TEST(FoodTestTest, WithoutAnAnimationOrAWaitingDisplayTheBitesStillCountLockAndComplete) {
    for (bool plate : {false, true}) {
        FoodTestScene scene(plate);
        // The references are removed after the first frame, so the bites themselves have to cope
        // with null.
        scene.food->anim = nullptr;
        scene.food->waitingSprite = nullptr;
        platform::Runtime& runtime = scene.harness.runtime();
        scene.Drag({-3, 0}, {0, 5});  // a miss: no plate to put the portion back on
        EXPECT_EQ(scene.food->Object().Position().x, -3.0f);
        for (int bite = 1; bite <= 4; ++bite) {
            scene.Drag({-3, 0}, {3, 0});
            EXPECT_TRUE(FoodTest::IsLocked(runtime)) << "bite " << bite;
            EXPECT_EQ(scene.food->Object().Position().x, -3.0f) << "bite " << bite;
            // The condition groups as (plate or fourth bite), then "". Otherwise bites 1 to 3 give
            // food2, food1 and food0, as with the full setup.
            const std::string shown = plate || bite == 4 ? "" : "food" + std::to_string(3 - bite);
            EXPECT_EQ(scene.OnPiece(), shown) << "bite " << bite;
            scene.harness.RunFor(1.1f);
        }
        EXPECT_EQ(scene.harness.Infos(), Lines{plate ? "Complete 2 send event" : "Complete 1 send event"});
        // The last bite was already followed by 1.1 s, so two more seconds pass the three-second
        // delay of the event.
        scene.harness.RunFor(2.0f);
        EXPECT_EQ(scene.Events(), Lines{"Fed"});
        EXPECT_TRUE(scene.girl->PlayedStates().empty());
    }
}

TEST(FoodTestTest, TheTestButtonSendsNextSceneAtOnceWhateverTheState) {
    FoodTestScene scene;
    scene.Drag({-3, 0}, {3, 0});  // locked and mid-bite
    // The call is made directly and no frame follows, so the event has to be in the history when
    // it returns.
    scene.food->TestingGameEvent();
    EXPECT_EQ(scene.Events(), Lines{"NextScene"});
}

}  // namespace
}  // namespace interactions_test
