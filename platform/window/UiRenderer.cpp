/*
 * Draws the user interface over the current framebuffer with one shader and one growing batch of
 * triangles. Init opens the font and makes the GL objects; until it has succeeded, Draw only
 * resets its counters and records. Each Draw sorts the canvases, walks their trees carrying alpha
 * and clip downwards, and then lays the immediate GUI on top. Rectangles, icons and text lines all
 * end as vertices in the batch, which goes to GL when the texture or the clip changes and at the
 * end of the frame. Fonts, layouts and line textures are cached between frames, and a frame
 * counter decides when the last two are dropped.
 */
#include "platform/window/UiRenderer.h"

// Must come before glcorearb.h, which declares the GL functions as linkable prototypes only when
// this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <tuple>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/window/GlProgram.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenProjector.h"
#include "platform/ui/Text.h"

namespace platform::window {

namespace {

// Text textures and layouts not drawn for this many frames are dropped, so a screen of
// changing numbers (timers, counters) does not grow the cache without bound.
constexpr uint64_t kEvictAfterFrames = 120;
// Callers cap the font size here, so text that would need 700 pixels is drawn with the 512 pixel
// font and comes out smaller than asked. It also bounds the number of entries in the font cache.
constexpr int kMaxFontPixels = 512;

// Positions arrive in framebuffer pixels with the origin at the bottom left. In a viewport 800
// wide, x = 0 maps to -1, 400 to 0 and 800 to 1.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 viewport;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = vec4(position / viewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Text textures are white with the glyph coverage in alpha, so one shader tints both
// flat rectangles (a white texel) and text.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D tex;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(tex, vUv);
}
)";


// Alphas pass through this after the colour's alpha is multiplied by the group's, since the
// product can leave the 0 to 1 range when either factor does.
float Clamp01(float v) {
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// An alignment without a case leaves h and v untouched, so the caller has to set defaults first;
// DrawText starts from left and top.
void Split(TextAlignment a, HAlign& h, VAlign& v) {
    switch (a) {
        case TextAlignment::TopLeft: case TextAlignment::TopJustified: h = HAlign::Left; v = VAlign::Top; break;
        case TextAlignment::Top: h = HAlign::Center; v = VAlign::Top; break;
        case TextAlignment::TopRight: h = HAlign::Right; v = VAlign::Top; break;
        case TextAlignment::Left: case TextAlignment::Justified: h = HAlign::Left; v = VAlign::Middle; break;
        case TextAlignment::Center: h = HAlign::Center; v = VAlign::Middle; break;
        case TextAlignment::Right: h = HAlign::Right; v = VAlign::Middle; break;
        case TextAlignment::BottomLeft: case TextAlignment::BottomJustified: h = HAlign::Left; v = VAlign::Bottom; break;
        case TextAlignment::Bottom: h = HAlign::Center; v = VAlign::Bottom; break;
        case TextAlignment::BottomRight: h = HAlign::Right; v = VAlign::Bottom; break;
    }
}

// Byte length of the UTF-8 sequence starting with this byte (1 for stray bytes).
size_t Utf8Length(unsigned char c) {
    // Tested from the largest lead byte down, because each range is only bounded from below.
    // Continuation bytes (0x80 to 0xBF) fall through to 1, so a loop stepping by this length
    // always moves on.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// The draw order of sorting canvases: the reverse of the UI ray casts' "topmost first".
// Overlay canvases come after (over) camera canvases, then by sorting order and creation.
struct CanvasKey {
    // Compared left to right. For camera canvases the two overlay fields hold the same minimum, so
    // layer, order and creation decide; for overlay canvases order and creation decide before the
    // layer is ever looked at.
    int mode, overlayOrder;
    int64_t overlayCreation;
    int layer, order;
    int64_t creation;
    // The tuple holds references to this key's fields, so the key must outlive the comparison.
    // Temporaries in a single expression do.
    auto Tie() const { return std::tie(mode, overlayOrder, overlayCreation, layer, order, creation); }
};

// The mode comes from the root canvas, as a nested canvas that overrides sorting is still shown
// the way its root is. The order and creation are the canvas's own.
CanvasKey KeyOf(const Canvas& c) {
    bool overlay = c.rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay;
    auto creation = static_cast<int64_t>(c.creationOrder());
    return CanvasKey{overlay ? 1 : 0, overlay ? c.sortingOrder() : INT_MIN, overlay ? creation : INT64_MIN,
                     c.sortingLayerID(), c.sortingOrder(), creation};
}

// Icons by what a sprite's name says, first match wins: the words are looked for in the name
// (lower case), so "booster_lock" and "icon_lock_new" are both a padlock. A glyph icon is a
// character of the packaged font (DejaVu Sans has these symbols); "#lock" and "#coin" are drawn
// from rectangles and glyphs together below.
struct IconRule {
    // Must be lower case, because IconOf lowers the sprite's name and not the word. It matches
    // anywhere in the name, so "start_button" gets the star.
    const char* word;
    const char* icon;
};
// The order matters where one word contains another: "noad" and "remove_ads" stand before "ads",
// or a "remove_ads" sprite would match "ads" and show the play triangle. Likewise "lock" stands
// before "key", so "lock_key" is a padlock.
constexpr IconRule kIconRules[] = {
    {"lock", "#lock"},          {"coin", "#coin"},         {"heart", "\u2665"},     {"setting", "\u2699"},
    {"hammer", "\u2692"},       {"broom", "#broom"},       {"scissor", "\u2702"},   {"knit", "\u2711"},
    {"paint", "#brush"},        {"brush", "#brush"},       {"plus", "+"},            {"add", "+"},
    {"ruvi", "\u2741"},         {"star", "\u2605"},        {"noad", "\u2298"},       {"remove_ads", "\u2298"},
    {"ads", "\u25B6"},          {"video", "\u25B6"},       {"pause", "\u275A\u275A"}, {"close", "\u2715"},
    {"key", "\u26B7"},          {"hand", "\u261D"},         {"gift", "\u2726"},        {"chest", "\u2726"},
};

}  // namespace

// Owns one opened size of the font file and closes it on destruction, which has to happen while
// the font library is still running.
struct UiRenderer::Font {
    TTF_Font* font = nullptr;
    int pixels = 0;
    ~Font() {
        if (font) TTF_CloseFont(font);
    }
};

UiRenderer::UiRenderer() = default;

// The glDelete calls need the GL context to be current on this thread. The zero checks let this
// run after an Init that stopped half way.
UiRenderer::~UiRenderer() {
    for (auto& [key, line] : lineTextures_) glDeleteTextures(1, &line.texture);
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    // The fonts must be closed before TTF_Quit. Left to the member's own destruction they would be
    // closed after this body, when the library is already shut down.
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

// Returns true at once when already set up. On failure ready_ stays false, so Draw keeps doing
// nothing, and the reason is written only if the caller passed a string for it.
bool UiRenderer::Init(const std::filesystem::path& fontFile, std::string* error) {
    if (ready_) return true;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("ui renderer: the font library does not start: ") + TTF_GetError();
            return false;
        }
        // Remembered apart from ready_, so that calling Init again after a later step failed does
        // not start the library twice against the single TTF_Quit in the destructor.
        ttfStarted_ = true;
    }
    fontFile_ = fontFile;
    // Open it once now, so a missing or broken font is one clear error at start-up.
    TTF_Font* probe = TTF_OpenFont(fontFile.string().c_str(), 16);
    if (!probe) {
        if (error) *error = "ui renderer: cannot open the font " + fontFile.string() + ": " + TTF_GetError();
        return false;
    }
    TTF_CloseFont(probe);

    program_ = LinkProgram(kVertexShader, kFragmentShader, "ui renderer", error);
    if (!program_) return false;
    viewportLocation_ = glGetUniformLocation(program_, "viewport");
    // glUniform1i writes to the program in use, so the program is bound first. Sampler value 0
    // matches the texture unit that Draw makes active.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "tex"), 0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer has to be bound before the attribute pointers are set, because each pointer call
    // stores the currently bound array buffer in the vertex array. The layout is interleaved: two
    // floats of position, two of texture coordinates, then four of colour.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    // One opaque white texel: multiplied by the vertex colour it gives the plain colour, so flat
    // rectangles need no second shader and neighbouring ones share a batch.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps. With a single level the texture would count as
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // GL keeps an error recorded until it is read, so one check here covers the setup calls above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "ui renderer: GL error " + std::to_string(e) + " while setting up";
        return false;
    }
    ready_ = true;
    return true;
}

