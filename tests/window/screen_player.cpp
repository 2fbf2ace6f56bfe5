/*
 * Plays a game through its window as a person would: it finds things in the list of what each
 * frame drew, waits in game time, and pushes SDL mouse, finger or key events. Run calls PlayGame
 * on the calling thread and the play on a second one, and PlayerThread passes the turn between
 * them. After each drawn frame the player's view and clock are refreshed before the play gets its
 * turn; each wait goes through NextFrame, which gives the turn back. A failed wait or a lost
 * target is thrown as PlayFailure and comes back as text in the result.
 */
#include "tests/window/screen_player.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/play/play_command.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/stored_settings.h"

namespace pimo::testing {

using platform::Color;
using platform::DrawnPicture;
using platform::DrawnRect;
using platform::Vector2;

namespace {

// A child's timings, in game seconds: how long a look at a thing takes before the tap, how long a
// finger stays down, how long a drag takes.
constexpr double kLookLeast = 0.2;
constexpr double kLookMost = 0.45;
constexpr double kHoldLeast = 0.07;
constexpr double kHoldMost = 0.15;
constexpr double kDragLeast = 0.4;
constexpr double kDragMost = 0.7;
// After a tap on a timing bar, the child waits this long before aiming again: the bar answers first.
constexpr double kTimingBarRest = 0.35;
// A picture drawn over a thing hides it when it is this opaque and this much larger (a screen or a
// panel over the game), not when it is a frame or a cursor around it.
constexpr float kCoveringAlpha = 0.5f;
// A panel of 200 x 100 hides a thing of 100 x 100 inside it, being twice its area; a frame of 110
// x 110 around it does not.
constexpr float kCoveringArea = 2.0f;
// Nearly transparent things are not seen.
constexpr float kSeenAlpha = 0.05f;
// The disk driver's sound: 44.1 kHz, 16-bit stereo.
constexpr double kSoundRate = 44100.0;
// Two channels of two bytes each, so a second of sound is 176400 bytes.
constexpr double kSoundFrameBytes = 4.0;

// Thrown by Fail. Its text already describes the screen, so Body passes it on unchanged, while it
// adds the description to other exceptions.
struct PlayFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Unwinds the play out of Yield when no more frames will come. It does not derive from
// std::exception, so a handler for those inside a play lets it through.
struct GameEnded {};

std::string Rect(const DrawnRect& rect) {
    std::ostringstream out;
    out << "(" << std::lround(rect.left) << "," << std::lround(rect.top) << ")-(" << std::lround(rect.right)
        << "," << std::lround(rect.bottom) << ")";
    return out.str();
}

// A slider handle is known by its shape alone and its name is ignored. A text never matches a
// picture; Find looks for texts in their own list.
bool Matches(const Seen& seen, const DrawnPicture& picture) {
    if (seen.kind == Seen::Kind::SliderHandle) {
        return picture.shape == DrawnPicture::Shape::SliderHandle;
    }
    return seen.kind == Seen::Kind::Picture && picture.sprite == seen.name;
}

// Negative sides count as zero, otherwise two of them would multiply to a positive area.
float Area(const DrawnRect& rect) {
    const Vector2 size = rect.Size();
    return std::max(size.x, 0.0f) * std::max(size.y, 0.0f);
}

}  // namespace

std::string Seen::Describe() const {
    switch (kind) {
        case Kind::Text:
            return "drawn text '" + name + "'";
        case Kind::Picture:
            return "picture '" + name + "'";
        case Kind::SliderHandle:
            return "slider handle";
    }
    return {};
}

// The lockstep between the game's frames (the main thread, in PlayGame) and the play (its own thread):
// exactly one of them runs at a time, so the play reads each frame while the game waits.
class PlayerThread {
public:
    explicit PlayerThread(ScreenPlayer& player) : player_(player) {}

