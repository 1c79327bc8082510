/*
 * Writes and reads 8-bit RGBA images through libpng's simplified API. Both directions check sizes
 * before handing a buffer to the library, and report failure as false with a one-line reason.
 * Writing goes through a side file that is renamed into place, while reading decodes into a local
 * buffer that is handed over at the end.
 */
#include "platform/window/Png.h"

#include <png.h>

#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

namespace platform::window {

namespace {

// Returns false so that callers can report and leave in one statement; a null error drops the
// message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

// Rows are expected tightly packed, 4 bytes a pixel. The file at path keeps its old content until
// the final rename.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    // PNG's own limit is 2^31 - 1 per side; the product is checked in 64 bits so a huge size
    // cannot wrap around to match a small buffer.
    if (width <= 0 || height <= 0)
        return Fail(error, "png: empty image " + std::to_string(width) + "x" + std::to_string(height));
    // Both sides are widened before multiplying. A 2x3 image needs 2 * 3 * 4 = 24 bytes, and any
    // other buffer size is refused.
    const uint64_t expected = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    if (expected != rgba.size())
        return Fail(error, "png: " + std::to_string(rgba.size()) + " bytes for a " + std::to_string(width) +
                               "x" + std::to_string(height) + " image (" + std::to_string(expected) +
                               " expected)");
    // The row stride is passed as width * 4 in a signed 32-bit value. Width 536870911 gives
    // 2147483644 and fits; one more gives 2^31 and is refused.
    if (static_cast<uint64_t>(width) * 4u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return Fail(error, "png: image too wide");

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;

    // The side file sits in the same directory, so the rename stays within one file system and a
    // failed write never leaves a partial image under the real name.
    std::filesystem::path temp = path;
    temp += ".part";
    const std::string tempName = temp.string();
    if (!png_image_write_to_file(&image, tempName.c_str(), 0, rgba.data(), width * 4, nullptr)) {
        std::string reason = image.message[0] ? image.message : "write failed";
        png_image_free(&image);
        // A separate code keeps a failed clean-up from throwing or replacing the reason reported.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return Fail(error, "png: " + path.string() + ": " + reason);
    }
    png_image_free(&image);
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return Fail(error, "png: " + path.string() + ": " + ec.message());
    }
    return true;
}

// width, height and rgba must not be null. They are assigned only after decoding succeeds, so a
// failure leaves the caller's values as they were.
bool ReadPng(const std::filesystem::path& path, int* width, int* height, std::vector<uint8_t>* rgba,
             std::string* error, int maxSide) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    const std::string name = path.string();
    if (!png_image_begin_read_from_file(&image, name.c_str())) {
        std::string reason = image.message[0] ? image.message : "read failed";
        png_image_free(&image);
        return Fail(error, "png: " + name + ": " + reason);
    }
    // Only the header has been read so far, so an oversized image is refused before its pixels are
    // allocated. With maxSide 4096 the buffer is at most 4096 * 4096 * 4 bytes, 64 MiB.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
        image.height > static_cast<png_uint_32>(maxSide)) {
        const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
        png_image_free(&image);
        return Fail(error, "png: " + name + ": " + size + " is not a size read here (1 to " +
                               std::to_string(maxSide) + " a side)");
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. libpng then converts whatever the file holds to RGBA.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A stride of 0 means rows without padding, matching the size computed above.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::string reason = image.message[0] ? image.message : "read failed";
        png_image_free(&image);
        return Fail(error, "png: " + name + ": " + reason);
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    *rgba = std::move(pixels);
    png_image_free(&image);
    return true;
}

}  // namespace platform::window
