#pragma once
// A fresh folder for one benchmark's files (a data directory, a resource folder), removed with
// the object. A folder that cannot be made stops the program: a benchmark over a missing
// folder would measure failures.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/engine/Engine.h"

class BenchFolder {
  public:
    BenchFolder() : path_(NewPath()) {}
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

    // An engine's options with its data directory here ("data") and, when asked, its resource
    // folder too ("resources").
    platform::EngineOptions Options(bool ownResources) const {
        platform::EngineOptions options;
        options.dataDir = path_ / "data";
        if (ownResources) options.resourceDir = path_ / "resources";
        return options;
    }

    static std::filesystem::path NewPath() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tanglory-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("tanglory bench: cannot make a temporary folder");
            std::exit(1);
        }
        return pattern;
    }

  private:
    std::filesystem::path path_;
};
