#pragma once

#include <algorithm>

#include "platform/objects/component.h"

namespace platform {

// A slider's value between two bounds. Setters keep the stored value within the bounds; a value that a
// scene file or a template copy writes straight into the declared field is brought within them when read,
// so Value() is always within [MinValue(), MaxValue()]. Should the bounds cross, the minimum wins.
class UiSlider final : public Component {
    PIMO_COMPONENT(UiSlider)
    static void Declare(Declaration<UiSlider>& declaration) {
        declaration.Field("minValue", &UiSlider::minValue_).Means("the slider's lowest value");
        declaration.Field("maxValue", &UiSlider::maxValue_).Means("the slider's highest value");
        declaration.Field("value", &UiSlider::value_)
            .Means("where the slider stands, kept between minValue and maxValue");
        declaration.Operation<&UiSlider::SetValue>("SetValue")
            .Means("move the slider to this value, kept within its bounds");
    }

    // The slider's position, in the slider's own units, within the bounds.
    float Value() const { return Clamped(value_); }
    void SetValue(float value) { value_ = Clamped(value); }
    // The bounds, inclusive, in the slider's own units. Moving one brings the value back within them.
    float MinValue() const { return minValue_; }
    void SetMinValue(float minimum) {
        minValue_ = minimum;
        value_ = Clamped(value_);
    }
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float maximum) {
        maxValue_ = maximum;
        value_ = Clamped(value_);
    }

private:
    // Hands the UI's side of the pointer to the run (see UiPointerRouter::Of).
    void OnAttached() override;
    float Clamped(float value) const { return std::max(minValue_, std::min(value, maxValue_)); }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace platform
