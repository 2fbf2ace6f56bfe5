// The sound decoder: any bytes give whole frames of the mixer's format, which resample without fault, or
// no clip and a reason.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/devices/sdl_audio/mixer_session.h"
#include "platform/text/text_format.h"

namespace {

// SDL's dummy output: the mixer decodes and converts, and nothing sounds.
const platform::MixerSession& Session() {
    static const platform::MixerSession* session = [] {
        std::string error;
        std::unique_ptr<platform::MixerSession> opened =
            platform::MixerSession::Open(platform::AudioOutput::Silent, error);
        pimo::fuzz::Require(opened != nullptr, "the mixer opens on the dummy output");
        return opened.release();
    }();
    return *session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pimo::fuzz;
    std::string error;
    const std::unique_ptr<platform::ClipSamples> clip = Session().DecodeBytes(data, size, error);
    if (clip == nullptr) {
        Require(!error.empty(), "a refused sound has a reason");
        Require(platform::IsValidUtf8(error), "the reason is text");
        return 0;
    }
    Require(clip->Frames() > 0, "a clip holds sound");
    Require(clip->Interleaved().size() == clip->Frames() * platform::kMixChannels, "a clip is whole frames");
    Require(clip->Chunk()->alen == clip->Interleaved().size() * sizeof(platform::MixSample),
            "the mixer's view is the whole clip");
    const std::unique_ptr<platform::ClipSamples> lower = platform::Resample(*clip, 0.75f);
    Require(lower != nullptr && lower->Frames() > 0, "a clip resamples");
    return 0;
}
