#pragma once

#include <vector>

#include "platform/media/animation_clip.h"
#include "platform/objects/entity.h"

namespace platform {

class GameObject;

// One clip playing on an object: its time, and the object each track animates, found once when it starts.
// It writes only poses, so what scripts read never changes with it.
class ClipPlayback {
public:
    // Starts `clip` on `object` (null stops), `from` seconds in; what the previous clip moved goes back to
    // rest first.
    void Start(const AnimationClip* clip, GameObject& object, double from = 0.0);
    void Stop();
    // Moves on by the frame's seconds (scaled or real, as the clip asks) and poses the tracks' objects.
    void Advance(float scaledSeconds, float realSeconds);

    const AnimationClip* Clip() const { return clip_; }
    bool Finished() const;
    double Elapsed() const { return elapsed_; }

private:
    void Pose();

    const AnimationClip* clip_ = nullptr;
    double elapsed_ = 0.0;
    std::vector<Ref<GameObject>>
        targets_;  // by track; kept from clip to clip, so steady play allocates nothing
};

}  // namespace platform
