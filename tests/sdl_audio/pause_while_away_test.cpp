/*
 * Feeds window events to SDL by hand and checks after each one whether PauseWhileAway has paused
 * or resumed the device. The state is read straight after the push, with no event loop, so the
 * response has to come during SDL_PushEvent itself.
 */
#include "platform/devices/sdl_audio/pause_while_away.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "tests/sdl_audio/disk_output.h"

namespace platform::testing {
namespace {

void Push(Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
}

TEST(PauseWhileAwayTest, TheSoundPausesWhileTheWindowIsMinimisedOrUnfocusedAndGoesOnWhenItIsBack) {
    DiskOutput output;
    std::unique_ptr<SdlAudioDevice> device = output.Open();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        PauseWhileAway away(*device);
        const struct {
            Uint8 event;
            // The state expected after the event, carried on from the step before: the move
            // expects true because the window is still minimised.
            bool paused;
        } steps[] = {
            {SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, false},
            {SDL_WINDOWEVENT_MINIMIZED, true},  {SDL_WINDOWEVENT_MOVED, true},
            {SDL_WINDOWEVENT_RESTORED, false},  {SDL_WINDOWEVENT_HIDDEN, true},
            {SDL_WINDOWEVENT_SHOWN, false},
        };
        for (const auto& step : steps) {
            Push(step.event);
            EXPECT_EQ(device->Paused(), step.paused) << static_cast<int>(step.event);
        }
        // Leaves the device paused, so that a resume after the block would show.
        Push(SDL_WINDOWEVENT_FOCUS_LOST);
    }
    // Once the watch has gone, window events leave the sound alone.
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(device->Paused());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace platform::testing