void UiRenderer::Draw(int width, int height) {
    // The counters and records are reset before the early return, so a frame that draws nothing
    // reports zero calls and empty lists instead of the previous frame's.
    drawCalls_ = 0;
    ++frame_;
    drawnIcons_.clear();
    drawnTexts_.clear();
    if (!ready_ || width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    // The UI is laid out on the engine's screen; the framebuffer may differ (high DPI).
    toPixelsX_ = Screen::width() > 0 ? float(width) / float(Screen::width()) : 1.f;
    // Example: an engine screen 600 high on a framebuffer 1200 high gives 2. A screen without a
    // size falls back to 1 rather than dividing by zero.
    toPixelsY_ = Screen::height() > 0 ? float(height) / float(Screen::height()) : 1.f;

    // Each sorting canvas (a root, or a nested canvas that overrides sorting) draws its
    // own tree; nested canvases that do not override are drawn inside their parent's.
    std::vector<const Canvas*> sorting;
    // World-space canvases are left out, and so are canvases whose sorting canvas is another one:
    // the tree walk of that other canvas reaches them.
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled() || c->sortingCanvas() != c) continue;
        if (c->rootCanvas()->renderMode() == RenderMode::WorldSpace) continue;
        sorting.push_back(c);
    }
    std::stable_sort(sorting.begin(), sorting.end(),
                     [](const Canvas* a, const Canvas* b) { return KeyOf(*a).Tie() < KeyOf(*b).Tie(); });

    // Only these two states are put back at the end. Blending stays on, the scissor test stays
    // off, and the viewport and program stay as set here, so whatever draws next has to set its
    // own.
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is blended by alpha, while the alpha channel adds up as coverage: 0.5 drawn over 0.5
    // leaves 0.5 + 0.5 * 0.5 = 0.75. Using the colour factors for alpha too would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    glUseProgram(program_);
    glUniform2f(viewportLocation_, float(width), float(height));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glActiveTexture(GL_TEXTURE0);
    // Both are reset directly, because SetClip(nullptr) returns early when clipOn_ is already
    // false and would miss a scissor test that other GL code left on.
    clipOn_ = false;
    glDisable(GL_SCISSOR_TEST);

    for (const Canvas* c : sorting) DrawCanvas(*c);
    // The clip of the last canvas graphic must not cut the immediate GUI, which covers the whole
    // screen and sets no clip of its own.
    SetClip(nullptr);
    DrawImmediateGui();
    // The batch may still hold quads. They have to be submitted while the vertex array and buffer
    // are bound.
    Flush();

    SetClip(nullptr);
    glBindVertexArray(0);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    // Runs after the last Flush, since a waiting batch could name a texture that is deleted here.
    // It also means that layouts and line textures handed out during the frame stay valid until
    // this point.
    EvictUnused();
}

