/*
 * Creates a randomly numbered folder under the system temp directory, lets a test write files into
 * it byte for byte, and deletes it with its contents when the object goes out of scope.
 */
#pragma once
// A temporary folder of term tables for localization tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace platform::testing {

class TableFolder {
  public:
    TableFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("tanglory-loc-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TableFolder() {
        // With an error_code, a failed removal is reported there instead of thrown out of the
        // destructor, which would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TableFolder(const TableFolder&) = delete;
    TableFolder& operator=(const TableFolder&) = delete;

    void Write(const std::string& fileName, std::string_view content) const {
        std::ofstream out(path_ / fileName, std::ios::binary);
        out << content;
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace platform::testing
