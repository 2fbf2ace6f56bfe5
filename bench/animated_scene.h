#pragma once

// A lively screen: 1,000 sprites, each playing a looping clip (position, scale, rotation and colour, eased)
// through an animation controller or a clip player, and ten effects in steady emission that keep about
// 2,000 particles alive. Its still twin has the same sprites at rest and no effects. Both the headless
// frame benchmark and the drawing benchmark build it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/animation_clip_player.h"
#include "platform/media/animation_controller.h"
#include "platform/media/animation_library.h"
#include "platform/media/particle_effect.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"

namespace bench {

class AnimatedScene {
public:
    static constexpr int kSprites = 1000;
    static constexpr int kEffects = 10;
    static constexpr float kParticleRate = 100.0f;  // per effect and second
    static constexpr float kParticleLifetime = 2.0f;
    static constexpr uint32_t kLiveParticles =
        static_cast<uint32_t>(kEffects * kParticleRate * kParticleLifetime);  // once steady
    static constexpr int kClips = 4;

    // Builds the scene in `runtime`; `sprite` is the picture every sprite and particle shows.
    AnimatedScene(platform::Runtime& runtime, const platform::Sprite* sprite, bool animated) {
        platform::GameObject& camera = runtime.CreateObject("Camera");
        camera.SetTag(
            "MainCamera");  // as a game's scene tags it, so the main camera is found among the active ones
        camera.AddComponent<platform::Camera>().SetOrthographicSize(6.0f);
        if (animated) {
            AddClipsAndControllers(runtime);
        }
        for (int index = 0; index < kSprites; ++index) {
            platform::GameObject& object = runtime.CreateObject("Sprite");
            object.SetPosition({static_cast<float>(index % 40) * 0.2f - 4.0f,
                                static_cast<float>(index / 40) * 0.4f - 5.0f, 0.0f});
            auto& renderer = object.AddComponent<platform::SpriteRenderer>();
            renderer.SetSprite(sprite);
            renderer.SetOrderInLayer(index % 7);
            if (!animated) {
                continue;
            }
            const std::string name = "wiggle" + std::to_string(index % kClips);
            if (index % 2 == 0) {
                object.AddComponent<platform::AnimationController>().SetControllerName(name);
            } else {
                auto& player = object.AddComponent<platform::AnimationClipPlayer>();
                player.SetClipName(name);
                players_.push_back(&player);
            }
        }
        if (animated) {
            for (int index = 0; index < kEffects; ++index) {
                platform::GameObject& object = runtime.CreateObject("Sparkles");
                object.SetPosition({static_cast<float>(index) - 4.5f, 0.0f, 0.0f});
                auto& effect = object.AddComponent<platform::ParticleEffect>();
                effect.SetSettings(ParticleLook());
                effect.SetSprite(sprite);
                effects_.push_back(&effect);
            }
        }
        runtime.Frame();  // everything joins; the controllers enter their first state
        for (platform::AnimationClipPlayer* player : players_) {
            player->Play();
        }
        for (platform::ParticleEffect* effect : effects_) {
            effect->Play();
        }
    }

    // Frames until the particles born at the first Play have died: births and deaths both under way.
    void Settle(platform::Runtime& runtime) const {
        const int frames = static_cast<int>(kParticleLifetime * 60.0f) + 30;
        for (int frame = 0; frame < frames; ++frame) {
            runtime.Frame();
        }
    }

    uint32_t LiveParticles() const {
        uint32_t live = 0;
        for (const platform::ParticleEffect* effect : effects_) {
            live += effect->Pool().LiveCount();
        }
        return live;
    }
    // Whether every animation really plays: the controllers in their looping state, the players playing.
    bool Animates(platform::Runtime& runtime) const {
        int playing = 0;
        runtime.ForEachActiveRoot([&playing](const platform::GameObject& root) {
            if (const auto* controller = root.GetComponent<platform::AnimationController>()) {
                playing += controller->PlayingClip() != nullptr ? 1 : 0;
            }
            if (const auto* player = root.GetComponent<platform::AnimationClipPlayer>()) {
                playing += player->Playback().Clip() != nullptr ? 1 : 0;
            }
        });
        return playing == kSprites;
    }

private:
    static platform::ParticleSettings ParticleLook() {
        platform::ParticleSettings settings;
        settings.rate = kParticleRate;
        settings.lifetime = kParticleLifetime;
        settings.speed = 1.5f;
        settings.speedVariation = 0.5f;
        settings.gravity = 0.8f;
        settings.startSize = 0.2f;
        settings.endSize = 0.05f;
        settings.startColor = {1.0f, 0.9f, 0.3f, 1.0f};
        settings.endColor = {1.0f, 0.5f, 0.2f, 0.0f};
        settings.confetti = true;
        return settings;
    }

    static platform::Keyframe Key(float time, platform::Easing easing, float a, float b = 0.0f,
                                  float c = 0.0f, float d = 0.0f) {
        platform::Keyframe key;
        key.time = time;
        key.value[0] = a;
        key.value[1] = b;
        key.value[2] = c;
        key.value[3] = d;
        key.easing = easing;
        return key;
    }

    // Clips of different lengths and easings, so the sprites are not all at the same keyframe, each with
    // a controller that loops it from its entry state.
    static void AddClipsAndControllers(platform::Runtime& runtime) {
        using platform::AnimatedProperty;
        using platform::Easing;
        constexpr Easing kEasings[kClips] = {Easing::EaseInOut, Easing::Back, Easing::EaseOut,
                                             Easing::EaseIn};
        platform::AnimationLibrary& library = platform::AnimationLibrary::Of(runtime);
        for (int index = 0; index < kClips; ++index) {
            const Easing easing = kEasings[index];
            const float length = 0.8f + 0.3f * static_cast<float>(index);
            platform::AnimationClip clip;
            clip.name = "wiggle" + std::to_string(index);
            clip.length = length;
            clip.loop = true;
            clip.tracks.push_back({"",
                                   AnimatedProperty::Position,
                                   {Key(0.0f, easing, 0.0f, 0.0f), Key(length * 0.5f, easing, 0.0f, 0.15f),
                                    Key(length, easing, 0.0f, 0.0f)}});
            clip.tracks.push_back({"",
                                   AnimatedProperty::Scale,
                                   {Key(0.0f, easing, 1.0f, 1.0f), Key(length * 0.3f, easing, 1.2f, 0.85f),
                                    Key(length, easing, 1.0f, 1.0f)}});
            clip.tracks.push_back(
                {"", AnimatedProperty::Rotation, {Key(0.0f, easing, 0.0f), Key(length, easing, 360.0f)}});
            clip.tracks.push_back({"",
                                   AnimatedProperty::Color,
                                   {Key(0.0f, easing, 1.0f, 1.0f, 1.0f, 1.0f),
                                    Key(length * 0.5f, easing, 1.0f, 0.7f, 0.4f, 0.8f),
                                    Key(length, easing, 1.0f, 1.0f, 1.0f, 1.0f)}});
            const platform::AnimationClip& added = library.AddClip(std::move(clip));
            platform::ControllerDefinition controller;
            controller.name = added.name;
            controller.entry = "Wiggle";
            controller.states = {{"Wiggle", &added}};
            library.AddController(std::move(controller));
        }
    }

    std::vector<platform::AnimationClipPlayer*> players_;
    std::vector<platform::ParticleEffect*> effects_;
};

}  // namespace bench
