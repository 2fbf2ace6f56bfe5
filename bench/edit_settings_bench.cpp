// The editor's settings panel over the feeding scene's richest object (a dozen components, references to
// objects and components, lists), with the scene alone against the same scene grown to 5,000 objects: a
// frame of the panel must not cost more because the scene around the selection is large. Dear ImGui runs
// without a window or a GPU here.

#include <imgui.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/edit/live_value.h"
#include "app/edit/scene_addresses.h"
#include "app/edit/scene_document.h"
#include "app/edit/scene_edits.h"
#include "app/edit/settings_panel.h"
#include "app/kinds.h"
#include "bench/fixture.h"
#include "bench/suite.h"
#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/scene_files/game_file.h"
#include "platform/scene_files/scene_builder.h"
#include "platform/scene_files/scene_file.h"
#include "platform/scripts/kind_registry.h"

namespace {

const std::filesystem::path kGame = std::filesystem::path(PIMO_SOURCE_DIR) / "games/pimo/game.json";

// The feeding scene, with generated pieces of five objects each put before its own objects until the
// scene holds `objects`: every walk of the roots then passes them all.
std::string GrownScene(size_t objects) {
    std::ifstream file(kGame.parent_path() / "scenes/Feeding.json");
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(file);
    nlohmann::ordered_json grown = nlohmann::ordered_json::array();
    size_t count = 0;
    const auto counted = [&](const auto& self, const nlohmann::ordered_json& object) -> void {
        ++count;
        for (const nlohmann::ordered_json& child :
             object.value("children", nlohmann::ordered_json::array())) {
            self(self, child);
        }
    };
    for (const nlohmann::ordered_json& object : scene["objects"]) {
        counted(counted, object);
    }
    for (size_t root = 0; count + 5 <= objects; ++root, count += 5) {
        nlohmann::ordered_json piece = {{"name", "piece" + std::to_string(root)},
                                        {"position", {root % 13, 0, 0}},
                                        {"children", nlohmann::ordered_json::array()}};
        for (int child = 0; child < 4; ++child) {
            piece["children"].push_back({{"name", "part" + std::to_string(child)}});
        }
        grown.push_back(piece);
    }
    for (const nlohmann::ordered_json& object : scene["objects"]) {
        grown.push_back(object);
    }
    scene["objects"] = grown;
    return scene.dump(2) + "\n";
}

class SettingsPanelFrame {
public:
    explicit SettingsPanelFrame(size_t objects) {
        pimo::RegisterGameKinds(kinds_);
        game_ = platform::ReadGameFile(kGame, kinds_);
        if (!game_.Ok()) {
            return;
        }
        const std::string text = GrownScene(objects);
        file_ = std::filesystem::temp_directory_path() /
                ("pimo-bench-" + std::to_string(::getpid()) + "-" + std::to_string(objects) + ".json");
        std::ofstream(file_) << text;
        std::string problem;
        document_ = pimo::SceneDocument::Open(file_, problem);
        platform::InstallGame(*game_.game, *engine_);
        engine_->AddScene("grown", [this, text](platform::Runtime& runtime) {
            platform::SceneFileResult scene =
                platform::ParseSceneText(text, "grown.json", kinds_, game_.game->catalog);
            if (scene.Ok()) {
                platform::BuildScene(*scene.plan, runtime);
            }
        });
        engine_->LoadScene("grown");
        engine_->Frame();
        selected_ = pimo::FindInScene(*engine_, "Flow");
        if (!document_ || selected_ == nullptr) {
            return;
        }
        addresses_.Map(*engine_, *document_);
        edits_.emplace(*engine_, *document_, addresses_);
        panel_.emplace(*engine_, *document_, addresses_, *edits_);
        std::vector<std::string> clips;
        std::vector<std::string> scenes;
        for (const platform::GameSoundClip& clip : game_.game->soundClips) {
            clips.push_back(clip.id);
        }
        for (const platform::GameScene& each : game_.game->scenes) {
            scenes.push_back(each.name);
        }
        panel_->SetGameNames(game_.game->sprites, std::move(clips), std::move(scenes));

        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Tall enough that no setting is clipped: the whole panel is laid out and drawn.
        io.DisplaySize = {1280.0f, 4000.0f};
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        Frame();
        OpenLists();
    }
    ~SettingsPanelFrame() {
        if (context_ != nullptr) {
            ImGui::DestroyContext(context_);
        }
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
    SettingsPanelFrame(const SettingsPanelFrame&) = delete;
    SettingsPanelFrame& operator=(const SettingsPanelFrame&) = delete;

    bool Ready() const { return context_ != nullptr; }

    // The settings drawn this frame.
    size_t Frame() {
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        Begin();
        panel_->Draw(selected_);
        ImGui::End();
        ImGui::Render();
        return panel_->Shown().size();
    }

private:
    void Begin() {
        ImGui::SetNextWindowPos({1000.0f, 20.0f});
        ImGui::SetNextWindowSize({280.0f, 3960.0f});
        ImGui::Begin("Settings", nullptr, ImGuiWindowFlags_NoSavedSettings);
    }

    // Opens every list setting's items, as a designer looking at them would: the panel keeps each list's
    // open state under the setting's own ID, whatever the count in its label.
    void OpenLists() {
        ImGui::NewFrame();
        Begin();
        for (const pimo::SettingsPanel::ShownSetting& shown : panel_->Shown()) {
            if (shown.field->kind == platform::ValueKind::List) {
                ImGui::PushID(static_cast<int>(shown.component));
                ImGui::PushID(shown.field->name.c_str());
                ImGui::GetStateStorage()->SetInt(ImGui::GetID("###"
                                                              "##value"),
                                                 1);
                ImGui::PopID();
                ImGui::PopID();
            }
        }
        ImGui::End();
        ImGui::EndFrame();
    }

    bench::Engine engine_{platform::RunMode::Editing};
    platform::KindRegistry kinds_;
    platform::GameFileResult game_;
    std::filesystem::path file_;
    std::optional<pimo::SceneDocument> document_;
    pimo::SceneAddresses addresses_;
    std::optional<pimo::SceneEdits> edits_;
    std::optional<pimo::SettingsPanel> panel_;
    platform::GameObject* selected_ = nullptr;
    ImGuiContext* context_ = nullptr;
};

void SettingsPanelFrames(benchmark::State& state, size_t objects) {
    SettingsPanelFrame frame(objects);
    if (!frame.Ready()) {
        state.SkipWithError("the feeding scene did not open");
        return;
    }
    for (auto _ : state) {
        const size_t settings = frame.Frame();
        if (settings < 20) {
            state.SkipWithError("the settings panel did not draw the object's settings");
            break;
        }
        benchmark::DoNotOptimize(settings);
    }
    // What the panel drew, so a run shows the lists were open and the two scenes drew the same.
    state.counters["vertices"] = ImGui::GetDrawData()->TotalVtxCount;
}

const bool added = [] {
    bench::Add({"edit: settings panel, 5,000 objects", "<= 2 ms", 0.0,
                [](benchmark::State& s) { SettingsPanelFrames(s, 0); },
                [](benchmark::State& s) { SettingsPanelFrames(s, 5000); }, 2e6});
    return true;
}();

}  // namespace
