// Frame pacing for the desktop loop: when the next frame may begin. It only computes times; sleeping is
// the clock's.
#pragma once

#include <optional>

namespace platform {

// When a frame may begin, so that a loop runs no faster than one frame a period, whatever the display
// does (a display without vsync would let it draw hundreds of frames a second on every core).
//
// Frames begin on a grid of whole periods counted from the first, not a period after whenever the last
// one began, so a sleep that wakes a little late or early never adds up into a slower or faster rate.
// A frame late by up to `catchUpSeconds` keeps the grid (the next wait is shorter by as much); one later
// than that, after a stall, starts the grid afresh from now, so no burst of unwaited frames follows to
// make up for the lost time.
class FramePacer {
public:
    // `catchUpSeconds` less than the period counts as one period.
    explicit FramePacer(double periodSeconds, double catchUpSeconds = 0.0);

    // Called as each frame is about to begin, with the time on any steady clock in seconds: how long to
    // wait before beginning it. The first frame begins at once.
    double WaitBefore(double now);

    double PeriodSeconds() const { return period_; }

private:
    double period_;
    double catchUp_;
    std::optional<double> next_;  // when the coming frame may begin
};

}  // namespace platform