    // After a frame was drawn: the play's turn until it waits for the next frame. False once it is done.
    bool GiveTurn(const std::function<void(ScreenPlayer&)>& play, std::string& failure) {
        // The first call starts the thread, which keeps references to play and failure; both must
        // live until Finish has joined it. Once this has returned false it must not be called
        // again: the play's thread is over and nobody would hand the turn back.
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) {
            thread_ = std::thread([this, &play, &failure] { Body(play, failure); });
        }
        playerTurn_ = true;
        changed_.notify_all();
        // Waiting releases the mutex, which lets the play run. The condition is tested again at
        // each wake-up, so a spurious one does not let the game go on early.
        changed_.wait(lock, [this] { return !playerTurn_; });
        return !done_;
    }
    // Called by the play: gives the turn back and waits for the next frame.
    void Yield() {
        std::unique_lock lock(mutex_);
        playerTurn_ = false;
        changed_.notify_all();
        // Either a new frame or the end of the game wakes the play. Without the second condition
        // Finish would wait forever for a play that is waiting for a frame.
        changed_.wait(lock, [this] { return playerTurn_ || gameOver_; });
        if (gameOver_) {
            throw GameEnded{};
        }
    }
    // The game's loop has ended: the play, if still waiting for a frame, ends too.
    void Finish() {
        {
            // The flag changes under the mutex, so a play just about to wait cannot miss it. The
            // lock is given up before the join, because the play needs the mutex to leave Yield
            // and to end Body.
            std::lock_guard lock(mutex_);
            gameOver_ = true;
            changed_.notify_all();
        }
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    // After Finish the thread is no longer joinable, so done_ then tells that there was a play.
    // Neither holds when no frame was ever drawn.
    bool Started() const { return thread_.joinable() || done_; }

private:
    void Body(const std::function<void(ScreenPlayer&)>& play, std::string& failure) {
        {
            // The thread may run before GiveTurn has set the turn, so it waits for it like any
            // later frame.
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return playerTurn_; });
        }
        // An exception that left the thread's function would end the whole test process, so these
        // are turned into text here. PlayFailure comes first because it is itself a
        // std::exception.
        try {
            play(player_);
        } catch (const PlayFailure& problem) {
            failure = problem.what();
        } catch (const std::exception& problem) {
            failure = std::string("the play stopped: ") + problem.what() + ", at " + player_.DescribeScreen();
        } catch (const GameEnded&) {
            failure =
                "the game's run ended (window closed, game quit or the run's time limit) while "
                "the player was still playing, at " +
                player_.DescribeScreen();
        }
        // Both flags change under one lock, so a waiting GiveTurn wakes to find the play done and
        // the turn back.
        std::lock_guard lock(mutex_);
        done_ = true;
        playerTurn_ = false;
        changed_.notify_all();
    }

    ScreenPlayer& player_;
    // Guards the three flags below. A change to any of them is followed by a notify on changed_,
    // on which both threads wait.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    // True while the play may run and the game waits. GiveTurn sets it; Yield and the end of Body
    // clear it.
    bool playerTurn_ = false;
    bool gameOver_ = false;
    bool done_ = false;
};

