/*
 * Holds two kinds of pixel grid in CPU memory and moves pixels from one to the other. ReadPixels
 * copies from the active render texture into a staged buffer, and Apply copies that buffer into
 * the one Texture2D::GetPixel reads. A caller therefore goes through SetActive, ReadPixels, Apply
 * and GetPixel in that order; before Apply, GetPixel still gives the earlier pixels. Each buffer
 * is row-major, with pixel (x, y) at y * width + x.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Debug.h"

namespace platform {

namespace {

Ref<RenderTexture>& Active() {
    static Ref<RenderTexture> active;
    return active;
}

// The clamps in both GetPixel methods rely on a size of at least 1: with 0 the upper bound would
// be -1, below the lower bound, which std::clamp does not allow.
int AtLeastOne(int size, const char* what) {
    if (size >= 1) return size;
    Debug::LogError(std::string(what) + ": size " + std::to_string(size) + " raised to 1");
    return 1;
}

}  // namespace

RenderTexture* RenderTexture::Create(int width, int height, int depthBits) {
    auto* texture = ScriptableObject::CreateInstance<RenderTexture>();
    texture->width_ = AtLeastOne(width, "RenderTexture");
    texture->height_ = AtLeastOne(height, "RenderTexture");
    texture->depth_ = depthBits;
    // Each factor is widened before the product, as 50000 x 50000 would overflow a 32-bit int.
    texture->pixels_.assign(static_cast<size_t>(texture->width_) * static_cast<size_t>(texture->height_),
                            Color{0, 0, 0, 0});
    texture->SetName("RenderTexture " + std::to_string(texture->width_) + "x" + std::to_string(texture->height_));
    return texture;
}

Color RenderTexture::GetPixel(int x, int y) const {
    // Coordinates outside the grid give the nearest edge pixel: with a width of 4, x = 9 reads
    // column 3.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void RenderTexture::Fill(Color colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

RenderTexture* RenderTexture::active() {
    return Active().Get();
}

void RenderTexture::SetActive(RenderTexture* texture) {
    Active() = texture;
}

Texture2D* Texture2D::Create(int width, int height, TextureFormat format, bool mipChain) {
    auto* texture = ScriptableObject::CreateInstance<Texture2D>();
    texture->width_ = AtLeastOne(width, "Texture2D");
    texture->height_ = AtLeastOne(height, "Texture2D");
    texture->format_ = format;
    texture->mipChain_ = mipChain;
    const size_t count = static_cast<size_t>(texture->width_) * static_cast<size_t>(texture->height_);
    // Both buffers start opaque black at full size, so GetPixel has pixels to read before the
    // first Apply.
    texture->staged_.assign(count, Color{0, 0, 0, 1});
    texture->applied_ = texture->staged_;
    return texture;
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    const RenderTexture* from = RenderTexture::active();
    if (!from) {
        Debug::LogError("Texture2D.ReadPixels: no render texture is active");
        return;
    }
    // The casts drop the fraction, so an x of 2.9 starts at column 2. A width or height below 1
    // copies nothing and logs nothing.
    const int x0 = static_cast<int>(source.x), y0 = static_cast<int>(source.y);
    const int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    bool clipped = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = x0 + x, sy = y0 + y, dx = destX + x, dy = destY + y;
            if (sx < 0 || sy < 0 || sx >= from->width_ || sy >= from->height_ || dx < 0 || dy < 0 ||
                dx >= width_ || dy >= height_) {
                // Skipped pixels keep their earlier staged value. Reading 4 columns from x = 2 of
                // a 4-wide source copies columns 2 and 3 and skips 4 and 5.
                clipped = true;
                continue;
            }
            Color c = from->pixels_[static_cast<size_t>(sy) * static_cast<size_t>(from->width_) +
                                    static_cast<size_t>(sx)];
            if (format_ == TextureFormat::RGB24) c.a = 1;
            staged_[static_cast<size_t>(dy) * static_cast<size_t>(width_) + static_cast<size_t>(dx)] = c;
        }
    }
    // Logged after the loops, so one call gives one message however many pixels were skipped.
    if (clipped) Debug::LogError("Texture2D.ReadPixels: the rectangle reaches outside the source or the texture");
}

void Texture2D::Apply() {
    applied_ = staged_;
    ++applyCount_;
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return applied_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

}  // namespace platform
