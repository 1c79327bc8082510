#pragma once
// PNG files from RGBA pixels (libpng), for screenshots.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::window {

// Writes width x height RGBA pixels, top row first, as an 8-bit RGBA PNG. The file is written
// beside the target and renamed over it, so a failed write never leaves a half file in its
// place. False with the reason on a size that does not match the pixels or a write failure.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

}  // namespace platform::window
