/*
 * Checks that a fill amount is held between 0 and 1 both through the setter and through the
 * declared field, so that 1.5 reads back as 1 and -0.5 as 0 either way.
 */
#include "platform/ui/ui_image.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UiImageTest, FillAmountStaysBetweenNoneAndAll) {
    struct Case {
        float set;
        float expected;
    };
    for (const Case& c : {Case{0.25f, 0.25f}, Case{-0.5f, 0.0f}, Case{1.5f, 1.0f}, Case{0.0f, 0.0f}}) {
        UiImage image;
        image.SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image.FillAmount(), c.expected) << "set " << c.set;

        // A scene file writes the declared field directly.
        UiImage loaded;
        ASSERT_TRUE(TypeOf<UiImage>().FindField("fillAmount")->set(loaded, Value(c.set)));
        EXPECT_FLOAT_EQ(loaded.FillAmount(), c.expected) << "loaded " << c.set;
    }
}

}  // namespace
}  // namespace platform