ScreenPlayer::Result ScreenPlayer::Run(const std::filesystem::path& gameFile, const ScreenRunOptions& options,
                                       const std::function<void(ScreenPlayer&)>& play) {
    // With the process id this gives each run its own folder, also when several test processes run
    // at once.
    static std::atomic<int> runs{0};
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("pimo-screen-player-" + std::to_string(getpid()) + "-" + std::to_string(runs++));
    // A folder left by an earlier process with the same id would bring its stored progress into
    // this run.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path settingsFile = folder / "settings.json";
    {
        // The inner block destroys this store before the game is given the same file.
        platform::StoredSettings saved(settingsFile);
        for (const auto& [key, value] : options.saved) {
            saved.SetInt(key, value);
        }
        for (const auto& [key, value] : options.savedFloats) {
            saved.SetFloat(key, value);
        }
    }
    // SDL reads these variables when it opens the sound. The dummy driver plays to nothing; the
    // disk driver writes the raw samples to the file whose size HeardSoFar measures.
    if (options.soundFile.empty()) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    } else {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", options.soundFile.c_str(), 1);
    }

    ScreenPlayer player(options);
    // The two refer to each other: the thread holds the player, and the player's NextFrame goes
    // through lockstep_. Both live until Run returns.
    PlayerThread thread(player);
    player.lockstep_ = &thread;
    Result result;
    PlayOptions playOptions;
    playOptions.gameFile = gameFile;
    playOptions.scene = options.scene;
    playOptions.seed = options.hands.seed;
    playOptions.windowWidth = options.windowWidth;
    playOptions.windowHeight = options.windowHeight;
    // The limit in game time becomes a count of frames: 10 s in frames of 0.25 s are 40. A play
    // still going when they run out ends with GameEnded.
    playOptions.frames = static_cast<uint64_t>(options.maxGameSeconds / options.frameSeconds);
    playOptions.fast = !options.realTime;
    playOptions.frameSeconds = options.frameSeconds;
    playOptions.settingsFile = settingsFile;
    playOptions.afterDraw = [&](uint64_t frame, platform::Runtime& runtime,
                                const platform::DrawnFrame& drawn) {
        // All of these are set before the turn is given, since the play reads them without a lock
        // as soon as it wakes.
        player.drawn_ = &drawn;
        player.runtime_ = &runtime;
        // Multiplied from the frame number rather than added up, so rounding errors do not gather
        // over a long run.
        player.gameSeconds_ = static_cast<double>(frame) * options.frameSeconds;
        // On a dense screen a window 270 points wide may be drawn 540 pixels wide, which gives
        // 0.5. Push uses this to turn drawn pixels into the points SDL events use.
        player.pointsPerPixel_ =
            drawn.pixelSize.x > 0.0f ? static_cast<float>(options.windowWidth) / drawn.pixelSize.x : 1.0f;
        const bool goOn = thread.GiveTurn(play, result.failure);
        // Noted after each turn, so the result keeps the scene of the last frame played.
        result.scene = runtime.GetActiveSceneName();
        return goOn;
    };
    std::ostringstream out;
    std::ostringstream problems;
    const int code = PlayGame(playOptions, out, problems);
    // Must come before the failure and the presses are read: the join guarantees that the play no
    // longer writes them.
    thread.Finish();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    result.transcript = out.str();
    result.presses = std::move(player.presses_);
    // Code 4 means that no window opened, which callers treat as a reason to skip. For the other
    // cases a failure the play has already given is kept, as it says more than the exit code.
    if (code == 4) {
        result.windowOpened = false;
        result.failure = problems.str();
    } else if (code != 0 && result.failure.empty()) {
        result.failure = "the game's run failed (" + std::to_string(code) + "): " + problems.str();
    } else if (!thread.Started() && result.failure.empty()) {
        result.failure = "the game drew no frame: " + problems.str();
    }
    // With an error code the removal does not throw, so a folder that cannot be deleted does not
    // cost the result.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

// Steps back over one newline more than the lines asked for, because the last line usually ends in
// one. For the lines a, b and c, each with its newline, and lines = 1, it stops at the newline
// after b and returns c. A transcript with fewer newlines comes back whole.
std::string ScreenPlayer::Result::TranscriptEnd(size_t lines) const {
    size_t start = transcript.size();
    for (size_t seen = 0; start > 0 && seen <= lines; ++seen) {
        start = transcript.rfind('\n', start - 1);
        if (start == std::string::npos) {
            return transcript;
        }
    }
    return transcript.substr(start + 1);
}

// --- seeing ---

bool ScreenPlayer::Visible(const DrawnRect& rect, Color color, uint32_t order) const {
    const platform::DrawnFrame& frame = *drawn_;
    // While the kept picture of the scene left is showing, or the fade's cover is at least half
    // opaque, nothing counts as seen, whatever the lists hold.
    if (frame.showsSceneLeft || frame.coverAlpha >= kCoveringAlpha || color.a < kSeenAlpha) {
        return false;
    }
    // One picture must enclose the whole rectangle and be drawn later to hide it. A thing half
    // covered, or covered by several pictures together, still counts as seen.
    for (const DrawnPicture& over : frame.pictures) {
        if (over.order > order && over.color.a >= kCoveringAlpha && over.rect.left <= rect.left &&
            over.rect.right >= rect.right && over.rect.top <= rect.top && over.rect.bottom >= rect.bottom &&
            Area(over.rect) >= kCoveringArea * Area(rect)) {
            return false;
        }
    }
    return true;
}

