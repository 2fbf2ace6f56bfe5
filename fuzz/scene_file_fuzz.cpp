// The scene-file checker: any bytes give a plan or printable problems, and a scene it accepts builds and
// plays some frames without a fault. Its one-pass JSON reader takes exactly the texts the JSON library
// takes.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/scene_files/json_document.h"
#include "platform/scene_files/json_text.h"
#include "platform/scene_files/json_tree.h"
#include "platform/scene_files/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pimo::fuzz;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (platform::JsonNestingDepth(text) <= platform::kMaxJsonDepth) {
        const bool read = platform::ReadJsonTree(text, platform::kMaxJsonDepth).tree.has_value();
        Require(read == nlohmann::json::accept(text), "the reader and the JSON library take the same texts");
    }
    const platform::SceneFileResult result =
        platform::ParseSceneText(std::move(text), "fuzzed.json", Kinds(), DemoGame().catalog);
    Require(result.Ok() == result.problems.empty(), "a plan, or else problems");
    RequireProblemsPrintable(result.problems);
    if (result.Ok()) {
        PlayScene(*result.plan, 12);
    }
    return 0;
}
