/*
 * Checks a gallery item that titles itself on its first frame: its label shows index plus one, and
 * levelName becomes that number in words. AddItem builds a view with its label, a test runs one
 * frame, and the outcome is compared with short tables or with kNames. Further tests cover a
 * gallery that numbers its items itself, a view without a label, and a runtime in editing mode,
 * where no title is made.
 */
#include "progress/number_gallery_level_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/devices/headless/headless_device.h"
#include "platform/gallery/gallery_manager.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/text_label.h"
#include "tests/support/scene_harness.h"

namespace {

// Level names for n = 0 to 101, written out by hand.
const std::vector<std::string> kNames = {
    "Zero",          "One",           "Two",          "Three",        "Four",         "Five",
    "Six",           "Seven",         "Eight",        "Nine",         "Ten",          "Eleven",
    "Twelve",        "Thirteen",      "Fourteen",     "Fifteen",      "Sixteen",      "Seventeen",
    "Eighteen",      "Nineteen",      "Twenty",       "Twenty One",   "Twenty Two",   "Twenty Three",
    "Twenty Four",   "Twenty Five",   "Twenty Six",   "Twenty Seven", "Twenty Eight", "Twenty Nine",
    "Thirty",        "Thirty One",    "Thirty Two",   "Thirty Three", "Thirty Four",  "Thirty Five",
    "Thirty Six",    "Thirty Seven",  "Thirty Eight", "Thirty Nine",  "forty",        "forty One",
    "forty Two",     "forty Three",   "forty Four",   "forty Five",   "forty Six",    "forty Seven",
    "forty Eight",   "forty Nine",    "Fifty",        "Fifty One",    "Fifty Two",    "Fifty Three",
    "Fifty Four",    "Fifty Five",    "Fifty Six",    "Fifty Seven",  "Fifty Eight",  "Fifty Nine",
    "Sixty",         "Sixty One",     "Sixty Two",    "Sixty Three",  "Sixty Four",   "Sixty Five",
    "Sixty Six",     "Sixty Seven",   "Sixty Eight",  "Sixty Nine",   "Seventy",      "Seventy One",
    "Seventy Two",   "Seventy Three", "Seventy Four", "Seventy Five", "Seventy Six",  "Seventy Seven",
    "Seventy Eight", "Seventy Nine",  "Eighty",       "Eighty One",   "Eighty Two",   "Eighty Three",
    "Eighty Four",   "Eighty Five",   "Eighty Six",   "Eighty Seven", "Eighty Eight", "Eighty Nine",
    "Ninety",        "Ninety One",    "Ninety Two",   "Ninety Three", "Ninety Four",  "Ninety Five",
    "Ninety Six",    "Ninety Seven",  "Ninety Eight", "Ninety Nine",  "Hundred",      "Hundred One",
};

// Both pointers lead to components owned by the harness's objects, so an Item must not be used
// once its harness is gone.
struct Item {
    NumberGalleryLevelView* view;
    platform::TextLabel* label;
};

// Puts the label on a child object and links it to the view by hand. It runs no frame, so the
// caller can still change the item before it titles itself. The default name "Keep" shows up
// afterwards wherever levelName was left alone.
Item AddItem(platform::testing::SceneHarness& harness, float index, std::string levelName = "Keep") {
    platform::GameObject& object = harness.Object("Item");
    auto& label = harness.Object("Number", &object).AddComponent<platform::TextLabel>();
    auto& view = object.AddComponent<NumberGalleryLevelView>();
    view.index = index;
    view.textLabel = &label;
    view.levelName = std::move(levelName);
    return {&view, &label};
}

struct TitleCase {
    float index;
    const char* label;
    const char* levelName;
};

TEST(NumberGalleryLevelViewTest, TitlesItselfOnItsFirstFrame) {
    // No whole number to word: no words, as for a negative number.
    constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();
    // The number is index plus one, so 44 gives "45" and "forty Five". At 2.5 the label keeps the
    // fraction, "3.5", while the words take the whole part, 3. A negative number empties the name,
    // whereas 102, past the end of the words, leaves "Keep" in place.
    const TitleCase cases[] = {
        {0.0f, "1", "One"},          {9.0f, "10", "Ten"},
        {12.0f, "13", "Thirteen"},   {19.0f, "20", "Twenty"},
        {20.0f, "21", "Twenty One"}, {44.0f, "45", "forty Five"},
        {99.0f, "100", "Hundred"},   {100.0f, "101", "Hundred One"},
        {101.0f, "102", "Keep"},  // beyond the words: the level name is not touched
        {-2.0f, "-1", ""},           {2.5f, "3.5", "Three"},
        {kNotANumber, "NaN", ""},    {kMinusInfinity, "-Infinity", ""},
    };
    platform::testing::SceneHarness harness;
    std::vector<Item> items;
    for (const TitleCase& test : cases) {
        items.push_back(AddItem(harness, test.index));
    }
    // One frame serves the whole table, because every item was added before it and so has its
    // first frame here.
    harness.Frames(1);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].label->Text(), cases[i].label) << "index " << cases[i].index;
        EXPECT_EQ(items[i].view->levelName, cases[i].levelName) << "index " << cases[i].index;
    }
}