// Gives the topmost match that can be seen, or nothing. With matches at orders 2, 5 and 9 and the
// last one under a panel, the one at 5 is returned. A text must equal the name in full.
std::optional<DrawnRect> ScreenPlayer::Find(const Seen& seen) const {
    std::optional<DrawnRect> found;
    uint32_t foundOrder = 0;
    if (seen.kind == Seen::Kind::Text) {
        for (const platform::DrawnText& text : drawn_->texts) {
            if (text.text == seen.name && (!found || text.order > foundOrder) &&
                Visible(text.rect, text.color, text.order)) {
                found = text.rect;
                foundOrder = text.order;
            }
        }
        return found;
    }
    for (const DrawnPicture& picture : drawn_->pictures) {
        if (Matches(seen, picture) && (!found || picture.order > foundOrder) &&
            Visible(picture.rect, picture.color, picture.order)) {
            found = picture.rect;
            foundOrder = picture.order;
        }
    }
    return found;
}

// The colour a picture was drawn with, not a pixel read from the screen. Nothing is returned where
// no visible picture contains the point.
std::optional<Color> ScreenPlayer::ColourUnder(Vector2 point) const {
    std::optional<Color> colour;
    for (const DrawnPicture& picture : drawn_->pictures) {
        if (picture.rect.Contains(point) && picture.color.a >= kSeenAlpha &&
            Visible(picture.rect, picture.color, picture.order)) {
            colour = picture.color;  // bottom first: the last one is on top
        }
    }
    return colour;
}

std::string ScreenPlayer::SceneName() const {
    return runtime_ != nullptr ? runtime_->GetActiveSceneName() : std::string();
}

// A key that was never stored reads as 0, the same as a stored zero.
int32_t ScreenPlayer::StoredInt(std::string_view key) const {
    return runtime_->GetSettings().GetInt(key, 0);
}

// The lists are not filtered by Visible, so a text named here may still have been hidden from the
// player. That helps to tell a covered thing from a missing one.
std::string ScreenPlayer::DescribeScreen() const {
    std::ostringstream out;
    out << SceneName() << " at " << GameSeconds() << " s of game time";
    if (drawn_ == nullptr) {
        return out.str() + ", before any frame";
    }
    if (drawn_->showsSceneLeft) {
        out << ", fading from the scene left";
    }
    out << "; drawn texts:";
    for (const platform::DrawnText& text : drawn_->texts) {
        out << " '" << text.text << "' " << Rect(text.rect);
    }
    // A set names each sprite once and in sorted order, however many copies were drawn.
    std::set<std::string> sprites;
    size_t handles = 0;
    for (const DrawnPicture& picture : drawn_->pictures) {
        if (!picture.sprite.empty()) {
            sprites.emplace(picture.sprite);
        }
        handles += picture.shape == DrawnPicture::Shape::SliderHandle ? 1 : 0;
    }
    out << "; pictures:";
    for (const std::string& sprite : sprites) {
        out << " " << sprite;
    }
    if (handles > 0) {
        out << " and " << handles << " slider handle(s)";
    }
    return out.str();
}

// --- waiting ---

void ScreenPlayer::NextFrame() {
    // Returns when the next frame has been drawn, or throws GameEnded. Rectangles found earlier
    // describe the old frame, so moving things must be looked up again.
    lockstep_->Yield();
}

void ScreenPlayer::Wait(double seconds) {
    const double until = gameSeconds_ + seconds;
    while (gameSeconds_ < until) {
        NextFrame();
    }
}

DrawnRect ScreenPlayer::WaitFor(const Seen& seen, double seconds) {
    std::optional<DrawnRect> found;
    WaitUntil([&] { return (found = Find(seen)).has_value(); }, seconds, "no " + seen.Describe());
    // Holds a value here, since WaitUntil returns only when the condition was true and otherwise
    // throws.
    return *found;
}

void ScreenPlayer::WaitForScene(std::string_view scene, double seconds) {
    WaitUntil([&] { return SceneName() == scene; }, seconds, "not in scene " + std::string(scene));
}

void ScreenPlayer::WaitUntil(const std::function<bool()>& done, double seconds, std::string_view what) {
    const double until = gameSeconds_ + seconds;
    const std::string scene = SceneName();
    // The condition is asked before the time, so something that appears on the very last frame
    // still counts, and a limit of zero still gives one look.
    while (!done()) {
        if (gameSeconds_ >= until) {
            std::ostringstream message;
            message << what << " after " << seconds << " s";
            if (SceneName() != scene) {
                message << " (the game went from " << scene << " to " << SceneName() << " meanwhile)";
            }
            Fail(message.str());
        }
        NextFrame();
    }
}

