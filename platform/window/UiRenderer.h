#pragma once
// Draws the screen-space canvases over the scene with OpenGL 3.3 core, from the same
// plain UI data the headless tests read: each Image (and RawImage) as a rectangle in
// its colour, each Text through SDL2_ttf, CanvasGroup alpha multiplied down the tree,
// Mask and RectMask2D clipping. Canvases go in the order the UI ray casts use, so what
// is drawn on top is what a tap hits first. Safe areas need nothing here: a
// SafeAreaFitter already places its rectangles inside Screen::safeArea.
//
// Not drawn yet: sprite and texture art (no image assets are loaded: an image shows its
// flat colour, and a sprite whose name says what it shows (a lock, a coin, a heart, a booster's
// tool...) gets a simple icon drawn over that colour: a glyph of the font or a few vector
// rectangles), radial fills (drawn whole), rich-text colour and size tags (the text
// shows in its own colour and size), world-space canvases (the scene renderer's part).
// Masks clip to the screen bounds of their rectangle (a rotated mask clips to its box).
//
// Over the canvases go the commands of the immediate-mode pass's last repaint (ImmediateGui):
// filled rectangles through their drawing matrix, labels at their top-left corner in their size
// and colour (a label holding <b> is drawn bold as a whole; other tags are left out).
//
// Needs a current GL 3.3 context for Init, Draw and destruction.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Canvas;
class Graphic;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace platform::window {

class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Opens the font and makes the GL program and buffers; false with the reason when
    // the font cannot be opened or GL refuses.
    bool Init(const std::filesystem::path& fontFile, std::string* error);
    // Draws every shown screen-space canvas into the current framebuffer of width x
    // height pixels (the engine's Screen size is mapped onto it).
    void Draw(int width, int height);
    // GL draw calls made by the last Draw.
    int drawCalls() const { return drawCalls_; }

    // The icons the last Draw put over sprites, while recording is on (off by default): the
    // image's object, its sprite name and where the icon went in framebuffer pixels (origin
    // bottom left).
    struct DrawnIcon {
        int32_t objectId = 0;  // GameObject::GetInstanceID of the image's object
        std::string sprite;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // The texts the last Draw put on the screen, while recording is on: the text's object, what it
    // showed, its glyph size, its rectangle, where its lines' ink went and the clip in force (the
    // whole framebuffer when none), all in framebuffer pixels (origin bottom left). A text whose
    // ink runs out of its clip is cut; one whose ink leaves its rectangle overflows it.
    struct DrawnText {
        int32_t objectId = 0;
        std::string text;
        int pixels = 0;  // the font size the text was drawn at
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;
        float clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
    };
    void SetRecording(bool on) { recording_ = on; }
    const std::vector<DrawnIcon>& drawnIcons() const { return drawnIcons_; }
    const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }
    // The icon a sprite name is drawn with; empty for a name that says nothing known.
    static std::string IconOf(const std::string& sprite);

  private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct ScreenBox {  // framebuffer pixels, lower-left origin
        float x0, y0, x1, y1;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };
    struct LineTexture {
        unsigned texture = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    struct TextLine {
        std::string text;
        int width = 0;
    };
    struct TextLayout {
        std::vector<TextLine> lines;
        int lineSkip = 0;
        uint64_t lastUsed = 0;
    };
    struct Font;

    void DrawCanvas(const Canvas& sorting);
    void DrawImage(const Image& image, const ScreenBox& rect, float alpha);
    void DrawIcon(const Image& image, const std::string& icon, const ScreenBox& rect, float alpha);
    void DrawGlyph(const std::string& glyph, const ScreenBox& rect, float share, const float (&rgba)[4]);
    void DrawText(const Text& text, const ScreenBox& rect, float scale, float alpha);
    void DrawImmediateGui();
    void Quad(const ScreenBox& box, float u0, float v0, float u1, float v1, const float (&rgba)[4],
              unsigned texture);
    void SetClip(const ScreenBox* clip);
    void Flush();
    void EvictUnused();
    Font* FontOfSize(int pixels);
    const TextLayout& Layout(Font& font, const std::string& text, int style, float wrapWidth);
    const LineTexture* LineTextureOf(Font& font, const std::string& line, int style);

    std::filesystem::path fontFile_;
    bool ttfStarted_ = false;
    bool ready_ = false;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
    int viewportLocation_ = -1;
    int width_ = 0, height_ = 0;
    float toPixelsX_ = 1.f, toPixelsY_ = 1.f;  // engine screen units to framebuffer pixels

    std::vector<Vertex> batch_;
    unsigned batchTexture_ = 0;
    bool clipOn_ = false;
    ScreenBox clip_{};
    int drawCalls_ = 0;
    uint64_t frame_ = 0;
    bool recording_ = false;
    std::vector<DrawnIcon> drawnIcons_;
    std::vector<DrawnText> drawnTexts_;

    std::map<int, std::unique_ptr<Font>> fonts_;
    std::map<std::string, TextLayout> layouts_;
    std::map<std::string, LineTexture> lineTextures_;
};

}  // namespace platform::window
