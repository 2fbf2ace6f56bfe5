// The scene-file checker: any bytes give a plan or printable problems, and a scene it accepts builds and
// plays some frames without a fault. Its one-pass JSON reader takes exactly the texts the JSON library
// takes, reads the same values from them, and explains a text it refuses in the library's words, at the
// library's byte.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/scene_files/json_document.h"
#include "platform/scene_files/json_tree.h"
#include "platform/scene_files/scene_file.h"

namespace {

// What the library says of a text it refuses, against what the reader said of it.
void RequireSameRefusal(const std::string& text, const platform::JsonReadResult& read) {
    try {
        [[maybe_unused]] const nlohmann::json parsed = nlohmann::json::parse(text);
        pimo::fuzz::Require(false, "the library refuses what the reader refuses");
    } catch (const nlohmann::json::parse_error& error) {
        const std::string message = error.what();
        const size_t colon = message.find(": ", message.find("column "));
        pimo::fuzz::Require(read.error == message.substr(colon + 2) && read.errorOffset + 1 == error.byte,
                            "the reader explains a refusal as the library does, at the same byte");
    } catch (const nlohmann::json::out_of_range&) {
        pimo::fuzz::Require(!read.tooLargeNumber.empty(), "the reader tells a number too large as such");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pimo::fuzz;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (platform::JsonNestingDepth(text) <= platform::kMaxJsonDepth) {
        const platform::JsonReadResult read = platform::ReadJsonTree(text, platform::kMaxJsonDepth);
        Require(read.tree.has_value() == nlohmann::json::accept(text),
                "the reader and the JSON library take the same texts");
        if (!read.tree) {
            RequireSameRefusal(text, read);
        }
        if (read.tree && read.repeated.empty()) {
            // Dumped, so that a whole number never equals a float of the same value.
            Require(platform::LibraryValue(read.tree->Root()).dump() == nlohmann::json::parse(text).dump(),
                    "the reader and the JSON library read the same values");
        }
    }
    const platform::SceneFileResult result =
        platform::ParseSceneText(std::move(text), "fuzzed.json", Kinds(), DemoGame().catalog);
    Require(result.Ok() == result.problems.empty(), "a plan, or else problems");
    RequireProblemsPrintable(result.problems);
    if (result.Ok()) {
        RequireFiniteFloats(*result.plan);
        PlayScene(*result.plan, 12);
    }
    return 0;
}
