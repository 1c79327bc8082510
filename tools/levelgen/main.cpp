// levelgen: writes the level templates the game ships and the level catalogue
// (Levels/Level<id>.json, LevelNightmares/LevelNightmare<n>.json and Configs/GeneralConfig.json)
// into the resource folder.
// The output depends on nothing but the generator's code, so running it again
// changes no byte unless the generator changed.
//
// `levelgen rings <id>` prints the rope rings of one shipped level instead: the
// stored rings of each shape (and of each piece with its own), whether each bake
// still matches its mesh, and the ring view's spiral path; it exits with 1 when a
// bake is stale.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gameplay/level_data/LevelGenerator.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/RopeRingCheck.h"

namespace {

// Level files are small; anything far larger is not one.
constexpr std::uintmax_t kMaxLevelFileBytes = 16u << 20;

int PrintRings(const std::filesystem::path& resourceDir, int levelId) {
    const std::filesystem::path file = resourceDir / "Levels" / ("Level" + std::to_string(levelId) + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        std::fprintf(stderr, "levelgen: no level file %s\n", file.string().c_str());
        return 2;
    }
    if (std::filesystem::file_size(file, ec) > kMaxLevelFileBytes || ec) {
        std::fprintf(stderr, "levelgen: %s is not a level file (too large or unreadable)\n", file.string().c_str());
        return 2;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const std::optional<LevelTemplateData> level = LevelTemplates::Parse(text.str(), error);
    if (!level) {
        std::fprintf(stderr, "levelgen: %s: %s\n", file.string().c_str(), error.c_str());
        return 2;
    }
    const RopeRingCheck::Result result = RopeRingCheck::Describe(*level);
    std::printf("level %d (%s)\n%s", levelId, file.string().c_str(), result.text.c_str());
    return result.staleBakes == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"levelgen: writes the shipped level templates and the level catalogue"};
    std::string resourceDir = TANGLORY_RESOURCE_DIR;
    app.add_option("resource-dir", resourceDir,
                   "the resource folder to write into (default: " + resourceDir + ")");

    CLI::App* rings = app.add_subcommand("rings", "print the rope rings of one level and check its bakes");
    int levelId = 0;
    std::string ringsDir = TANGLORY_RESOURCE_DIR;
    rings->add_option("level", levelId, "the level id")->required()->check(CLI::PositiveNumber);
    rings->add_option("--resource-dir", ringsDir, "the resource folder to read (default: " + ringsDir + ")");
    CLI11_PARSE(app, argc, argv);

    if (*rings) return PrintRings(ringsDir, levelId);

    std::string error;
    if (!LevelGenerator::WriteAll(resourceDir, error)) {
        std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("levelgen: wrote %d levels, %d nightmare levels, LevelPrefabManifest.json and "
                "Configs/GeneralConfig.json into %s\n",
                LevelGenerator::LevelCount, LevelGenerator::NightmareCount, resourceDir.c_str());
    return 0;
}