// The same wait as WaitUntil, but running out of time is an answer for the caller and not the end
// of the play.
bool ScreenPlayer::Within(double seconds, const std::function<bool()>& done) {
    const double until = gameSeconds_ + seconds;
    while (!done()) {
        if (gameSeconds_ >= until) {
            return false;
        }
        NextFrame();
    }
    return true;
}

void ScreenPlayer::WaitUntilShown(double seconds) {
    WaitUntil(
        [&] {
            // A rectangle of the whole screen stands for the scene. A fade hides it; a background
            // of the screen's own size does not, as it lacks twice the area.
            const DrawnRect whole{0.0f, 0.0f, drawn_->pixelSize.x, drawn_->pixelSize.y};
            return Visible(whole, Color::White(), 0) ||
                   // The first picture may itself be the whole screen's background.
                   (!drawn_->pictures.empty() &&
                    Visible(whole, Color::White(), drawn_->pictures.front().order));
        },
        seconds, "the scene never showed");
}

// Does not return, so callers may use an optional after checking it and calling this.
void ScreenPlayer::Fail(std::string_view what) const {
    throw PlayFailure(std::string(what) + " in " + DescribeScreen());
}

double ScreenPlayer::Uniform(double low, double high) {
    // From the generator's bits directly: the same numbers with every standard library.
    const double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    // The shift leaves 53 bits of a 64-bit draw, as many as a double holds exactly, so unit runs
    // from 0 up to but not including 1. Half way between 0.2 and 0.45 is 0.325. Each call uses up
    // one draw, so an added or removed call changes all later timings and aims of a seed.
    return low + (high - low) * unit;
}

// --- acting ---

Vector2 ScreenPlayer::Aim(const DrawnRect& rect) {
    const Vector2 size = rect.Size();
    const float error = options_.hands.aimError;
    // The error is a share of the size: 0.1 on a button 200 pixels wide is up to 20 pixels either
    // way, and below 0.5 the aim stays inside. The braces fix the order of the two draws, x before
    // y, on every compiler.
    return rect.Centre() + Vector2{static_cast<float>(Uniform(-error, error)) * size.x,
                                   static_cast<float>(Uniform(-error, error)) * size.y};
}

void ScreenPlayer::Push(Uint32 type, Vector2 pixel) {
    // Callers pass drawn pixels, as found in the frame, and name the event by its mouse type; the
    // finger's type is chosen from it below.
    const Vector2 point = pixel * pointsPerPixel_;
    SDL_Event event{};
    event.type = type;
    if (options_.hands.fingers) {
        event.type = type == SDL_MOUSEBUTTONDOWN ? SDL_FINGERDOWN
                     : type == SDL_MOUSEBUTTONUP ? SDL_FINGERUP
                                                 : SDL_FINGERMOTION;
        // Down, motion and up carry the same ids, so they read as one finger's touch.
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = 1;
        // Normalised to the window, as SDL reports touches.
        event.tfinger.x = point.x / static_cast<float>(options_.windowWidth);
        event.tfinger.y = point.y / static_cast<float>(options_.windowHeight);
        event.tfinger.pressure = 1.0f;
    } else if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<Sint32>(std::lround(point.x));
        event.motion.y = static_cast<Sint32>(std::lround(point.y));
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<Sint32>(std::lround(point.x));
        event.button.y = static_cast<Sint32>(std::lround(point.y));
    }
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&event);
}

double ScreenPlayer::HeardSoFar() const {
    std::error_code unknown;
    const uintmax_t bytes = std::filesystem::file_size(options_.soundFile, unknown);
    // The file's size tells how much sound has been written: 352800 bytes are 2 s. Without a sound
    // file the size is unknown and the answer is -1.
    return unknown ? -1.0 : static_cast<double>(bytes) / (kSoundRate * kSoundFrameBytes);
}

// Called before the event is pushed, so that both clocks, game time and sound written, show the
// moment of the press. Release, Drag and PressKey fill in the later times on the newest entry.
void ScreenPlayer::Record(std::string what) {
    Result::Press press;
    press.seconds = gameSeconds_;
    press.heardAt = HeardSoFar();
    press.what = std::move(what);
    presses_.push_back(std::move(press));
}

