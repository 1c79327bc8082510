#pragma once
// Files for fuzz targets that read and write their inputs on disk.
//
// ScratchDir: a directory of a fuzz target's own under the system's temporary folder, created
// empty and removed when it goes, however an input ends. Named for the target, the process and a
// count, so targets fuzzed side by side, and the inputs of one run, never share one.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "support/FuzzCheck.h"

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

// Writes text as the file's whole content; a write that fails stops the run (the target's own
// fault, not the input's).
inline void Write(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    FUZZ_CHECK(out.good());
}

// The file's whole content, or none when it cannot be opened.
inline std::optional<std::string> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzz
