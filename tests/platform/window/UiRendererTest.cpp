// Builds small canvas trees, draws one frame of them through UiRenderer into a hidden window and
// judges the result by the pixels read back. The fixture opens the window first, since the
// renderer's GL work needs its context, and then gives the engine's screen the same size. Each
// case makes its objects, calls Render to refill the shared pixel buffer, and only then samples it
// with At or CountNear. Cases that draw several setups destroy each canvas before building the
// next, so frames don't mix. GL_GLEXT_PROTOTYPES has to be defined ahead of glcorearb.h, which
// otherwise declares no GL functions to call.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/UiRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTestSupport.h"

using namespace platform;
using platform::window::UiRenderer;

namespace {

// The cases use literal pixel positions worked out for this size: a centred rectangle lies around
// (100, 100), so one 60 wide spans 70 to 130. Changing the size means reworking those numbers.
constexpr int kSize = 200;

using window_test::Pixel;

// A hidden 200 x 200 window with the UI renderer, over an engine whose screen matches it.
class UiRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        win_ = window_test::OpenHiddenWindow(kSize, &error);
        // The skip returns from SetUp and the test body does not run, so the cases can use the
        // window and renderer without checking them.
        if (!win_) GTEST_SKIP() << "no window can be opened: " << error;
        Screen::SetSize(win_->width(), win_->height());
        renderer_ = std::make_unique<UiRenderer>();
        ASSERT_TRUE(renderer_->Init(TANGLORY_DEFAULT_FONT, &error)) << error;
    }
    // Runs after a skipped SetUp too; both pointers are then empty and the resets do nothing.
    void TearDown() override {
        renderer_.reset();  // its GL objects go while the context is current
        win_.reset();
    }

    // One frame over a black background; the pixels read back.
    void Render() {
        // No engine tick runs between building the objects and drawing them, so the canvases are
        // brought up to date by hand here.
        Canvas::ForceUpdateCanvases();
        win_->BindFramebuffer();
        glViewport(0, 0, win_->width(), win_->height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer_->Draw(win_->width(), win_->height());
        pixels_ = win_->ReadPixels();
    }
    // x and y in pixels from the lower-left corner, as the UI places things.
    Pixel At(int x, int y) const { return window_test::PixelAt(pixels_, win_->width(), win_->height(), x, y); }
    // Counts over the full height in columns x0 up to but not including x1. Each channel must
    // differ by less than 40, so for pure green a pixel of (0, 216, 0) counts and (0, 215, 0) does
    // not; faint glyph edges are left out.
    int CountNear(Pixel colour, int x0, int x1) const {
        int n = 0;
        for (int y = 0; y < win_->height(); ++y)
            for (int x = x0; x < x1; ++x) {
                Pixel p = At(x, y);
                if (std::abs(p.r - colour.r) < 40 && std::abs(p.g - colour.g) < 40 && std::abs(p.b - colour.b) < 40)
                    ++n;
            }
        return n;
    }

    static GameObject* MakeCanvas(int sortingOrder = 0) {
        GameObject* go = GameObject::CreateWith<RectTransform>("Canvas");
        go->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
        return go;
    }
    // The cast is unchecked: it holds only for objects created with a RectTransform, as MakeCanvas
    // and MakeRect do.
    static RectTransform& Rect(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }
    static GameObject* MakeRect(GameObject* parent, Vector2 size, Vector2 position = {0, 0}) {
        GameObject* go = GameObject::CreateWith<RectTransform>("rect", &parent->transform());
        Rect(go).SetSizeDelta(size);
        Rect(go).SetAnchoredPosition(position);
        return go;
    }
    static Image* MakeImage(GameObject* parent, Vector2 size, Color colour, Vector2 position = {0, 0}) {
        auto* image = MakeRect(parent, size, position)->AddComponent<Image>();
        image->SetColor(colour);
        return image;
    }

    // Members are destroyed in reverse order, so the renderer goes before the window and the
    // engine outlives both.
    Engine engine_;
    std::unique_ptr<window::Window> win_;
    std::unique_ptr<UiRenderer> renderer_;
    std::vector<uint8_t> pixels_;
};

// The slack of 3 absorbs rounding in blending and read-back.
void ExpectPixel(Pixel actual, Pixel expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 3) << what;
    EXPECT_NEAR(actual.g, expected.g, 3) << what;
    EXPECT_NEAR(actual.b, expected.b, 3) << what;
}

TEST_F(UiRendererTest, ImagesShowTheirColourInTheOrderRaysHitThem) {
    // Created first but sorted higher: drawn last, on top, as a tap would hit it first.
    GameObject* top = MakeCanvas(1);
    GameObject* below = MakeCanvas(0);
    MakeImage(below, {120, 120}, Color::red());
    MakeImage(top, {40, 40}, Color::blue());
    // Covers x 40 to 60, inside the red image's 40 to 160, so the sample at 50 shows which of the
    // two was drawn later.
    MakeImage(below, {20, 20}, Color::green(), {-50, 0});  // later in the hierarchy: over the red
    Render();
    ExpectPixel(At(100, 100), {0, 0, 255}, "the higher canvas's image at the centre");
    // The blue image spans 80 to 120, so 75 is just outside it and still on the red.
    ExpectPixel(At(75, 100), {255, 0, 0}, "the red image around it");
    ExpectPixel(At(50, 100), {0, 255, 0}, "a later sibling over an earlier one");
    ExpectPixel(At(10, 10), {0, 0, 0}, "nothing outside the images");
    EXPECT_GE(renderer_->drawCalls(), 1);
}

