/*
 * Pins down the layout arithmetic of Text and Image and the timing of an alpha fade, using exact
 * numbers that can be worked out by hand. Text expectations rest on fixed metrics: a character
 * advances half the font size and a line takes 1.2 times the font size. Most tests build one
 * object under a fresh Engine, change a property and read the derived value back, so they also
 * show that results follow later setter calls. The fade test instead uses a UiScene and advances
 * its engine, since its result depends on elapsed time.
 */
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "platform/ui/UiTestSupport.h"

using namespace platform;
using namespace platform::uitest;

namespace {

struct MeasureCase {
    const char* text;
    bool rich;
    float width, height;  // preferred, at font size 20 in a 1000-wide rectangle
};

// Recognised tags take no width, but a sprite tag counts as one character: "x <sprite=3> y" is
// five characters, hence 50. An unknown tag, or any tag with rich text off, is measured literally.
// Trailing spaces are dropped from the width, and empty text has no height, not one line.
TEST(Text, PreferredSizeFollowsTheFixedMetrics) {
    // 20 pt: 10 units a character, 24 a line.
    const MeasureCase cases[] = {
        {"", true, 0, 0},
        {"Hello", true, 50, 24},
        {"ab\ncdef", true, 40, 48},
        {"<b>Bold</b> <color=#FF0000>red</color>", true, 80, 24},
        {"<b>Bold</b>", false, 110, 24},
        {"one<br>two", true, 30, 48},
        {"x <sprite=3> y", true, 50, 24},
        {"trailing   ", true, 80, 24},
        {"\xC3\xA9t\xC3\xA9", true, 30, 24},  // three code points, five bytes
        {"a <unknown> b", true, 130, 24},
    };
    Engine engine;
    GameObject* go = MakeRect("label", nullptr, {1000, 500});
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(20);
    // One component serves all the cases, so each measurement must replace the previous one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        text->SetRichText(c.rich);
        text->SetText(c.text);
        EXPECT_FLOAT_EQ(text->preferredWidth(), c.width);
        EXPECT_FLOAT_EQ(text->preferredHeight(), c.height);
    }
}

TEST(Text, WrapsAtWordsWithinTheRectangleAndAddsMargins) {
    Engine engine;
    GameObject* go = MakeRect("label", nullptr, {100, 500});
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText("aaa bbb ccccccccccccc");  // 3 + 1 + 3 + 1 + 13 characters
    EXPECT_EQ(text->lineCount(), 3) << "'aaa bbb', then the long word broken at the width";
    EXPECT_FLOAT_EQ(text->preferredHeight(), 3 * 24);
    EXPECT_FLOAT_EQ(text->preferredWidth(), 210) << "preferred width ignores wrapping";

    text->SetEnableWordWrapping(false);
    EXPECT_EQ(text->lineCount(), 1);
    EXPECT_TRUE(text->isTextOverflowing());

    text->SetEnableWordWrapping(true);
    // Left and right margins add 10 to the width, top and bottom add 4 to the height. The long
    // word now splits 9 + 4 instead of 10 + 3, so the line count stays at three.
    text->SetMargin({5, 1, 5, 3});
    EXPECT_FLOAT_EQ(text->preferredWidth(), 220);
    EXPECT_EQ(text->lineCount(), 3) << "90 units left: 9 characters a line";
    EXPECT_FLOAT_EQ(text->preferredHeight(), 3 * 24 + 4);
    EXPECT_EQ(text->GetPreferredValues("abc"), Vector2(40, 28));
}

