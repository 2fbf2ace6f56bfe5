#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/drawn_frame.h"

namespace platform {
class Runtime;
}

namespace pimo::testing {

class PlayerThread;

// Something the player looks for on the screen: a text, a picture by its sprite id, or a slider's
// handle (the timing bars' marker). Only what the renderer drew: never an object or a script.
struct Seen {
    enum class Kind { Text, Picture, SliderHandle };
    Kind kind = Kind::Text;
    std::string name;

    static Seen Text(std::string text) { return {Kind::Text, std::move(text)}; }
    static Seen Picture(std::string sprite) { return {Kind::Picture, std::move(sprite)}; }
    static Seen SliderHandle() { return {Kind::SliderHandle, {}}; }
    std::string Describe() const;
};

// How a young child acts, in the player's own seeded randomness so that a run repeats exactly.
struct ChildHands {
    uint64_t seed = 1;
    double reactionError = 0.15;  // seconds a timed tap lands before or after the right moment, at most
    float aimError = 0.2f;        // of a target's width and height, either way of its centre
    float dropError = 4.0f;       // screen pixels a drag ends away from where it was aimed
    bool fingers = false;         // touches on a touch screen in place of the mouse
};

struct ScreenRunOptions {
    std::string scene;                         // empty: the game's first scene
    std::map<std::string, int32_t> saved;      // stored progress the run starts with
    std::map<std::string, float> savedFloats;  // stored settings the run starts with (the sound volume)
    int windowWidth = 360;
    int windowHeight = 640;
    double frameSeconds = 1.0 / 60.0;
    double maxGameSeconds = 900.0;  // the whole run stops there, whatever the player is doing
    ChildHands hands;
    // Not empty: the game's sound goes to this file through SDL's disk driver (44.1 kHz, signed 16-bit
    // stereo), for measuring what was heard; otherwise it goes nowhere.
    std::filesystem::path soundFile;
    // Frames paced to the clock, so that the disk driver's file (written in real time) and the game's
    // time keep together; otherwise frames run as fast as they draw.
    bool realTime = false;
};

// Plays the demo game in the real window, renderer and SDL input, knowing only what each frame drew:
// the player's moves are SDL events pushed at screen pixels, found by the game's own hit-testing. The
// play runs on a thread of its own in lockstep with the frames: it sees a frame, acts, and waits for the
// next one while the game runs it. Every wait has a limit in game seconds; a failure says what was on
// the screen. Frames are stepped at the fixed frame time as fast as they draw, unless paced to the clock
// (ScreenRunOptions::realTime).
class ScreenPlayer {
public:
    struct Result {
        bool windowOpened = true;
        std::string failure;  // empty when the play ran to its end
        std::string scene;    // where the run ended
        std::string transcript;
        // Each tap, drag or key, as it went down.
        struct Press {
            double seconds = 0.0;  // game time
            // Where it falls in what was heard: how far the sound file had been written, in seconds of
            // sound, when it went down, when a drag first moved and when it was let go. Negative without a
            // sound file, or when there was no such moment (a tap does not move).
            double heardAt = -1.0;
            double heardMovedAt = -1.0;
            double heardUpAt = -1.0;
            std::string what;  // what was aimed at, as Seen::Describe tells it, or the key
        };
        std::vector<Press> presses;

        // The transcript's last lines (scenes loaded, warnings), for a failure's message.
        std::string TranscriptEnd(size_t lines = 12) const;
    };
    static Result Run(const std::filesystem::path& gameFile, const ScreenRunOptions& options,
                      const std::function<void(ScreenPlayer&)>& play);

    // --- seeing ---
    const platform::DrawnFrame& Screen() const { return *drawn_; }
    // The topmost match a child can see (drawn, not faded out, not under a screen drawn over it).
    std::optional<platform::DrawnRect> Find(const Seen& seen) const;
    bool Sees(const Seen& seen) const { return Find(seen).has_value(); }
    // The colour of the topmost visible picture under a point: a dimmed button's tint shows here.
    std::optional<platform::Color> ColourUnder(platform::Vector2 point) const;
    // The scene the window shows, the game time and a stored value: for the checks, not for playing.
    std::string SceneName() const;
    double GameSeconds() const { return gameSeconds_; }
    int32_t StoredInt(std::string_view key) const;
    // What is on the screen, for messages: the scene, the texts and the pictures' sprites.
    std::string DescribeScreen() const;

    // --- waiting, each with a limit in game seconds ---
    void NextFrame();
    void Wait(double seconds);
    platform::DrawnRect WaitFor(const Seen& seen, double seconds = 3.0);
    void WaitForScene(std::string_view scene, double seconds);
    void WaitUntil(const std::function<bool()>& done, double seconds, std::string_view what);
    // Whether `done` came true within the time; the player goes on either way.
    bool Within(double seconds, const std::function<bool()>& done);
    // Until the scene is shown: no scene fade and no screen-wide cover over it.
    void WaitUntilShown(double seconds = 3.0);

    // --- acting as a child ---
    // Waits for the thing to be drawn, looks at it for a moment, and taps near its centre. Each tap and
    // key gives the game time its press went down.
    double Tap(const Seen& seen);
    double TapAt(platform::Vector2 point, std::string what = "a point");
    // Picks the thing up near its centre and drags it onto `onto`, ending a few pixels off.
    void Drag(const Seen& what, const Seen& onto);
    double PressKey(SDL_Keycode key);
    // Watches the marker and the zone every frame and taps at `tapAt` (the zone, unless given) when the
    // marker should be inside the zone, off by up to the reaction error; until `done`.
    void PlayTimingBar(const Seen& marker, const Seen& zone, const std::function<bool()>& done,
                       double seconds, std::optional<Seen> tapAt = std::nullopt);
    // The same child tapping at the wrong moments: whenever the marker is well away from the zone.
    void MissTimingBar(const Seen& marker, const Seen& zone, const std::function<bool()>& done,
                       double seconds);

    // Ends the play with what went wrong and what was on the screen.
    [[noreturn]] void Fail(std::string_view what) const;
    double Uniform(double low, double high);

private:
    ScreenPlayer(const ScreenRunOptions& options) : options_(options), random_(options.hands.seed) {}

    bool Visible(const platform::DrawnRect& rect, platform::Color color, uint32_t order) const;
    platform::Vector2 Aim(const platform::DrawnRect& rect);
    void Press(platform::Vector2 point, std::string what);
    void Record(std::string what);
    double HeardSoFar() const;
    void MoveTo(platform::Vector2 point);
    void Release(platform::Vector2 point);
    void Push(Uint32 type, platform::Vector2 point);

    const ScreenRunOptions& options_;
    std::mt19937_64 random_;
    const platform::DrawnFrame* drawn_ = nullptr;
    platform::Runtime* runtime_ = nullptr;
    double gameSeconds_ = 0.0;
    float pointsPerPixel_ = 1.0f;
    PlayerThread* lockstep_ = nullptr;
    std::vector<Result::Press> presses_;
    friend class PlayerThread;
};

}  // namespace pimo::testing