// Walks the tree parent first, then children in order, so later objects cover earlier ones. At
// each object it first reads the components that affect fading, clipping and hiding, then draws
// the graphics, then descends.
void UiRenderer::DrawCanvas(const Canvas& sorting) {
    const ScreenProjector* camera = sorting.eventCamera();
    // Gives the upright box around the four projected corners, in framebuffer pixels. A 100 x 20
    // rectangle turned by 90 degrees becomes a 20 x 100 box. The bounds start inverted so that the
    // first corner sets all four.
    auto toBox = [&](const Vector3 (&corners)[4]) {
        ScreenBox b{1e30f, 1e30f, -1e30f, -1e30f};
        for (const Vector3& c : corners) {
            Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, c);
            b.x0 = std::min(b.x0, s.x * toPixelsX_);
            b.y0 = std::min(b.y0, s.y * toPixelsY_);
            b.x1 = std::max(b.x1, s.x * toPixelsX_);
            b.y1 = std::max(b.y1, s.y * toPixelsY_);
        }
        return b;
    };
    // Boxes that do not meet give an inverted result: 0..10 with 20..30 gives x0 = 20 and x1 = 10.
    // SetClip turns that into a scissor of zero width, so nothing shows.
    auto intersect = [](const ScreenBox& a, const ScreenBox& b) {
        return ScreenBox{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    };

    // Alpha and clipping gathered on the way down, so nothing walks up again per graphic.
    auto visit = [&](auto& self, const Transform& t, float parentAlpha, const ScreenBox* clip) -> void {
        // The lambda receives itself as self because it cannot name itself; that is how it
        // recurses into the children.
        const GameObject& go = t.gameObject();
        // The object's own flag is enough, as an inactive parent ends the walk before its children
        // are reached.
        if (!go.IsAlive() || !go.activeSelf()) return;
        float groupAlpha = 1.f;
        bool ignoreParents = false;
        const Mask* mask = nullptr;
        const RectMask2D* rectMask = nullptr;
        // A separate pass before any drawing, because a mask, group or nested canvas may stand
        // after the graphic in the component list and still has to affect it.
        for (auto& c : go.components()) {
            if (!c->IsAlive()) continue;
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
                groupAlpha *= group->alpha();
                ignoreParents = ignoreParents || group->ignoreParentGroups();
            } else if (auto* nested = dynamic_cast<const Canvas*>(c.get())) {
                // A disabled nested canvas hides its tree; an overriding one is drawn on its own.
                if (&t != &sorting.transform() && (!nested->enabled() || nested->overrideSorting())) return;
            } else if (auto* m = dynamic_cast<const Mask*>(c.get())) {
                if (m->MaskEnabled()) mask = m;
            } else if (auto* r = dynamic_cast<const RectMask2D*>(c.get())) {
                if (r->isActiveAndEnabled()) rectMask = r;
            }
        }
        // Example: a parent at 0.5 and a group at 0.5 give 0.25; if the group ignores its parents
        // the result is 0.5.
        float alpha = (ignoreParents ? 1.f : parentAlpha) * groupAlpha;
        if (alpha <= 0.f) return;  // nothing below can show
        auto* rt = dynamic_cast<const RectTransform*>(&t);

        for (auto& c : go.components()) {
            if (!c->IsAlive()) continue;
            auto* graphic = dynamic_cast<const Graphic*>(c.get());
            if (!graphic || !graphic->enabled() || !rt) continue;
            // A mask that hides its own graphic still clips the children, as the clip is built
            // further down regardless.
            if (mask && !mask->showMaskGraphic()) continue;
            // This is the clip inherited from above. The object's own mask applies to its children
            // only, so a mask's graphic is not cut by itself.
            SetClip(graphic->maskable() ? clip : nullptr);
            Vector3 corners[4];
            rt->GetWorldCorners(corners);
            ScreenBox box = toBox(corners);
            if (auto* image = dynamic_cast<const Image*>(graphic)) {
                // preserveAspect draws inside the rectangle: map drawnRect's fractions onto the box.
                Rect whole = rt->rect(), drawn = image->drawnRect();
                // Example: with whole from -50 to 50, drawn from -25 to 25 and a box from 0 to
                // 200, the image lands on 50 to 150. The check keeps the fractions from dividing
                // by zero.
                if (whole.width > 0 && whole.height > 0) {
                    ScreenBox b = box;
                    float w = box.x1 - box.x0, h = box.y1 - box.y0;
                    b.x0 = box.x0 + w * (drawn.x - whole.x) / whole.width;
                    b.x1 = box.x0 + w * (drawn.xMax() - whole.x) / whole.width;
                    b.y0 = box.y0 + h * (drawn.y - whole.y) / whole.height;
                    b.y1 = box.y0 + h * (drawn.yMax() - whole.y) / whole.height;
                    box = b;
                }
                DrawImage(*image, box, alpha);
            } else if (auto* text = dynamic_cast<const Text*>(graphic)) {
                Rect local = rt->rect();
                // Framebuffer pixels per local unit, taken from the height, or from the width when
                // there is no height. A rectangle 30 units high drawn 90 pixels high gives 3, so a
                // size of 20 becomes 60 pixels.
                float scale = local.height > 0 ? (box.y1 - box.y0) / local.height
                                               : (local.width > 0 ? (box.x1 - box.x0) / local.width : 1.f);
                if (text->overflowMode() == TextOverflowMode::Masking ||
                    text->overflowMode() == TextOverflowMode::Truncate) {
                    // The text's own rectangle can only narrow the inherited clip, and replaces it
                    // when the text is not maskable. SetClip copies the box, so a local variable
                    // is enough, and the next graphic sets its own clip again.
                    ScreenBox own = clip && graphic->maskable() ? intersect(*clip, box) : box;
                    SetClip(&own);
                    DrawText(*text, box, scale, alpha);
                } else {
                    DrawText(*text, box, scale, alpha);
                }
            } else {
                // Any other graphic (a RawImage): its rectangle in its colour, as it has no art here.
                Color col = graphic->color();
                const float rgba[4] = {col.r, col.g, col.b, Clamp01(col.a * alpha)};
                Quad(box, 0, 0, 1, 1, rgba, white_);
            }
        }

        // Lives in this call's frame while nextClip may point at it. That is sound because the
        // children are visited before the call returns.
        ScreenBox childClip{};
        const ScreenBox* nextClip = clip;
        if (rt && (mask || rectMask)) {
            Vector3 corners[4];
            // When an object has both kinds of mask, the rectangle mask decides. Its rect is taken
            // through the object's matrix corner by corner, so moves, turns and scales are
            // included before the projection.
            if (rectMask) {
                Rect r = rectMask->canvasRect();
                Matrix4x4 m = t.localToWorldMatrix();
                Vector2 pts[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
                for (int k = 0; k < 4; ++k) corners[k] = Vector3(m * Vector4(pts[k], 0.f, 1.f));
            } else {
                rt->GetWorldCorners(corners);
            }
            childClip = toBox(corners);
            // Nested masks add up: a child's clip can shrink on the way down but never grow past
            // what is already cut.
            if (clip) childClip = intersect(childClip, *clip);
            nextClip = &childClip;
        }
        for (const Transform* child : t.children()) self(self, *child, alpha, nextClip);
    };

    const Transform& root = sorting.transform();
    // Groups above the sorting canvas still fade it.
    float above = root.parent() ? CanvasGroup::EffectiveAlpha(*root.parent()) : 1.f;
    visit(visit, root, above, nullptr);
}

