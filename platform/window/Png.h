#pragma once
// PNG files to and from RGBA pixels (libpng): screenshots out, shipped pictures in.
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

// Reads a PNG of any colour type as 8-bit RGBA, top row first. False with the reason when the
// file is missing, is not a PNG, or is larger than maxSide pixels on a side (so a broken or
// hostile file cannot ask for an unbounded buffer).
bool ReadPng(const std::filesystem::path& path, int* width, int* height, std::vector<uint8_t>* rgba,
             std::string* error, int maxSide = 4096);

}  // namespace platform::window
