// The scene-file checker: any bytes give a plan or printable problems, and a scene it accepts builds and
// plays some frames without a fault.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/scene_files/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pimo::fuzz;
    std::string text(reinterpret_cast<const char*>(data), size);
    const platform::SceneFileResult result =
        platform::ParseSceneText(std::move(text), "fuzzed.json", Kinds(), DemoGame().catalog);
    Require(result.Ok() == result.problems.empty(), "a plan, or else problems");
    RequireProblemsPrintable(result.problems);
    if (result.Ok()) {
        PlayScene(*result.plan, 12);
    }
    return 0;
}