// Cuts the box for a linear fill, draws the face in the image's colour, then adds an icon picked
// by the sprite's name. An image that has faded out completely draws neither.
void UiRenderer::DrawImage(const Image& image, const ScreenBox& rect, float alpha) {
    ScreenBox box = rect;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Linear fills cut the rectangle; radial fills are drawn whole until there is art to cut.
    if (image.type() == Image::Type::Filled) {
        // Example: a horizontal fill of 0.25 on a box from 0 to 200 keeps 0 to 50, or 150 to 200
        // with origin 1. The texture coordinates are cut by the same share. The comma joins both
        // assignments under the one if.
        float f = image.fillAmount();
        if (image.fillMethod() == Image::FillMethod::Horizontal) {
            float w = (rect.x1 - rect.x0) * f;
            if (image.fillOrigin() == 1) box.x0 = rect.x1 - w, u0 = 1 - f;
            else box.x1 = rect.x0 + w, u1 = f;
        } else if (image.fillMethod() == Image::FillMethod::Vertical) {
            float h = (rect.y1 - rect.y0) * f;
            if (image.fillOrigin() == 1) box.y0 = rect.y1 - h, v0 = 1 - f;
            else box.y1 = rect.y0 + h, v1 = f;
        }
    }
    Color c = image.color();
    const float rgba[4] = {c.r, c.g, c.b, Clamp01(c.a * alpha)};
    if (rgba[3] <= 0.f) return;
    const std::string icon = image.hasSprite() ? IconOf(image.overrideSprite()) : std::string();
    // A coin is round: its art has no square around it.
    if (icon != "#coin") Quad(box, u0, v0, u1, v1, rgba, white_);
    // The icon gets the uncut rectangle, so it keeps its size and place while the fill behind it
    // changes.
    if (!icon.empty()) DrawIcon(image, icon, rect, alpha);
}

// Works on a lower-case copy, so "Icon_Lock_New" finds "lock" and yields "#lock". With no match
// the result is empty and the image stays a plain rectangle.
std::string UiRenderer::IconOf(const std::string& sprite) {
    std::string name = sprite;
    // tolower is undefined for negative values other than EOF, and char may be signed, hence the
    // cast for the bytes of non-ASCII names.
    for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    for (const IconRule& rule : kIconRules)
        if (name.find(rule.word) != std::string::npos) return rule.icon;
    return {};
}

