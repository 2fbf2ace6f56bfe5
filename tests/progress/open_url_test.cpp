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
    const std::string link = "https://example.com/play?a=1&b=2;echo $(id) 'x'";
    open.WebsiteLink = link;
    open.URL_Open();
    EXPECT_EQ(harness.device().OpenedLinks(), (std::vector<std::string>{link}));
}

}  // namespace
