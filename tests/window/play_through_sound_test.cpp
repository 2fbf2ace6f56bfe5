#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pcm_measures.h"
#include "tests/window/demo_levels.h"

namespace pimo::testing {
namespace {

using platform::testing::PcmRecording;

// Until every button answers a tap with its click; PIMO_PLAY_WAITING=1 checks them anyway.
constexpr const char* kButtonSoundsWaitFor = "";

// A tap is answered when sound rises within this long after it. The press's place in the sound file is
// read from how much of it was written, which trails what the mixer holds by up to one of its buffers
// (1024 frames): that much is added.
constexpr double kAnsweredWithin = 0.1;
constexpr double kMixerBuffer = 1024.0 / PcmRecording::kRate;

// A sound rises over what was playing before the press: louder than the 100 ms before it by this factor,
// and above a floor that a quiet tail or dither never passes.
constexpr double kRiseFactor = 1.5;
constexpr double kRiseFloor = 0.004;

struct HeardPlay {
    ScreenPlayer::Result result;
    PcmRecording heard{{}};
};

// The level as a child plays it, its sound written to a file by SDL's disk driver; in real time the file
// and the game keep together, so that a press can be found in it. From the start menu back to it, or
// only the level's own scene, from its start until its win has shown.
HeardPlay PlayHeard(size_t number, bool fromMenu, bool realTime, std::optional<float> storedVolume) {
    const Level& level = DemoLevels()[number - 1];
    ScreenRunOptions options = ChildRun(300 + number);
    options.saved["levelAt"] = static_cast<int32_t>(number);
    if (!fromMenu) {
        options.scene = level.scene;
    }
    if (storedVolume) {
        options.savedFloats["SoundVolume"] = *storedVolume;
    }
    options.realTime = realTime;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("pimo-heard-play-" + std::to_string(getpid()) + "-" + std::to_string(number));
    std::filesystem::create_directories(folder);
    options.soundFile = folder / "sound.raw";
    HeardPlay play;
    play.result = ScreenPlayer::Run(DemoGameFile(), options, [&](ScreenPlayer& player) {
        if (fromMenu) {
            PlayLevel(player, number);
        } else {
            WinLevel(player, level);
        }
    });
    play.heard = PcmRecording::Read(options.soundFile);
    std::filesystem::remove_all(folder);
    return play;
}

// Whether sound rises within the time after the moment: a 10 ms window louder than the 100 ms before it.
bool AnsweredAfter(const PcmRecording& heard, double at) {
    if (at < 0.0) {
        return false;
    }
    const double before = heard.Rms(std::max(0.0, at - 0.1), std::min(at, 0.1));
    return heard
        .FirstSoundAfter(at, std::max(kRiseFloor, before * kRiseFactor), at + kAnsweredWithin + kMixerBuffer)
        .has_value();
}

// A drag answers when the piece starts to move; a tap when it goes down (a timing bar's trigger) or when
// it is let go (a button's click, a pad's note).
bool Answered(const PcmRecording& heard, const ScreenPlayer::Result::Press& press) {
    if (press.heardMovedAt >= 0.0) {
        return AnsweredAfter(heard, press.heardMovedAt);
    }
    return AnsweredAfter(heard, press.heardAt) || AnsweredAfter(heard, press.heardUpAt);
}

// The taps of the play that land on a button the child sees: a drawn text (the level buttons, the
// start buttons) or a button's picture (the memory game's play and pads, the home button).
bool OnAButton(const ScreenPlayer::Result::Press& press) {
    const std::vector<std::string> pictures = {"MemoryHint", "ButtonRed", "ButtonGreen",
                                               "ButtonBlue", "HomeIcon",  "MemoryPlayIcon"};
    return press.what.rfind("drawn text", 0) == 0 ||
           std::any_of(pictures.begin(), pictures.end(),
                       [&](const std::string& picture) { return press.what == "picture '" + picture + "'"; });
}

// The presses that answer with their own sound on the content as it is: a tap on the timing bar (a hit or
// a miss) and a memory pad. Drags are left out: a piece that is busy (the girl still eating) rightly stays
// still and quiet, and the player cannot tell that drag from one that moved.
bool AnswersToday(const ScreenPlayer::Result::Press& press) {
    return press.what == "the timing bar" || press.what == "picture 'MemoryHint'";
}

// The counted presses that no sound answered, one a line; `checked` counts the presses looked at.
std::string Unanswered(const HeardPlay& play, bool (*counted)(const ScreenPlayer::Result::Press&),
                       size_t& checked) {
    std::ostringstream missing;
    for (const ScreenPlayer::Result::Press& press : play.result.presses) {
        if (!counted(press) || press.heardAt < 0.0) {
            continue;
        }
        ++checked;
        if (!Answered(play.heard, press)) {
            missing << "\n  " << press.what << " at " << press.seconds << " s of game time (" << press.heardAt
                    << " s into the sound)";
        }
    }
    return missing.str();
}

class HeardPlayTest : public ::testing::TestWithParam<size_t> {};

// Each level as a child plays it, heard in real time: never at full scale, and 1 dB under it at most,
// however many sounds meet; and the presses that have a sound are answered within a moment.
TEST_P(HeardPlayTest, EachLevelIsHeardBelowFullScaleAndItsTapsAreAnswered) {
    const Level& level = DemoLevels()[GetParam() - 1];
    if (Waits(level)) {
        GTEST_SKIP() << level.scene << " waits for " << level.waitsFor;
    }
    // The start menu, its music and a level button are heard once, with the first level.
    const HeardPlay play = PlayHeard(GetParam(), GetParam() == 1, true, std::nullopt);
    if (!play.result.windowOpened) {
        GTEST_SKIP() << play.result.failure;
    }
    ASSERT_EQ(play.result.failure, "") << "the run's last lines:\n" << play.result.TranscriptEnd();
    ASSERT_GT(play.heard.Seconds(), 3.0);
    EXPECT_GT(play.heard.Peak(), 1000) << "nothing was heard";
    EXPECT_EQ(play.heard.CountAtLeast(PcmRecording::kFullScale), 0u);
    EXPECT_LE(play.heard.Peak(), PcmRecording::kMinusOneDbfs);
    size_t checked = 0;
    EXPECT_EQ(Unanswered(play, AnswersToday, checked), "") << "presses with no sound within 100 ms";

    const char* playAll = std::getenv("PIMO_PLAY_WAITING");
    if (*kButtonSoundsWaitFor != '\0' && (playAll == nullptr || std::string(playAll) != "1")) {
        return;  // see kButtonSoundsWaitFor
    }
    size_t buttons = 0;  // none in the puzzle, feeding and hidden-items scenes until their home button
    EXPECT_EQ(Unanswered(play, OnAButton, buttons), "") << "button taps with no sound within 100 ms";
}

// With the sound stored off, as the start menu's toggle leaves it for the next launch: nothing is heard
// in the menu or the level, the menu's music and the win's cheer included.
TEST_P(HeardPlayTest, WithTheSoundStoredOffNothingIsHeard) {
    const Level& level = DemoLevels()[GetParam() - 1];
    if (Waits(level)) {
        GTEST_SKIP() << level.scene << " waits for " << level.waitsFor;
    }
    const HeardPlay play = PlayHeard(GetParam(), true, false, 0.0f);
    if (!play.result.windowOpened) {
        GTEST_SKIP() << play.result.failure;
    }
    ASSERT_EQ(play.result.failure, "") << "the run's last lines:\n" << play.result.TranscriptEnd();
    // Not in real time, a level can be over in well under a second; a few of the mixer's buffers show
    // the output was open and written, silent.
    ASSERT_GT(play.heard.Seconds(), 0.1);
    EXPECT_EQ(play.heard.Peak(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HeardPlayTest, ::testing::Range<size_t>(1, 10),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(DemoLevels()[info.param - 1].scene);
                         });

}  // namespace
}  // namespace pimo::testing
