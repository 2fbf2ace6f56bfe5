/*
 * Checks a component that passes its WebsiteLink to the system's link handler when URL_Open is
 * called. A web link must arrive unchanged and without a warning, while a link of another kind
 * opens nothing and leaves one warning. The headless device records the opened links, so no
 * browser starts.
 */
#include "progress/open_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scene_harness.h"

namespace {

TEST(OpenUrlTest, TheLinkReachesTheSystemHandlerExactlyAsSetAsOneArgument) {
    platform::testing::SceneHarness harness;
    auto& open = harness.Object("WebsiteButton").AddComponent<OpenURL>();
    harness.Frames(1);
    // Shell syntax stays inert text: nothing in between interprets the link.
    const std::string link = "https://example.com/play?a=1&b=2;echo${IFS}$(id)'x'";
    open.WebsiteLink = link;
    open.URL_Open();
    EXPECT_EQ(harness.device().OpenedLinks(), (std::vector<std::string>{link}));
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST(OpenUrlTest, ALinkToAFileOrAProgramIsRefusedWithOneWarning) {
    platform::testing::SceneHarness harness;
    auto& open = harness.Object("WebsiteButton").AddComponent<OpenURL>();
    harness.Frames(1);
    for (const char* link : {"file:///etc/passwd", "", "steam://run/1"}) {
        open.WebsiteLink = link;
        open.URL_Open();
    }
    EXPECT_TRUE(harness.device().OpenedLinks().empty());
    // One warning for each of the three links: the empty one has no scheme at all and is refused
    // like the others.
    ASSERT_EQ(harness.Warnings().size(), 3u);
    EXPECT_EQ(harness.Warnings()[0],
              "Link \"file:///etc/passwd\" not opened: only http, https and mailto links are opened");
}

}  // namespace
