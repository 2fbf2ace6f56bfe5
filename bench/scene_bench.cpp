// Loading a scene file and tearing the scene down, against parsing the same text alone (with the JSON
// library, and with the loader's own one-pass reader) and against the scene's own load.

#include <nlohmann/json.hpp>
#include <string>

#include "bench/fixture.h"
#include "bench/suite.h"
#include "platform/scene_files/asset_catalog.h"
#include "platform/scene_files/built_in_kinds.h"
#include "platform/scene_files/json_document.h"
#include "platform/scene_files/json_tree.h"
#include "platform/scene_files/scene_builder.h"
#include "platform/scene_files/scene_file.h"
#include "platform/scripts/kind_registry.h"

namespace {

// A sky of stars, each a sprite with a box and a child with a circle, to about `bytes` of text.
std::string SceneText(size_t bytes) {
    std::string text = "{\"objects\": [\n";
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        if (i > 0) {
            text += ",\n";
        }
        text +=
            "  {\"name\": \"star" + n + "\", \"tag\": \"Star\", \"position\": [" + std::to_string(i % 97) +
            ".5, " + std::to_string(i % 89) + ".25, 0],\n" +
            "   \"components\": [{\"kind\": \"SpriteRenderer\", \"settings\": {\"orderInLayer\": " +
            std::to_string(i % 50) + ", \"color\": [1, 0.9, 0.5, 1]}},\n" +
            "                  {\"kind\": \"BoxCollider2D\", \"settings\": {\"size\": [0.5, 0.5]}}],\n" +
            "   \"children\": [{\"name\": \"glow\", \"position\": [0, 0.1, 0], \"components\": [{\"kind\": "
            "\"CircleCollider2D\", \"settings\": {\"radius\": 0.75}}]}]}";
    }
    text += "\n]}\n";
    return text;
}

const std::string& Text(size_t bytes) {
    static std::string small = SceneText(100 * 1024);
    static std::string large = SceneText(1024 * 1024);
    return bytes <= 100 * 1024 ? small : large;
}

struct SceneRun {
    explicit SceneRun(size_t bytes) {
        platform::RegisterBuiltInKinds(kinds);
        const std::string& text = Text(bytes);
        engine->AddScene("empty", {});
        engine->AddScene("sky", [this, &text](platform::Runtime& runtime) {
            platform::SceneFileResult scene = platform::ParseSceneText(text, "sky.json", kinds, assets);
            if (scene.Ok()) {
                platform::BuildScene(*scene.plan, runtime);
            }
        });
        engine->Frame();
    }
    bool Load(const char* name) {
        engine->LoadScene(name);
        engine->Frame();
        return engine->ObjectCount() > 0;
    }
    bench::Engine engine;
    platform::KindRegistry kinds;
    platform::AssetCatalog assets;
};

void ParseOnly(benchmark::State& state, size_t bytes) {
    const std::string& text = Text(bytes);
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
    }
}

// The loader's own reader alone: the part of a load that is reading the text, and nothing else.
void ReadOnly(benchmark::State& state, size_t bytes) {
    const std::string& text = Text(bytes);
    for (auto _ : state) {
        platform::JsonReadResult read = platform::ReadJsonTree(text, platform::kMaxJsonDepth);
        if (!read.tree) {
            state.SkipWithError("the text did not read");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
}

void Load(benchmark::State& state, size_t bytes) {
    SceneRun run(bytes);
    for (auto _ : state) {
        if (!run.Load("sky")) {
            state.SkipWithError("the scene did not load");
            break;
        }
        state.PauseTiming();
        run.Load("empty");
        state.ResumeTiming();
    }
}

void Teardown(benchmark::State& state, size_t bytes) {
    SceneRun run(bytes);
    for (auto _ : state) {
        state.PauseTiming();
        run.Load("sky");
        state.ResumeTiming();
        run.Load("empty");
    }
}

const bool added = [] {
    bench::Add({"scene 100 KB, load", "<= 2x", 2.0, [](benchmark::State& s) { ParseOnly(s, 100 * 1024); },
                [](benchmark::State& s) { Load(s, 100 * 1024); }});
    bench::Add({"scene 1 MB, load", "<= 2x", 2.0, [](benchmark::State& s) { ParseOnly(s, 1024 * 1024); },
                [](benchmark::State& s) { Load(s, 1024 * 1024); }});
    // For reading only: how much of a load is the reading of its text, by the loader's own reader.
    bench::Add({"scene 100 KB, load / own read", "", 0.0,
                [](benchmark::State& s) { ReadOnly(s, 100 * 1024); },
                [](benchmark::State& s) { Load(s, 100 * 1024); }});
    bench::Add({"scene 1 MB, load / own read", "", 0.0, [](benchmark::State& s) { ReadOnly(s, 1024 * 1024); },
                [](benchmark::State& s) { Load(s, 1024 * 1024); }});
    // Against the scene's own load: taking it down should cost no more than building it.
    bench::Add({"scene 100 KB, teardown", "<= 1x", 1.0, [](benchmark::State& s) { Load(s, 100 * 1024); },
                [](benchmark::State& s) { Teardown(s, 100 * 1024); }});
    bench::Add({"scene 1 MB, teardown", "<= 1x", 1.0, [](benchmark::State& s) { Load(s, 1024 * 1024); },
                [](benchmark::State& s) { Teardown(s, 1024 * 1024); }});
    return true;
}();

}  // namespace