void UiRenderer::DrawIcon(const Image& image, const std::string& icon, const ScreenBox& rect, float alpha) {
    // A square in the middle of the image, so a wide bar still shows a round coin.
    const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0, side = std::min(w, h) * 0.8f;
    // Example for the size above: a 200 x 50 bar gives a side of 40, centred at 80..120 by 5..45.
    // Under two pixels nothing is drawn or recorded.
    if (side < 2.f) return;
    const float cx = (rect.x0 + rect.x1) / 2, cy = (rect.y0 + rect.y1) / 2;
    const ScreenBox sq{cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2};
    // Fractions run upwards from the bottom, as the framebuffer does: the padlock's body at 0.05
    // to 0.55 lies below its shackle. Later quads cover earlier ones, so details such as the
    // keyhole come last.
    auto at = [&](float x0, float y0, float x1, float y1) {  // fractions of the square
        return ScreenBox{sq.x0 + x0 * side, sq.y0 + y0 * side, sq.x0 + x1 * side, sq.y0 + y1 * side};
    };
    // Dark ink on a light face, light ink on a dark one.
    const Color face = image.color();
    // Weighted brightness from 0 to 1. A yellow face (1, 1, 0) gives 0.89 and gets dark ink; a
    // blue one (0, 0, 1) gives 0.11 and gets white.
    const float light = 0.3f * face.r + 0.59f * face.g + 0.11f * face.b;
    const float a = Clamp01(face.a * alpha);
    const float ink[4] = {light > 0.6f ? 0.16f : 1.f, light > 0.6f ? 0.2f : 1.f, light > 0.6f ? 0.3f : 1.f, a};
    if (icon == "#lock") {
        const float metal[4] = {0.95f, 0.75f, 0.2f, a}, hole[4] = {0.35f, 0.25f, 0.1f, a};
        Quad(at(0.15f, 0.05f, 0.85f, 0.55f), 0, 0, 1, 1, metal, white_);   // body
        Quad(at(0.25f, 0.55f, 0.37f, 0.85f), 0, 0, 1, 1, metal, white_);   // shackle
        Quad(at(0.63f, 0.55f, 0.75f, 0.85f), 0, 0, 1, 1, metal, white_);
        Quad(at(0.25f, 0.85f, 0.75f, 0.95f), 0, 0, 1, 1, metal, white_);
        Quad(at(0.45f, 0.18f, 0.55f, 0.38f), 0, 0, 1, 1, hole, white_);    // keyhole
    } else if (icon == "#coin") {
        // Three glyphs stacked on one centre: a larger dark disc, a smaller gold one that leaves a
        // rim showing, and the sign on top. Their order must stay.
        const float gold[4] = {0.98f, 0.78f, 0.15f, a}, rim[4] = {0.75f, 0.5f, 0.05f, a};
        DrawGlyph("\u25CF", sq, 1.15f, rim);
        DrawGlyph("\u25CF", sq, 0.95f, gold);
        DrawGlyph("$", sq, 0.55f, rim);
    } else if (icon == "#broom") {
        const float wood[4] = {0.6f, 0.4f, 0.2f, a}, straw[4] = {0.95f, 0.8f, 0.35f, a};
        Quad(at(0.45f, 0.4f, 0.55f, 1.f), 0, 0, 1, 1, wood, white_);      // handle
        Quad(at(0.2f, 0.f, 0.8f, 0.42f), 0, 0, 1, 1, straw, white_);      // head
        for (float x : {0.3f, 0.45f, 0.6f}) Quad(at(x, 0.f, x + 0.04f, 0.3f), 0, 0, 1, 1, wood, white_);
    } else if (icon == "#brush") {
        const float wood[4] = {0.6f, 0.4f, 0.2f, a}, band[4] = {0.7f, 0.7f, 0.75f, a},
                    paint[4] = {0.9f, 0.25f, 0.45f, a};
        Quad(at(0.42f, 0.5f, 0.58f, 1.f), 0, 0, 1, 1, wood, white_);
        Quad(at(0.32f, 0.38f, 0.68f, 0.5f), 0, 0, 1, 1, band, white_);
        Quad(at(0.32f, 0.f, 0.68f, 0.38f), 0, 0, 1, 1, paint, white_);
    } else {
        // Of the plain glyphs only the heart brings its own colour; the others take the ink chosen
        // against the face.
        const bool red = icon == "\u2665";
        const float heart[4] = {0.9f, 0.2f, 0.25f, a};
        DrawGlyph(icon, sq, 1.f, red ? heart : ink);
    }
    // Records the icon's square, not the exact extent of what was inked inside it.
    if (recording_) {
        drawnIcons_.push_back(DrawnIcon{image.gameObject().GetInstanceID(), image.overrideSprite(), sq.x0, sq.y0,
                                        sq.x1, sq.y1});
    }
}

// A glyph (or a short string) centred in the square at this share of its side.
void UiRenderer::DrawGlyph(const std::string& glyph, const ScreenBox& sq, float share, const float (&rgba)[4]) {
    const float side = sq.x1 - sq.x0;
    // The share sets the font size, not the width: a side of 40 at 0.55 asks for a 22 pixel font.
    // The clamp keeps a tiny share from rounding to size 0.
    Font* font = FontOfSize(std::clamp(int(std::lround(side * share)), 1, kMaxFontPixels));
    if (!font) return;
    const LineTexture* tex = LineTextureOf(*font, glyph, TTF_STYLE_NORMAL);
    if (!tex) return;
    // Whole pixels, so each texel falls on one pixel; at a fractional position the linear filter
    // would blur the glyph.
    const float cx = std::round((sq.x0 + sq.x1 - float(tex->width)) / 2);
    const float cy = std::round((sq.y0 + sq.y1 - float(tex->height)) / 2);
    Quad(ScreenBox{cx, cy, cx + float(tex->width), cy + float(tex->height)}, 0, 1, 1, 0, rgba, tex->texture);
}