void ScreenPlayer::Press(Vector2 point, std::string what) {
    Record(std::move(what));
    if (!options_.hands.fingers) {
        Push(SDL_MOUSEMOTION, point);  // a mouse is over a place before it presses there
    }
    Push(SDL_MOUSEBUTTONDOWN, point);
}

void ScreenPlayer::MoveTo(Vector2 point) {
    Push(SDL_MOUSEMOTION, point);
}

void ScreenPlayer::Release(Vector2 point) {
    Push(SDL_MOUSEBUTTONUP, point);
    // Belongs to the newest press, so nothing else may be recorded between a press and its
    // release.
    if (!presses_.empty()) {
        presses_.back().heardUpAt = HeardSoFar();
    }
}

// The hold lasts longer than zero, so at least one frame is drawn between press and release. The
// last frame lets the game answer the release before the play looks again. The time returned is
// that of the press.
double ScreenPlayer::TapAt(Vector2 point, std::string what) {
    const double pressed = gameSeconds_;
    Press(point, std::move(what));
    Wait(Uniform(kHoldLeast, kHoldMost));
    Release(point);
    NextFrame();
    return pressed;
}

double ScreenPlayer::Tap(const Seen& seen) {
    WaitFor(seen);
    Wait(Uniform(kLookLeast, kLookMost));
    // Looked up again after the pause, because the thing may have moved or gone while the player
    // was looking.
    const std::optional<DrawnRect> target = Find(seen);
    if (!target) {
        Fail(seen.Describe() + " went away while the player looked at it");
    }
    return TapAt(Aim(*target), seen.Describe());
}

void ScreenPlayer::Drag(const Seen& what, const Seen& onto) {
    WaitFor(what);
    WaitFor(onto);
    Wait(Uniform(kLookLeast, kLookMost));
    const std::optional<DrawnRect> piece = Find(what);
    const std::optional<DrawnRect> place = Find(onto);
    if (!piece || !place) {
        // Names the thing that is missing; when both are gone, the one to be dragged.
        Fail((piece ? onto : what).Describe() + " went away while the player looked at it");
    }
    // The thing stays where it was grabbed under the finger: the finger aims to lay it on the place.
    const Vector2 grab = Aim(*piece);
    // A random direction within a full turn and a random distance. The drop error is in pixels,
    // unlike the aim error, which is a share of the size.
    const double angle = Uniform(0.0, 6.283185307179586);
    const double off = Uniform(0.0, options_.hands.dropError);
    // A piece centred on (100, 100) and grabbed at (110, 95) is let go at (310, 195) for a place
    // centred on (300, 200), before the error is added.
    const Vector2 drop =
        place->Centre() + (grab - piece->Centre()) +
        Vector2{static_cast<float>(std::cos(angle) * off), static_cast<float>(std::sin(angle) * off)};
    Press(grab, "dragging " + what.Describe());
    Wait(Uniform(kHoldLeast, kHoldMost));
    const double duration = Uniform(kDragLeast, kDragMost);
    const double start = gameSeconds_;
    presses_.back().heardMovedAt = HeardSoFar();
    // One move for each frame, in even steps of time: 0.1 s into a drag of 0.5 s the finger is a
    // fifth of the way.
    while (gameSeconds_ - start < duration) {
        const auto along = static_cast<float>((gameSeconds_ - start) / duration);
        MoveTo(grab + (drop - grab) * along);
        NextFrame();
    }
    // The loop ends short of the full way, so the exact end is sent here. The pause after it lets
    // the game see the finger rest there before it lifts.
    MoveTo(drop);
    Wait(Uniform(kHoldLeast, kHoldMost));
    Release(drop);
    NextFrame();
}

double ScreenPlayer::PressKey(SDL_Keycode key) {
    const double pressed = gameSeconds_;
    Record(std::string("key ") + SDL_GetKeyName(key));
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
    Wait(Uniform(kHoldLeast, kHoldMost));
    // The same event is sent again with just its type and state changed, so the release names the
    // same key.
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    presses_.back().heardUpAt = HeardSoFar();
    NextFrame();
    return pressed;
}

