#pragma once
// Pixel targets: a render texture a camera can draw into, and a plain CPU-side texture that
// reads pixels back from the active render texture (screenshots). Both are engine-owned assets
// (destroy them with Object::Destroy). The headless backend draws no scene: a camera that
// renders into a target clears it to its background colour (for the Skybox and SolidColor clear
// flags), so a read-back gives a known picture; the window backend does not draw into render
// textures yet.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ScriptableObject.h"

namespace platform {

class RenderTexture : public ScriptableObject {
  public:
    // Sizes below 1 are a caller error: logged and raised to 1, so a target always exists.
    static RenderTexture* Create(int width, int height, int depthBits = 24);

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }

    // RGBA, rows from the bottom up, as a GPU target is read.
    Color GetPixel(int x, int y) const;
    void Fill(Color colour);

    // The target ReadPixels reads from; none by default. A destroyed texture reads as none.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

    RenderTexture() = default;

  private:
    friend class Texture2D;
    int width_ = 1, height_ = 1, depth_ = 24;
    std::vector<Color> pixels_;
};

enum class TextureFormat { RGB24, RGBA32 };

class Texture2D : public ScriptableObject {
  public:
    static Texture2D* Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                             bool mipChain = false);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }

    // Copies the source rectangle of the active render texture to (destX, destY). Parts of the
    // rectangle outside the source or the texture are skipped with a logged error; nothing
    // active is logged and reads nothing.
    void ReadPixels(Rect source, int destX, int destY);
    // Makes the pixels read so far visible to GetPixel (as an upload to the GPU would).
    void Apply();
    // The applied pixel; RGB24 textures read alpha 1.
    Color GetPixel(int x, int y) const;
    int applyCount() const { return applyCount_; }

    Texture2D() = default;

  private:
    int width_ = 1, height_ = 1;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipChain_ = false;
    std::vector<Color> staged_, applied_;
    int applyCount_ = 0;
};

}  // namespace platform
