/*
 * Applies one edit to a fresh slider per table row and compares the value it ends with. Each row's
 * act gets a slider already bounded to -1 and 2, then changes the value or a bound, through the
 * setters or through the declared fields. Value() is read once afterwards, so a row checks the
 * final state and not the steps between. The rows cover a value set outside the bounds as well as
 * a bound moved past a value already set.
 */
#include "platform/ui/ui_slider.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

struct SliderCase {
    const char* name;
    // A plain function pointer, so a row's lambda cannot capture anything.
    void (*act)(UiSlider&);
    float expected;
};

class UiSliderTest : public ::testing::TestWithParam<SliderCase> {};

TEST_P(UiSliderTest, ValueStaysWithinTheBounds) {
    UiSlider slider;
    slider.SetMinValue(-1.0f);
    slider.SetMaxValue(2.0f);
    GetParam().act(slider);
    EXPECT_FLOAT_EQ(slider.Value(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiSliderTest,
    ::testing::Values(SliderCase{"Within", [](UiSlider& s) { s.SetValue(0.5f); }, 0.5f},
                      SliderCase{"BelowMin", [](UiSlider& s) { s.SetValue(-3.0f); }, -1.0f},
                      SliderCase{"AboveMax", [](UiSlider& s) { s.SetValue(7.0f); }, 2.0f},
                      SliderCase{"OnAnEnd", [](UiSlider& s) { s.SetValue(2.0f); }, 2.0f},
                      SliderCase{"MaxLoweredBelowIt",
                                 [](UiSlider& s) {
                                     s.SetValue(1.5f);
                                     s.SetMaxValue(1.0f);
                                 },
                                 1.0f},
                      SliderCase{"MinRaisedAboveIt",
                                 [](UiSlider& s) {
                                     s.SetValue(0.0f);
                                     s.SetMinValue(0.25f);
                                 },
                                 0.25f},
                      // Raising the max again does not bring back a value that was cut off.
                      SliderCase{"CutOffThenWidened",
                                 [](UiSlider& s) {
                                     s.SetValue(1.5f);
                                     s.SetMaxValue(1.0f);
                                     s.SetMaxValue(2.0f);
                                 },
                                 1.0f},
                      SliderCase{"CrossedBoundsGiveTheMin",
                                 [](UiSlider& s) {
                                     // The min of 3 now lies above the max of 2, so no value fits
                                     // both; 0 must end at 3.
                                     s.SetMinValue(3.0f);
                                     s.SetValue(0.0f);
                                 },
                                 3.0f},
                      SliderCase{"WrittenThroughTheDeclaredField",
                                 [](UiSlider& s) {
                                     // The write succeeds although 9 is out of range; the value is
                                     // cut to 2, as with SetValue.
                                     ASSERT_TRUE(TypeOf<UiSlider>().FindField("value")->set(s, Value(9.0f)));
                                 },
                                 2.0f},
                      SliderCase{"BoundWrittenThroughTheDeclaredField",
                                 [](UiSlider& s) {
                                     s.SetValue(1.5f);
                                     // An integer Value is accepted for this bound, and lowering
                                     // it to 1 pulls the 1.5 down.
                                     ASSERT_TRUE(TypeOf<UiSlider>().FindField("maxValue")->set(s, Value(1)));
                                 },
                                 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
