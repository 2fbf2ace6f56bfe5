#pragma once

#include <vector>

#include "platform/objects/color.h"
#include "platform/objects/vector.h"

namespace platform {

// A wire sphere an editing guide asks for.
struct WireSphereGuide {
    Vector3 centre;
    float radius = 0.0f;
    Color colour;

    friend bool operator==(const WireSphereGuide&, const WireSphereGuide&) = default;
};

// The editing tool's guide layer: the shapes that OnSelectedGuideDraw hooks ask to have drawn over the
// scene for the selected object. The tool clears it, runs Runtime::DrawSelectedGuides and draws what was
// asked for. One per run (Runtime::PerRun<EditorGuides>()).
class EditorGuides {
public:
    void DrawWireSphere(Vector3 centre, float radius, Color colour) {
        wireSpheres_.push_back({centre, radius, colour});
    }
    const std::vector<WireSphereGuide>& WireSpheres() const { return wireSpheres_; }
    void Clear() { wireSpheres_.clear(); }

private:
    std::vector<WireSphereGuide> wireSpheres_;
};

}  // namespace platform