TEST(Text, AutoSizeShowsTheLargestWholeSizeThatFits) {
    Engine engine;
    GameObject* go = MakeRect("label", nullptr, {200, 100});
    auto* text = go->AddComponent<Text>();
    text->SetEnableWordWrapping(false);
    text->SetEnableAutoSizing(true);
    text->SetFontSizeMin(10);
    text->SetFontSizeMax(60);
    text->SetText("12345678");  // 8 characters: 4 units per point
    EXPECT_FLOAT_EQ(text->fontSizeUsed(), 50) << "200 / 4";
    text->SetText("1234567890123456789012345678901234567890");
    EXPECT_FLOAT_EQ(text->fontSizeUsed(), 10) << "never below the minimum, even if it overflows";
    // Width alone would allow 200 points and height about 83 (100 / 1.2), so the maximum is what
    // decides here.
    text->SetText("12");
    EXPECT_FLOAT_EQ(text->fontSizeUsed(), 60) << "capped at the maximum";
    text->SetEnableAutoSizing(false);
    EXPECT_FLOAT_EQ(text->fontSizeUsed(), text->fontSize());
}

TEST(Text, GlyphQuadsFollowAlignmentAndVisibleCharacters) {
    Engine engine;
    GameObject* go = MakeRect("label", nullptr, {100, 100});
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(10);
    text->SetAlignment(TextAlignment::Center);
    text->SetText("ab c");
    const TextInfo& info = text->textInfo();
    ASSERT_EQ(info.characterCount, 4);
    // The space keeps its entry in characterInfo but emits no quad, so character indices and
    // vertex indices drift apart after it.
    EXPECT_FALSE(info.characterInfo[2].isVisible);
    ASSERT_EQ(info.meshInfo[0].vertices.size(), 12u) << "four per visible character";
    // "ab c" is 20 units wide, centred in [-50, 50]; the line is 12 high, centred in [-50, 50].
    EXPECT_VEC3(info.characterInfo[0].bottomLeft, {-10, -5, 0});
    EXPECT_VEC3(info.characterInfo[3].topRight, {10, 5, 0});

    text->mutableTextInfo().meshInfo[0].vertices[0] = Vector3(99, 99, 0);
    text->ForceMeshUpdate();
    EXPECT_VEC3(text->textInfo().meshInfo[0].vertices[0], {-10, -5, 0}) << "regenerating undoes vertex edits";

    text->SetMaxVisibleCharacters(1);
    EXPECT_EQ(text->textInfo().meshInfo[0].vertices.size(), 4u);
}

TEST(Image, NativeSizeFillAmountAndAspect) {
    Engine engine;
    SpriteCatalog::Register("icon_coin", {64, 32});
    GameObject* parent = MakeRect("parent", nullptr, {500, 500});
    GameObject* go = MakeRect("image", parent, {0, 0});
    // Stretched anchors with a zero size make the rectangle take the parent's 500 by 500.
    RT(go).SetAnchors({0, 0}, {1, 1});
    auto* image = go->AddComponent<Image>();
    image->SetNativeSize();
    EXPECT_EQ(RT(go).rect().size(), Vector2(500, 500)) << "no sprite, nothing to size to";

    image->SetSprite("icon_coin");
    image->SetNativeSize();
    EXPECT_EQ(RT(go).rect().size(), Vector2(64, 32));
    EXPECT_EQ(RT(go).anchorMin(), RT(go).anchorMax()) << "anchors collapse so the size is the sprite's";

    // With the anchors together, the size delta is the actual size. The 2:1 sprite then fills the
    // width of 100 and gets a height of 50, centred vertically from -25.
    RT(go).SetSizeDelta({100, 100});
    image->SetPreserveAspect(true);
    EXPECT_EQ(image->drawnRect(), (Rect{-50, -25, 100, 50}));

    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);
    image->SetFillAmount(-1.f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.f);
}

TEST(Graphic, CrossFadeReachesTheTargetOverItsDuration) {
    UiScene ui;
    GameObject* go = MakeImage("image", ui.canvasGo, {10, 10});
    auto* image = go->GetComponent<Image>();
    image->CrossFadeAlpha(0.f, 0.5f, true);
    // Half of the duration gives about half the alpha; the tolerance leaves room for frame steps.
    // The next run brings the total to 0.55 s, past the end, so the target must be hit exactly.
    ui.engine.RunSeconds(0.25f);
    EXPECT_NEAR(image->color().a, 0.5f, 0.05f);
    ui.engine.RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(image->color().a, 0.f);
}

}  // namespace
