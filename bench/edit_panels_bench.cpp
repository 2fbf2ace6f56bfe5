// The editor's hierarchy panel over a scene of 5,000 objects, against the same panel over 50: a frame of
// the panel (its rows laid out, the ones in sight drawn into Dear ImGui's lists) must stay well inside a
// frame's share of the CPU however large the scene. Dear ImGui runs without a window or a GPU here: its
// frames are built and rendered into draw lists that nothing shows.

#include <imgui.h>

#include <string>

#include "app/edit/edit_selection.h"
#include "app/edit/hierarchy_panel.h"
#include "bench/fixture.h"
#include "bench/suite.h"
#include "platform/objects/game_object.h"
#include "platform/scene_files/asset_catalog.h"
#include "platform/scene_files/built_in_kinds.h"
#include "platform/scene_files/scene_builder.h"
#include "platform/scene_files/scene_file.h"
#include "platform/scripts/kind_registry.h"

namespace {

// `roots` objects of a few children each, 5 objects a root, as a designer's large level might be.
std::string TreeText(size_t objects) {
    std::string text = "{\"objects\": [\n";
    for (size_t root = 0; root * 5 < objects; ++root) {
        const std::string n = std::to_string(root);
        text += std::string(root == 0 ? "" : ",\n") + "  {\"name\": \"piece" + n + "\", \"position\": [" +
                std::to_string(root % 13) + ", 0, 0], \"children\": [";
        for (int child = 0; child < 4; ++child) {
            text += std::string(child == 0 ? "" : ", ") + "{\"name\": \"part" + std::to_string(child) + "\"}";
        }
        text += "]}";
    }
    return text + "\n]}\n";
}

class PanelFrame {
public:
    explicit PanelFrame(size_t objects) {
        platform::RegisterBuiltInKinds(kinds_);
        const std::string text = TreeText(objects);
        engine_->AddScene("tree", [this, text](platform::Runtime& runtime) {
            platform::SceneFileResult scene = platform::ParseSceneText(text, "tree.json", kinds_, assets_);
            if (scene.Ok()) {
                platform::BuildScene(*scene.plan, runtime);
            }
        });
        engine_->LoadScene("tree");
        engine_->Frame();
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {1280.0f, 800.0f};
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        // The selection half way down, its branch opened and scrolled to, as after a click in the view.
        size_t root = 0;
        engine_->ForEachRootInPlay([&](platform::GameObject& object) {
            if (root++ == objects / 10 && object.ChildCount() > 0) {
                selection_.Select(object.Child(2));
            }
        });
        Frame();
    }
    ~PanelFrame() { ImGui::DestroyContext(context_); }
    PanelFrame(const PanelFrame&) = delete;
    PanelFrame& operator=(const PanelFrame&) = delete;

    size_t Frame() {
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0.0f, 20.0f});
        ImGui::SetNextWindowSize({260.0f, 480.0f});
        ImGui::Begin("Hierarchy", nullptr, ImGuiWindowFlags_NoSavedSettings);
        panel_.Draw(*engine_, selection_);
        ImGui::End();
        ImGui::Render();
        return panel_.Rows().size();
    }

private:
    bench::Engine engine_;
    platform::KindRegistry kinds_;
    platform::AssetCatalog assets_;
    ImGuiContext* context_ = nullptr;
    pimo::EditSelection selection_;
    pimo::HierarchyPanel panel_;
};

void PanelFrames(benchmark::State& state, size_t objects) {
    PanelFrame frame(objects);
    for (auto _ : state) {
        const size_t rows = frame.Frame();
        if (rows == 0 || rows > 60) {
            state.SkipWithError("the panel did not draw only the rows in sight");
            break;
        }
        benchmark::DoNotOptimize(rows);
    }
}

const bool added = [] {
    bench::Add({"edit: hierarchy panel, 5,000 objects", "<= 2 ms", 0.0,
                [](benchmark::State& s) { PanelFrames(s, 50); },
                [](benchmark::State& s) { PanelFrames(s, 5000); }, 2e6});
    return true;
}();

}  // namespace
