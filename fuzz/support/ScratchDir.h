#pragma once
// A directory of a fuzz target's own under the system's temporary folder, created empty and removed
// when it goes, however an input ends. Named for the target, the process and a count, so targets
// fuzzed side by side, and the inputs of one run, never share one.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name) {
        static unsigned counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("fuzz_" + name + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace fuzz
