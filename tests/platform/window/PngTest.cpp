/*
 * Checks WritePng from both sides. A small image is written, decoded again by libpng through
 * ReadBack and compared byte for byte; then a run of refused inputs must each return false with a
 * message. Both tests work in their own temporary directory.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/window/Png.h"
#include "support/TempDir.h"

using platform::window::WritePng;

namespace {

// The file read back through libpng as RGBA, top row first.
std::vector<uint8_t> ReadBack(const std::filesystem::path& path, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng's simplified API rejects an image struct whose version is unset, and expects the rest
    // zeroed before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // Row stride 0 means tightly packed rows, top first. A failed read gives an empty vector and
    // leaves width and height as the caller set them.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

TEST(Png, WrittenPixelsReadBackExactly) {
    test::TempDir dir;
    const auto path = dir.path() / "shot.png";
    // 3 x 2, every pixel different, the alpha too, so a flipped or swapped image shows.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 6; ++i)
        rgba.insert(rgba.end(), {static_cast<uint8_t>(40 * i), static_cast<uint8_t>(255 - 40 * i),
                                 static_cast<uint8_t>(i * 7), static_cast<uint8_t>(100 + i)});
    std::string error;
    ASSERT_TRUE(WritePng(path, 3, 2, rgba, &error)) << error;
    int w = 0, h = 0;
    EXPECT_EQ(ReadBack(path, w, h), rgba);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.png.part"));
}

// A refused write says why and leaves what was at the path untouched.
TEST(Png, BadInputFailsWithAReasonAndKeepsTheOldFile) {
    test::TempDir dir;
    const auto path = dir.path() / "shot.png";
    { std::ofstream(path) << "old"; }
    struct Case {
        const char* name;
        std::filesystem::path path;
        int width, height;
        size_t bytes;
    };
    // Several byte counts agree with a naive width * height * 4, so only a check of the dimensions
    // themselves can refuse them: -2 * -2 * 4 is 16, and 65536 * 65536 * 4 is 2^34, which is 0 in
    // 32 bits.
    const Case cases[] = {
        {"too few bytes", path, 2, 2, 15},
        {"too many bytes", path, 2, 2, 17},
        {"empty", path, 0, 4, 0},
        {"negative", path, -2, -2, 16},
        {"size that wraps in 32 bits", path, 65536, 65536, 0},
        {"missing folder", dir.path() / "none" / "shot.png", 1, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(WritePng(c.path, c.width, c.height, std::vector<uint8_t>(c.bytes, 9), &error));
        EXPECT_FALSE(error.empty());
    }
    std::ifstream in(path);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
}

}  // namespace
