#pragma once

namespace platform::testing {

// For as long as it lives, counts the GL calls that cost the GPU work on the whole drawable (draws,
// clears, copies of the drawable into a texture), each still passed on to the driver. One at a time.
class GlCallCount {
public:
    GlCallCount();
    ~GlCallCount();
    GlCallCount(const GlCallCount&) = delete;
    GlCallCount& operator=(const GlCallCount&) = delete;

    int Draws() const;
    int Clears() const;
    int Copies() const;
    int All() const { return Draws() + Clears() + Copies(); }
    void Reset();
};

}  // namespace platform::testing
