#pragma once

// SDL2's own 2D renderer drawing sprites, the outside program the drawing cases are weighed against: its
// GL driver with batching on, each sprite copied with SDL_RenderCopyExF (and tinted with the texture's
// colour and alpha mod when it has a tint), as a game on SDL keeps them, in draw order. The figure is this
// thread's CPU time from the clear to the last copy queued: SDL's own work. Its flush, which walks the
// queue into the GL driver, is left out as the driver's share is left out of ours; its time is shown as
// the counter flush_us.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <cstdint>
#include <vector>

#include "bench/suite.h"

namespace bench {

inline double ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// One sprite as SDL is given it: where (pixels, y down), how large, turned how far, tinted how.
struct SdlSprite {
    SDL_FRect to;
    double angle;
    uint8_t r, g, b, a;
};

// `place(index, frame, sprite)` fills each of `count` sprites anew every frame. A sprite that is tinted
// (not opaque white) sets the texture's mods before its copy, as SDL's only way to tint a copy.
template <typename Place>
void SdlRendererFrames(benchmark::State& state, int count, int width, int height, int texturePixels,
                       Place place) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window =
        SDL_CreateWindow("SDL sprites", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_Texture* texture = renderer != nullptr
                               ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                   texturePixels, texturePixels)
                               : nullptr;
    if (texture == nullptr) {
        state.SkipWithError(SDL_GetError());
    } else {
        std::vector<uint32_t> pixels(static_cast<size_t>(texturePixels * texturePixels), 0xFFFFFFFFu);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), texturePixels * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        double nanoseconds = 0.0;
        double flushNanoseconds = 0.0;
        int64_t frame = 0;
        SdlSprite sprite{};
        bool modded = false;  // the texture's mods are not white
        for (auto _ : state) {
            ++frame;
            const double start = ThreadNanoseconds();
            SDL_SetRenderDrawColor(renderer, 80, 135, 200, 255);
            SDL_RenderClear(renderer);
            for (int index = 0; index < count; ++index) {
                place(index, frame, sprite);
                const bool tinted = (sprite.r & sprite.g & sprite.b & sprite.a) != 0xFF;
                if (tinted || modded) {
                    SDL_SetTextureColorMod(texture, sprite.r, sprite.g, sprite.b);
                    SDL_SetTextureAlphaMod(texture, sprite.a);
                    modded = tinted;
                }
                SDL_RenderCopyExF(renderer, texture, nullptr, &sprite.to, sprite.angle, nullptr,
                                  SDL_FLIP_NONE);
            }
            const double queued = ThreadNanoseconds();
            SDL_RenderFlush(renderer);
            glFlush();  // submitted, not waited for
            flushNanoseconds += ThreadNanoseconds() - queued;
            nanoseconds += queued - start;
        }
        const auto frames = static_cast<double>(state.iterations());
        SetMetric(state, nanoseconds / frames);
        state.counters["flush_us"] = flushNanoseconds / frames / 1e3;
    }
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace bench