void ScreenPlayer::PlayTimingBar(const Seen& marker, const Seen& zone, const std::function<bool()>& done,
                                 double seconds, std::optional<Seen> tapAt) {
    // The hold is spread over the loop instead of calling TapAt, so that done is asked on each
    // frame, also while the finger is down.
    const double until = gameSeconds_ + seconds;
    // The marker's place on the frame before, from which its speed is taken. The tap then goes
    // through two stages: tapTime while it is planned, releaseAt while the finger is down.
    std::optional<float> lastX;
    std::optional<double> tapTime;
    double restUntil = 0.0;
    std::optional<double> releaseAt;
    Vector2 tapPoint;
    while (!done()) {
        if (gameSeconds_ >= until) {
            Fail("the timing bar went on for " + std::to_string(seconds) + " s, the player still tapping");
        }
        const std::optional<DrawnRect> seenMarker = Find(marker);
        const std::optional<DrawnRect> seenZone = Find(zone);
        if (releaseAt && gameSeconds_ >= *releaseAt) {
            Release(tapPoint);
            releaseAt.reset();
        }
        if (seenMarker && seenZone && !releaseAt) {
            const float x = seenMarker->Centre().x;
            const float centre = seenZone->Centre().x;
            if (lastX && !tapTime && gameSeconds_ >= restUntil) {
                // The child follows the marker and sees when it will reach the middle of the zone.
                const double speed = (x - *lastX) / options_.frameSeconds;
                const double toGo = centre - x;
                // A marker standing still would divide by zero, and a negative time means it is
                // moving away from the middle. At 300 pixels a second with 30 to go it arrives in
                // 0.1 s.
                if (speed != 0.0 && toGo / speed >= 0.0) {
                    const double arrives = toGo / speed;
                    if (arrives <= options_.hands.reactionError) {
                        const double error =
                            Uniform(-options_.hands.reactionError, options_.hands.reactionError);
                        // The plan is made only when arrival is within the reaction error. With an
                        // error of 0.05 s and arrival in 0.04 s, a draw of -0.05 taps at once and
                        // a draw of 0.03 taps 0.07 s from now.
                        tapTime = gameSeconds_ + std::max(0.0, arrives + error);
                    }
                }
            }
            lastX = x;
        }
        if (tapTime && gameSeconds_ >= *tapTime) {
            // Without a place of its own to tap, the tap goes to the zone as seen on this frame.
            const std::optional<DrawnRect> target = tapAt ? Find(*tapAt) : seenZone;
            if (!target) {
                Fail("nothing to tap: no " + (tapAt ? *tapAt : zone).Describe());
            }
            tapPoint = Aim(*target);
            Press(tapPoint, "the timing bar");
            releaseAt = gameSeconds_ + Uniform(kHoldLeast, kHoldMost);
            tapTime.reset();
            restUntil = gameSeconds_ + kTimingBarRest;
            // The place is not followed while the finger is down, so an old one would give a speed
            // measured over many frames as if over one.
            lastX.reset();
        }
        NextFrame();
    }
    // The bar may be done while the finger is still down. It is lifted here, so that the next
    // press starts from a finger that is up.
    if (releaseAt) {
        Release(tapPoint);
        NextFrame();
    }
}

}  // namespace pimo::testing

namespace pimo::testing {

void ScreenPlayer::MissTimingBar(const Seen& marker, const Seen& zone, const std::function<bool()>& done,
                                 double seconds) {
    double restUntil = 0.0;
    // The tapping happens inside the condition: TapAt lets frames pass itself, and the false
    // returned afterwards makes WaitUntil check the time and ask again on a later frame.
    WaitUntil(
        [&] {
            if (done()) {
                return true;
            }
            const std::optional<DrawnRect> seenMarker = Find(marker);
            const std::optional<DrawnRect> seenZone = Find(zone);
            if (seenMarker && seenZone && gameSeconds_ >= restUntil) {
                const float x = seenMarker->Centre().x;
                // Half the zone's width on each side keeps the marker clear of it: for a zone from
                // 100 to 140, it must be left of 80 or right of 160. The tap still lands on the
                // zone; it is the marker's place that makes it a miss.
                const float margin = seenZone->Size().x * 0.5f;
                if (x < seenZone->left - margin || x > seenZone->right + margin) {
                    TapAt(Aim(*seenZone), "the timing bar");
                    restUntil = gameSeconds_ + kTimingBarRest;
                }
            }
            return false;
        },
        seconds, "no end to the try, the player missing");
}

}  // namespace pimo::testing
