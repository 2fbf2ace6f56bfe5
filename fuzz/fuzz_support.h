#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/problem.h"
#include "platform/scene_files/game_file.h"
#include "platform/scripts/kind_registry.h"

// What the fuzz targets share: the game's kinds and the demo game's assets, a scratch folder in memory
// where the machine has one, and the checks that hold whatever the input.
namespace pimo::fuzz {

const platform::KindRegistry& Kinds();
// The demo game, read once: its asset list is what a fuzzed scene's references may name.
const platform::GamePlan& DemoGame();
// The project's folder, for the demo games.
std::filesystem::path SourceFolder();

// A folder of this process's own, removed when it ends; /dev/shm where there is one, so that the saves
// of stored settings cost no flush to a device.
const std::filesystem::path& ScratchFolder();
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& file);

// Stops the run with the message when `holds` is false, so the fuzzer keeps the input.
void Require(bool holds, std::string_view what);
// Every report is printable text: well-formed UTF-8 with no control characters but line ends.
void RequirePrintable(std::string_view text, std::string_view what);
void RequireProblemsPrintable(const std::vector<platform::Problem>& problems);

// Builds the plan in a runtime on the headless device that holds the demo game's assets, and plays some
// frames with a tap and a drag across the screen, with stored settings in the scratch folder.
void PlayScene(const platform::ScenePlan& plan, int frames);

// Every float of an accepted plan is finite: a number too large for a float is refused, never read as
// infinity.
void RequireFiniteFloats(const platform::ScenePlan& plan);
void RequireFiniteFloats(const platform::GamePlan& game);

}  // namespace pimo::fuzz