// Expects rect in framebuffer pixels and scale in pixels per local unit. The clip must be set
// before the call, because quads join the batch under the clip in force and the record copies it.
void UiRenderer::DrawText(const Text& text, const ScreenBox& rect, float scale, float alpha) {
    Color c = text.color();
    const float rgba[4] = {c.r, c.g, c.b, Clamp01(c.a * alpha)};
    if (rgba[3] <= 0.f) return;
    std::string shown = text.parsedText();
    if (shown.empty()) return;
    uint32_t style = text.fontStyle();
    if (style & (uint32_t(FontStyle::UpperCase) | uint32_t(FontStyle::LowerCase))) {
        bool upper = style & uint32_t(FontStyle::UpperCase);
        // Only ASCII bytes change case, so the bytes of longer UTF-8 sequences stay intact. If
        // both style bits are set, upper case wins.
        for (char& ch : shown)
            if (static_cast<unsigned char>(ch) < 0x80) ch = char(upper ? std::toupper(ch) : std::tolower(ch));
    }
    int ttfStyle = TTF_STYLE_NORMAL;
    if (style & uint32_t(FontStyle::Bold)) ttfStyle |= TTF_STYLE_BOLD;
    if (style & uint32_t(FontStyle::Italic)) ttfStyle |= TTF_STYLE_ITALIC;
    if (style & uint32_t(FontStyle::Underline)) ttfStyle |= TTF_STYLE_UNDERLINE;

    int pixels = int(std::lround(text.fontSizeUsed() * scale));
    if (pixels < 1) return;
    Font* font = FontOfSize(std::min(pixels, kMaxFontPixels));
    if (!font) return;

    Vector4 m = text.margin();  // left, top, right, bottom
    // With y growing upwards, the bottom margin raises y0 and the top margin lowers y1. Margins
    // are in local units, hence the scale.
    ScreenBox area{rect.x0 + m.x * scale, rect.y0 + m.w * scale, rect.x1 - m.z * scale, rect.y1 - m.y * scale};
    // Zero tells Layout not to wrap. Margins that use up the whole width also end here, and the
    // text then stays on its own lines.
    float wrapWidth = text.enableWordWrapping() ? std::max(0.f, area.x1 - area.x0) : 0.f;
    const TextLayout& layout = Layout(*font, shown, ttfStyle, wrapWidth);
    // The spacing is a percentage of the font's line step: a step of 20 with a spacing of 50 gives
    // 30, and with -25 gives 15.
    int lineSkip = int(std::lround(layout.lineSkip * (1.f + text.lineSpacing() / 100.f)));
    float total = float(lineSkip) * float(layout.lines.size());

    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    Split(text.alignment(), h, v);
    // The upper edge of the first line. For middle alignment, an area from 0 to 100 with two lines
    // of 30 starts at 50 + 30 = 80, and the second line at 50; text taller than its area spills
    // equally over both edges.
    float top = v == VAlign::Top ? area.y1
              : v == VAlign::Bottom ? area.y0 + total
                                    : (area.y0 + area.y1) / 2 + total / 2;
    DrawnText* drawn = nullptr;
    if (recording_) {
        DrawnText record;
        record.objectId = text.gameObject().GetInstanceID();
        record.text = shown;
        record.pixels = font->pixels;
        record.x0 = rect.x0, record.y0 = rect.y0, record.x1 = rect.x1, record.y1 = rect.y1;
        // Inverted on purpose: the first drawn line sets the bounds, and bounds still inverted
        // after the loop show that no line was drawn.
        record.inkX0 = record.inkY0 = 1e30f;
        record.inkX1 = record.inkY1 = -1e30f;
        const ScreenBox clip = clipOn_ ? clip_ : ScreenBox{0, 0, float(width_), float(height_)};
        record.clipX0 = clip.x0, record.clipY0 = clip.y0, record.clipX1 = clip.x1, record.clipY1 = clip.y1;
        drawnTexts_.push_back(std::move(record));
        // The pointer stays valid because nothing else is added to drawnTexts_ until the loop
        // below has finished.
        drawn = &drawnTexts_.back();
    }
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        // The position comes from the line's index, so an empty line skipped below still takes up
        // its height.
        float y1 = std::round(top - float(lineSkip) * float(i));
        if (line.text.empty()) continue;
        const LineTexture* tex = LineTextureOf(*font, line.text, ttfStyle);
        if (!tex) continue;
        float x0 = h == HAlign::Left ? area.x0
                 : h == HAlign::Right ? area.x1 - float(tex->width)
                                      : (area.x0 + area.x1 - float(tex->width)) / 2;
        x0 = std::round(x0);
        // Surfaces are top row first: v = 0 is the top of the quad.
        Quad(ScreenBox{x0, y1 - float(tex->height), x0 + float(tex->width), y1}, 0, 1, 1, 0, rgba, tex->texture);
        if (drawn) {
            drawn->inkX0 = std::min(drawn->inkX0, x0);
            drawn->inkX1 = std::max(drawn->inkX1, x0 + float(tex->width));
            drawn->inkY0 = std::min(drawn->inkY0, y1 - float(tex->height));
            drawn->inkY1 = std::max(drawn->inkY1, y1);
        }
    }
    // Nothing reached the screen (every line empty): not a shown text.
    if (drawn && drawn->inkX1 < drawn->inkX0) drawnTexts_.pop_back();
}