TEST(NumberGalleryLevelViewTest, EveryNumberFromZeroToOneHundredAndOneGetsItsWords) {
    // Fatal, because the loops below index the table up to 101 and a shorter one would be read
    // past its end.
    ASSERT_EQ(kNames.size(), 102u);
    platform::testing::SceneHarness harness;
    std::vector<Item> items;
    for (int n = 0; n <= 101; ++n) {
        // Index is one less than the number, so n = 0 needs index -1 to reach "Zero".
        items.push_back(AddItem(harness, static_cast<float>(n - 1)));
    }
    harness.Frames(1);
    for (int n = 0; n <= 101; ++n) {
        EXPECT_EQ(items[static_cast<size_t>(n)].view->levelName, kNames[static_cast<size_t>(n)]) << "n " << n;
        EXPECT_EQ(items[static_cast<size_t>(n)].label->Text(), std::to_string(n));
    }
}

TEST(NumberGalleryLevelViewTest, TheGallerysNumberingGivesTheTitlesOnceAndALabelIsOptional) {
    platform::testing::SceneHarness harness;
    auto& gallery = harness.Object("Gallery").AddComponent<platform::GalleryManager>();
    std::vector<Item> items;
    for (int i = 0; i < 3; ++i) {
        // Index 55 would give "Fifty Six"; the expected "One", "2" and "Three" can only come from
        // the gallery writing each item's list position over it before the title is made.
        items.push_back(AddItem(harness, 55.0f));
        gallery.items.emplace_back(items.back().view);
    }
    // Only the view's link is cut. The label component lives on, which lets the test see below
    // that its text stayed empty.
    items[2].view->textLabel = nullptr;
    harness.Frames(1);
    EXPECT_EQ(items[0].view->levelName, "One");
    EXPECT_EQ(items[1].label->Text(), "2");
    EXPECT_EQ(items[2].view->levelName, "Three") << "no label: the name is still made";
    EXPECT_EQ(items[2].label->Text(), "");

    // Index 40 would read "forty One" if the title were made again on a later frame.
    items[0].view->index = 40.0f;
    harness.Frames(2);
    EXPECT_EQ(items[0].view->levelName, "One") << "generated once";
}

TEST(NumberGalleryLevelViewTest, WhileTheSceneIsEditedItRunsButMakesNoTitle) {
    // The device is declared before the runtime that is built on it, so it is destroyed after it.
    platform::HeadlessDevice device;
    platform::RuntimeOptions options;
    // The mode is part of the options handed to the constructor, which is why this test builds its
    // own runtime.
    options.mode = platform::RunMode::Editing;
    // Keeps the settings file of this run in the test's temporary directory.
    options.settingsFile = std::filesystem::path(::testing::TempDir()) / "gallery-editing-settings.json";
    platform::Runtime runtime(device.AsDevices(), options);
    platform::GameObject& object = runtime.CreateObject("Item");
    auto& label = object.AddComponent<platform::TextLabel>();
    auto& view = object.AddComponent<NumberGalleryLevelView>();
    view.textLabel = &label;
    view.levelName = "Authored";
    runtime.Frame();
    // A second frame would also catch a title that was put off from the first one.
    runtime.Frame();
    EXPECT_TRUE(view.IsActiveAndEnabled()) << "it does run while editing";
    EXPECT_EQ(view.levelName, "Authored");
    EXPECT_EQ(label.Text(), "");
}

}  // namespace