TEST_F(UiRendererTest, HiddenCanvasesDrawNothingAndGroupAlphaMultiplies) {
    struct Case {
        const char* name;
        void (*hide)(GameObject* canvas, GameObject* holder);
    };
    const Case cases[] = {
        {"inactive canvas object", [](GameObject* c, GameObject*) { c->SetActive(false); }},
        {"disabled canvas", [](GameObject* c, GameObject*) { c->GetComponent<Canvas>()->SetEnabled(false); }},
        {"canvas group alpha 0 on the canvas", [](GameObject* c, GameObject*) { c->AddComponent<CanvasGroup>()->SetAlpha(0); }},
        {"canvas group alpha 0 on a parent", [](GameObject*, GameObject* h) { h->AddComponent<CanvasGroup>()->SetAlpha(0); }},
        {"inactive parent", [](GameObject*, GameObject* h) { h->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* canvas = MakeCanvas();
        GameObject* holder = MakeRect(canvas, {150, 150});
        MakeImage(holder, {100, 100}, Color::white());
        c.hide(canvas, holder);
        Render();
        ExpectPixel(At(100, 100), {0, 0, 0}, c.name);
        // A canvas left alive would be drawn again in the next round and could spoil its black
        // pixel.
        Object::DestroyImmediate(canvas);
    }

    // Halves on the canvas and on the parent: a white image shows at a quarter over black.
    GameObject* canvas = MakeCanvas();
    canvas->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* holder = MakeRect(canvas, {150, 150});
    holder->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    MakeImage(holder, {100, 100}, Color::white());
    Render();
    // 255 x 0.5 x 0.5 is 63.75, hence 64. Applying just one of the groups would give about 128.
    ExpectPixel(At(100, 100), {64, 64, 64}, "alpha 0.5 x 0.5");
}

TEST_F(UiRendererTest, MasksClipTheirChildren) {
    struct Case {
        const char* name;
        bool rectMask;
    };
    for (const Case& c : {Case{"mask", false}, Case{"rect mask", true}}) {
        SCOPED_TRACE(c.name);
        GameObject* canvas = MakeCanvas();
        GameObject* maskGo = MakeRect(canvas, {60, 60});
        if (c.rectMask) {
            maskGo->AddComponent<RectMask2D>();
        } else {
            maskGo->AddComponent<Image>()->SetColor(Color::red());
            maskGo->AddComponent<Mask>()->SetShowMaskGraphic(false);
        }
        // This spans 50 to 150 and its image 20 to 180, while the mask spans 70 to 130. The
        // samples at x 140 and y 40 therefore lie on the image and can be black only through the
        // clip.
        GameObject* inner = MakeRect(maskGo, {100, 100});  // nested: the clip applies to the whole tree
        MakeImage(inner, {160, 160}, Color::green());
        Render();
        ExpectPixel(At(100, 100), {0, 255, 0}, "inside the mask");
        ExpectPixel(At(125, 100), {0, 255, 0}, "near the mask's edge");
        ExpectPixel(At(140, 100), {0, 0, 0}, "outside the mask, inside the child");
        ExpectPixel(At(100, 40), {0, 0, 0}, "below the mask");
        Object::DestroyImmediate(canvas);
    }
}

TEST_F(UiRendererTest, TextDrawsInItsColourWhereItIsAligned) {
    struct Case {
        const char* name;
        TextAlignment alignment;
        bool inLeftHalf;
    };
    const Case cases[] = {{"left", TextAlignment::Left, true}, {"right", TextAlignment::Right, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* canvas = MakeCanvas();
        auto* text = MakeRect(canvas, {180, 60})->AddComponent<Text>();
        text->SetText("Hi");
        text->SetFontSize(40);
        text->SetColor(Color::green());
        text->SetAlignment(c.alignment);
        Render();
        // The rectangle spans 10 to 190, across both halves, so only the alignment decides which
        // half holds the short text.
        int left = CountNear({0, 255, 0}, 0, kSize / 2), right = CountNear({0, 255, 0}, kSize / 2, kSize);
        EXPECT_GT(c.inLeftHalf ? left : right, 50) << "glyph pixels in the text's colour";
        EXPECT_EQ(c.inLeftHalf ? right : left, 0) << "none on the other side";
        EXPECT_EQ(CountNear({255, 255, 255}, 0, kSize), 0) << "the glyphs are tinted, not white";
        Object::DestroyImmediate(canvas);
    }

    // Wrapping: a long text in a narrow rectangle takes several lines, so more rows hold ink.
    GameObject* canvas = MakeCanvas();
    auto* text = MakeRect(canvas, {90, 190})->AddComponent<Text>();
    text->SetText("one two three four");
    text->SetFontSize(20);
    text->SetAlignment(TextAlignment::Center);
    Render();
    int rows = 0;
    for (int y = 0; y < kSize; ++y) {
        bool ink = false;
        // Stops at the first bright pixel, so a row adds at most one however many glyphs cross it.
        // No colour was set on this text; the test relies on its default being bright in red.
        for (int x = 0; x < kSize && !ink; ++x) ink = At(x, y).r > 128;
        rows += ink;
    }
    EXPECT_GT(rows, 40) << "at least three lines of 20 px text";
    // The rectangle spans 55 to 145, which leaves 5 pixels of slack on either side before the
    // checked columns begin.
    EXPECT_EQ(CountNear({255, 255, 255}, 0, 50), 0) << "wrapped within the 90 px rectangle";
    EXPECT_EQ(CountNear({255, 255, 255}, 150, kSize), 0);
}

}  // namespace
