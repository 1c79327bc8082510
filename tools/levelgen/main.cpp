// levelgen: writes the level templates the game ships and the level catalogue
// (Levels/Level<id>.json and Configs/GeneralConfig.json) into the resource folder.
// The output depends on nothing but the generator's code, so running it again
// changes no byte unless the generator changed.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "gameplay/level_data/LevelGenerator.h"

int main(int argc, char** argv) {
    CLI::App app{"levelgen: writes the shipped level templates and the level catalogue"};
    std::string resourceDir = TANGLORY_RESOURCE_DIR;
    app.add_option("resource-dir", resourceDir,
                   "the resource folder to write into (default: " + resourceDir + ")");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    if (!LevelGenerator::WriteAll(resourceDir, error)) {
        std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("levelgen: wrote %d levels and Configs/GeneralConfig.json into %s\n",
                LevelGenerator::LevelCount, resourceDir.c_str());
    return 0;
}