// Replays the commands of the last repaint in their order. Filled rectangles are transformed
// corner by corner and go straight into the batch; labels share the layout and texture caches with
// canvas text.
void UiRenderer::DrawImmediateGui() {
    const float screenHeight = float(Screen::height());
    // GUI pixels (top-left origin) to framebuffer pixels (bottom-left origin).
    auto toFramebuffer = [&](Vector2 gui) { return Vector2(gui.x * toPixelsX_, (screenHeight - gui.y) * toPixelsY_); };
    for (const GuiCommand& command : ImmediateGui::lastRepaint()) {
        const float rgba[4] = {command.color.r, command.color.g, command.color.b, Clamp01(command.color.a)};
        if (rgba[3] <= 0.f) continue;
        const Rect& r = command.rect;
        if (command.kind == GuiCommand::Kind::FillRect) {
            // Written as "not greater than zero" so that a NaN size is skipped as well.
            if (!(r.width > 0) || !(r.height > 0)) continue;
            // Quad only takes upright boxes, so this branch fills the batch itself and must repeat
            // Quad's texture switch: first flush what is queued under the old texture, then change
            // it.
            if (batchTexture_ != white_) {
                Flush();
                batchTexture_ = white_;
            }
            // Four corners through the matrix: a turned bar stays a bar.
            const Vector2 p[4] = {toFramebuffer(command.matrix.Apply({r.x, r.y})),
                                  toFramebuffer(command.matrix.Apply({r.xMax(), r.y})),
                                  toFramebuffer(command.matrix.Apply({r.xMax(), r.yMax()})),
                                  toFramebuffer(command.matrix.Apply({r.x, r.yMax()}))};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            // Two triangles, 0-1-2 and 0-2-3, sampling the middle of the white texel. Flipping y
            // reverses their winding, which does no harm because Draw has turned culling off.
            for (int k : order) batch_.push_back({p[k].x, p[k].y, 0.5f, 0.5f, rgba[0], rgba[1], rgba[2], rgba[3]});
            continue;
        }
        const std::string shown = Text::ParsedTextOf(command.text, command.richText);
        if (shown.empty()) continue;
        // The size follows the framebuffer scale only; a scale in the command's matrix does not
        // reach the font.
        const int pixels = int(std::lround(float(command.fontSize) * toPixelsY_));
        if (pixels < 1) continue;
        Font* font = FontOfSize(std::min(pixels, kMaxFontPixels));
        if (!font) continue;
        // The tags are gone from the parsed text, so the raw text is searched. One bold tag
        // anywhere makes the whole label bold.
        const int style =
            command.richText && command.text.find("<b>") != std::string::npos ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
        const float wrapWidth = command.wordWrap ? std::max(0.f, r.width * toPixelsX_) : 0.f;
        const TextLayout& layout = Layout(*font, shown, style, wrapWidth);
        // Labels are placed, not turned: the matrix moves their top-left corner.
        const Vector2 topLeft = toFramebuffer(command.matrix.Apply({r.x, r.y}));
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            const TextLine& line = layout.lines[i];
            if (line.text.empty()) continue;
            const LineTexture* tex = LineTextureOf(*font, line.text, style);
            if (!tex) continue;
            const float x0 = std::round(topLeft.x);
            const float y1 = std::round(topLeft.y - float(layout.lineSkip) * float(i));
            Quad(ScreenBox{x0, y1 - float(tex->height), x0 + float(tex->width), y1}, 0, 1, 1, 0, rgba, tex->texture);
        }
    }
}

// Opens each pixel size once and keeps it until the renderer is destroyed. Callers keep the size
// within 1 to kMaxFontPixels and must accept null. A failed open is not stored, so the next call
// tries again.
UiRenderer::Font* UiRenderer::FontOfSize(int pixels) {
    auto it = fonts_.find(pixels);
    if (it != fonts_.end()) return it->second.get();
    auto font = std::make_unique<Font>();
    font->pixels = pixels;
    font->font = TTF_OpenFont(fontFile_.string().c_str(), pixels);
    if (!font->font) {
        Debug::LogError("ui renderer: cannot open the font at size " + std::to_string(pixels) + ": " + TTF_GetError());
        return nullptr;
    }
    return fonts_.emplace(pixels, std::move(font)).first->second.get();
}

// Splits text into lines, at line breaks and, when wrapWidth is above zero, between words. The
// returned reference points into the cache and holds until EvictUnused drops the entry.
const UiRenderer::TextLayout& UiRenderer::Layout(Font& font, const std::string& text, int style, float wrapWidth) {
    // The text comes last, so slashes inside it cannot be mistaken for the separators. The width
    // is cut to an integer as in the comparisons below, so 100.2 and 100.9 share one layout.
    std::string key = std::to_string(font.pixels) + '/' + std::to_string(style) + '/' +
                      std::to_string(int(wrapWidth)) + '/' + text;
    auto found = layouts_.find(key);
    if (found != layouts_.end()) {
        found->second.lastUsed = frame_;
        return found->second;
    }
    // The style is state on the font shared by all texts of this size, and it changes the widths,
    // so it has to be set before measuring.
    TTF_SetFontStyle(font.font, style);
    auto widthOf = [&](const std::string& s) {
        int w = 0, h = 0;
        if (s.empty() || TTF_SizeUTF8(font.font, s.c_str(), &w, &h) != 0) return 0;
        return w;
    };
    TextLayout layout;
    layout.lineSkip = TTF_FontLineSkip(font.font);
    layout.lastUsed = frame_;
    // Trailing spaces are dropped before measuring, so they neither count in the width nor shift
    // centred or right-aligned text.
    auto push = [&](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        int w = widthOf(s);
        layout.lines.push_back(TextLine{std::move(s), w});
    };
    size_t start = 0;
    // The <= matters: for "a\n" the second round starts at the text's end and adds the empty last
    // line. Empty text gives one empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (wrapWidth <= 0 || widthOf(paragraph) <= int(wrapWidth)) {
            push(paragraph);
        } else {
            // Greedy: words while they fit; a word wider than the line breaks between code points.
            std::string line;
            size_t i = 0;
            while (i < paragraph.size()) {
                size_t wordEnd = paragraph.find(' ', i);
                if (wordEnd == std::string::npos) wordEnd = paragraph.size();
                std::string word = paragraph.substr(i, wordEnd - i);
                // Example: at a width of 100, with words of 40 and a space of 10, two words make
                // 90 and fit; the third would make 140, so the first two are pushed and the third
                // starts a new line.
                std::string candidate = line.empty() ? word : line + ' ' + word;
                if (widthOf(candidate) <= int(wrapWidth)) {
                    line = std::move(candidate);
                } else {
                    if (!line.empty()) push(std::move(line));
                    // A moved-from string has an unspecified value, so it is cleared before being
                    // used again.
                    line.clear();
                    if (widthOf(word) <= int(wrapWidth)) {
                        line = word;
                    } else {
                        std::string piece;
                        for (size_t k = 0; k < word.size();) {
                            // Takes a whole code point, but never past the word's end if the last
                            // sequence is cut short.
                            size_t n = std::min(Utf8Length(static_cast<unsigned char>(word[k])), word.size() - k);
                            std::string next = piece + word.substr(k, n);
                            // The check for an empty piece lets at least one code point through,
                            // so the loop still advances when a single character is wider than the
                            // line.
                            if (!piece.empty() && widthOf(next) > int(wrapWidth)) {
                                push(std::move(piece));
                                piece = word.substr(k, n);
                            } else {
                                piece = std::move(next);
                            }
                            k += n;
                        }
                        // The rest of the broken word becomes the current line, so the following
                        // words can still join it.
                        line = std::move(piece);
                    }
                }
                i = wordEnd + 1;
            }
            push(std::move(line));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return layouts_.emplace(std::move(key), std::move(layout)).first->second;
}

// Returns the cached texture of one line, rendering it on first use; null if that fails. Colour is
// not part of the key, because the texture is white and tinted by the vertices, so labels in
// different colours share it.
const UiRenderer::LineTexture* UiRenderer::LineTextureOf(Font& font, const std::string& line, int style) {
    std::string key = std::to_string(font.pixels) + '/' + std::to_string(style) + '/' + line;
    auto found = lineTextures_.find(key);
    if (found != lineTextures_.end()) {
        found->second.lastUsed = frame_;
        return &found->second;
    }
    // Set again here, because Layout skips it on a cache hit and another text may have left a
    // different style on the same font.
    TTF_SetFontStyle(font.font, style);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font.font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        Debug::LogError(std::string("ui renderer: cannot render a text line: ") + TTF_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    Flush();  // the batch may still use the texture binding about to change
    LineTexture tex;
    tex.width = rgba->w;
    tex.height = rgba->h;
    tex.lastUsed = frame_;
    glGenTextures(1, &tex.texture);
    glBindTexture(GL_TEXTURE_2D, tex.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows of a surface may be padded, so GL is told the real row length in pixels: the pitch in
    // bytes divided by 4. It goes back to 0 below, or later uploads would be read with this
    // stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return &lineTextures_.emplace(std::move(key), tex).first->second;
}

// Adds two triangles to the batch. u0, v0 belong to the lower left corner, so text passes v from 1
// to 0 to turn its top-first rows upright. A change of texture flushes first, which keeps the
// painting order.
void UiRenderer::Quad(const ScreenBox& b, float u0, float v0, float u1, float v1, const float (&c)[4],
                      unsigned texture) {
    if (b.Empty()) return;
    if (texture != batchTexture_) {
        Flush();
        batchTexture_ = texture;
    }
    const Vertex quad[6] = {
        {b.x0, b.y0, u0, v0, c[0], c[1], c[2], c[3]}, {b.x1, b.y0, u1, v0, c[0], c[1], c[2], c[3]},
        {b.x1, b.y1, u1, v1, c[0], c[1], c[2], c[3]}, {b.x0, b.y0, u0, v0, c[0], c[1], c[2], c[3]},
        {b.x1, b.y1, u1, v1, c[0], c[1], c[2], c[3]}, {b.x0, b.y1, u0, v1, c[0], c[1], c[2], c[3]},
    };
    batch_.insert(batch_.end(), std::begin(quad), std::end(quad));
}

// Null means no clipping. The scissor applies when GL draws, not when a quad is queued, so quads
// queued under the old clip are flushed first. An unchanged clip returns early and keeps the batch
// whole.
void UiRenderer::SetClip(const ScreenBox* clip) {
    if (!clip && !clipOn_) return;
    if (clip && clipOn_ && clip->x0 == clip_.x0 && clip->y0 == clip_.y0 && clip->x1 == clip_.x1 &&
        clip->y1 == clip_.y1)
        return;
    Flush();
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        clipOn_ = false;
        return;
    }
    clip_ = *clip;
    clipOn_ = true;
    // Rounded outwards so that partly covered pixels are kept: 10.3 to 20.6 becomes 10 to 21, a
    // width of 11.
    int x0 = int(std::floor(std::max(0.f, clip->x0))), y0 = int(std::floor(std::max(0.f, clip->y0)));
    int x1 = int(std::ceil(std::min(float(width_), clip->x1))), y1 = int(std::ceil(std::min(float(height_), clip->y1)));
    glEnable(GL_SCISSOR_TEST);
    // Inverted boxes are brought to zero size. glScissor rejects a negative size and would leave
    // the previous rectangle in force.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Relies on the program, vertex array, buffer and texture unit that Draw has bound, so it may only
// run during Draw. batchTexture_ is kept, so the next quad with the same texture carries on
// without a switch.
void UiRenderer::Flush() {
    if (batch_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    // Gives the buffer new storage each time, so the driver need not wait for draws still reading
    // the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch_.size()));
    ++drawCalls_;
    batch_.clear();
}

void UiRenderer::EvictUnused() {
    for (auto it = lineTextures_.begin(); it != lineTextures_.end();) {
        // Example: a line last drawn in frame 100 stays through frame 220 and goes at the end of
        // frame 221, when the difference is 121. Entries used in this frame differ by 0, so they
        // are never dropped here.
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            // The map entry holds only the texture's number, so the GL texture is deleted before
            // the entry is erased. Layouts own no GL object and can simply be erased.
            glDeleteTextures(1, &it->second.texture);
            it = lineTextures_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(layouts_, [&](const auto& entry) { return frame_ - entry.second.lastUsed > kEvictAfterFrames; });
}

}  // namespace platform::window
