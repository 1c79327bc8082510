/*
 * Covers three components that change how a UI object looks: one blends a colour into a list of
 * graphics, one applies layout rules per language to a text, and one turns escaped line breaks
 * into real ones. The first two work from values captured when they start, so the tests that
 * depend on those values build the object inactive and activate it once it is set up. The
 * localization tests install loaded tables as the global instance and read the text right after
 * SetCurrentLanguage, because listeners are called within that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/widgets/I2FixNewLine.h"
#include "ui_kit/widgets/I2TextFormatOverride.h"
#include "ui_kit/widgets/UIColorOverride.h"

namespace {

using platform::Color;
using platform::GameObject;
using Scripts::Veyla::Common::UIColorOverride;
using Mode = UIColorOverride::ColorApplyMode;
using Type = UIColorOverride::OverrideType;

::testing::AssertionResult Near(Color a, Color b) {
    // Blends such as 0.8 + 0.5 are not exact in floating point, so channels are compared within
    // 1e-5 and not with ==.
    auto close = [](float x, float y) { return std::abs(x - y) < 1e-5f; };
    if (close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs ("
                                         << b.r << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}

// The log is declared before the engine and so destroyed after it, which keeps the capture in
// place while the engine shuts down.
class UIColorOverrideTest : public ::testing::Test {
  protected:
    // An override over one image whose colour is `base` when the override is created.
    UIColorOverride* Over(platform::Image*& image, Color base) {
        auto* go = GameObject::CreateWith<platform::RectTransform>("Panel");
        // Inactive until the caller has chosen the settings: activation records the base colour
        // and applies the first blend, so it must come after the image, its colour and the
        // graphics list are in place.
        go->SetActive(false);
        image = go->AddComponent<platform::Image>();
        image->SetColor(base);
        // The variable name is legal because override is a keyword only after a member function's
        // declarator.
        auto* override = go->AddComponent<UIColorOverride>();
        override->graphics.emplace_back(image);
        return override;
    }

    platform::ScopedLogCapture log;
    platform::Engine engine;
};

TEST_F(UIColorOverrideTest, BlendsStartFromTheRecordedColourSoRepeatsNeverCompound) {
    struct Case {
        const char* what;
        Mode mode;
        Type type;
        Color base, value, expected;
    };
    // Results are not clamped: 0.8 + 0.5 gives 1.3 and 0.2 − 0.5 gives −0.3. The override type
    // picks the channels that change; with Color the alpha of 0.2 in the first case is ignored and
    // the base's 0.5 stays.
    const Case cases[] = {
        {"override keeps the alpha", Mode::Override, Type::Color, {1, 1, 1, 0.5f}, {1, 0, 0, 0.2f}, {1, 0, 0, 0.5f}},
        {"multiply", Mode::Multiply, Type::Color, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}},
        {"add above 1", Mode::Add, Type::Both, {0.8f, 0.5f, 0, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, {1.3f, 1, 0.5f, 1.5f}},
        {"subtract below 0", Mode::Subtract, Type::Both, {0.2f, 0.5f, 1, 1}, {0.5f, 0.5f, 0.5f, 0}, {-0.3f, 0, 0.5f, 1}},
        {"alpha keeps the colour", Mode::Multiply, Type::Alpha, {0.2f, 0.4f, 0.6f, 0.8f}, {0, 0, 0, 0.5f},
         {0.2f, 0.4f, 0.6f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Image* image = nullptr;
        UIColorOverride* override = Over(image, c.base);
        override->settings.colorApplyMode = c.mode;
        override->settings.overrideType = c.type;
        override->gameObject().SetActive(true);  // records the base, applies white
        // Activation has already changed the image. In the add case it shows 0.8 + 1 = 1.8 red by
        // now, so blending from the present colour would give 2.3 instead of 1.3.
        override->ApplyColor(c.value);
        EXPECT_TRUE(Near(image->color(), c.expected)) << "first";
        override->ApplyColor(c.value);
        EXPECT_TRUE(Near(image->color(), c.expected)) << "second, same";
        EXPECT_EQ(override->Color(), c.value);
    }
}

TEST_F(UIColorOverrideTest, GraphicsAddedLaterBlendFromTheirPresentColourUntilTheNextInit) {
    platform::Image* first = nullptr;
    UIColorOverride* override = Over(first, {1, 1, 1, 1});
    override->settings.colorApplyMode = Mode::Multiply;
    override->gameObject().SetActive(true);
    // Added after activation, this image has no recorded base. Two multiplications by 0.5
    // therefore compound: 0.8 → 0.4 → 0.2.
    auto* late = GameObject::CreateWith<platform::RectTransform>("Late")->AddComponent<platform::Image>();
    late->SetColor({0.8f, 0.8f, 0.8f, 1});
    override->graphics.emplace_back(late);
    override->ApplyColor({0.5f, 0.5f, 0.5f, 1});
    override->ApplyColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(Near(late->color(), {0.2f, 0.2f, 0.2f, 1})) << "no record yet: each blend starts from the present";
    EXPECT_TRUE(Near(first->color(), {0.5f, 0.5f, 0.5f, 1}));

    // Init applies the current 0.5 to the new record of 0.2, giving 0.1. Later blends start from
    // 0.2 again, so the value stays at 0.1.
    override->Init();  // records the present colour (0.2) and applies
    override->ApplyColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(Near(late->color(), {0.1f, 0.1f, 0.1f, 1}));
    override->ApplyColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(Near(late->color(), {0.1f, 0.1f, 0.1f, 1}));

    GameObject::Destroy(&late->gameObject());
    override->ApplyColor({1, 1, 1, 1});  // a destroyed graphic is passed over
    // This also shows that Init keeps records it already has. The first image showed 0.5 when Init
    // ran; had that been recorded, multiplying by white would give 0.5 and not 1.
    EXPECT_TRUE(Near(first->color(), {1, 1, 1, 1}));
}

TEST_F(UIColorOverrideTest, FetchGraphicsCollectsEachKindBelowTheObjectAndRejectsUnknownValues) {
    auto* root = GameObject::CreateWith<platform::RectTransform>("Root");
    auto* override = root->AddComponent<UIColorOverride>();
    auto* icon = GameObject::CreateWith<platform::RectTransform>("Icon", &root->transform())
                     ->AddComponent<platform::Image>();
    auto* hidden = GameObject::CreateWith<platform::RectTransform>("Hidden", &root->transform());
    auto* label = hidden->AddComponent<platform::Text>();
    hidden->SetActive(false);
    // The list follows the order of the targets, not of the hierarchy, so the label comes before
    // the icon although the icon is the earlier child. The last target, Text, finds the label a
    // second time and adds nothing.
    override->settings.targets = {UIColorOverride::Target::RichTextUI, UIColorOverride::Target::Image,
                                  UIColorOverride::Target::Text};
    override->FetchGraphics();
    ASSERT_EQ(override->graphics.size(), 2u) << "the text is found once, inactive or not";
    EXPECT_EQ(override->graphics[0].Get(), label);
    EXPECT_EQ(override->graphics[1].Get(), icon);

    override->settings.targets = {UIColorOverride::Target::Image, static_cast<UIColorOverride::Target>(7)};
    EXPECT_THROW(override->FetchGraphics(), platform::ArgumentOutOfRangeException);
    override->settings.targets = {UIColorOverride::Target::Image};
    // Fetches a usable list again after the throw, so the ApplyColor calls below have an image to
    // blend.
    override->FetchGraphics();
    // The setter accepts an unknown value without complaint; the exception comes when a colour is
    // applied.
    override->SetColorMode(static_cast<Mode>(9));
    EXPECT_THROW(override->ApplyColor({1, 0, 0, 1}), platform::ArgumentOutOfRangeException);
    // A valid mode is put back so that the next exception can come only from the override type.
    override->SetColorMode(Mode::Override);
    override->SetColorOverrideType(static_cast<Type>(5));
    EXPECT_THROW(override->ApplyColor({1, 0, 0, 1}), platform::ArgumentOutOfRangeException);
}

TEST_F(UIColorOverrideTest, TheColourTweenAppliesEachStepUnderEitherName) {
    platform::Image* image = nullptr;
    // The pointer goes from one namespace's type to the other's without a cast, and DOColor is
    // called through both namespaces below.
    Scripts::Veyla::Common::UI::UIColorOverride* override = Over(image, {1, 1, 1, 1});
    override->gameObject().SetActive(true);
    override->settings.overrideType = Type::Both;
    override->ApplyColor({0, 0, 0, 1});
    Scripts::Veyla::Common::UI::UIColorOverrideExtensionMethods::DOColor(override, {1, 0, 0, 1}, 0.5f);
    // A tick is 1/60 s, so 15 ticks are half of the 0.5 s tween. The wide bounds do not depend on
    // its easing curve, and 30 more ticks take it past its end.
    for (int i = 0; i < 15; ++i) engine.Tick();  // a quarter second
    EXPECT_GT(image->color().r, 0.05f);
    EXPECT_LT(image->color().r, 0.95f);
    EXPECT_EQ(image->color(), override->Color()) << "each step went through ApplyColor";
    for (int i = 0; i < 30; ++i) engine.Tick();
    EXPECT_EQ(image->color(), Color(1, 0, 0, 1));

    // The tween dies with the override.
    Scripts::Veyla::Common::UIColorOverrideExtensionMethods::DOColor(override, {0, 0, 1, 1}, 0.5f);
    const platform::Ref<UIColorOverride> gone(override);
    // Only the component is destroyed; the image lives on. 40 ticks outlast the 0.5 s tween, so
    // any surviving step would have moved the image from red towards blue.
    GameObject::Destroy(override);
    for (int i = 0; i < 40; ++i) engine.Tick();
    EXPECT_EQ(image->color(), Color(1, 0, 0, 1));
    // Errors are counted before the call with a null override, so whatever that call logs is not
    // part of this check.
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    EXPECT_FALSE(Scripts::Veyla::Common::UIColorOverrideExtensionMethods::DOColor(gone.Get(), {0, 1, 0, 1}, 0.5f));
    EXPECT_EQ(log->CountContaining("no tween was made"), 1);
}

// ---------------------------------------------------------------- localized formatting

class LocalizedFormatTest : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so no test works on empty tables.
    // Starting in English makes the later switches to German or French real changes.
    void SetUp() override {
        ASSERT_GT(tables.LoadFrom(), 0u);
        platform::LocalizationManager::SetInstance(&tables);
        ASSERT_TRUE(tables.SetCurrentLanguage("English"));
    }
    void TearDown() override { platform::LocalizationManager::SetInstance(nullptr); }

    platform::ScopedLogCapture log;
    platform::LocalizationManager tables;  // outlives the engine, whose components listen to it
    platform::Engine engine;
};

TEST_F(LocalizedFormatTest, TheFirstRuleNamingTheCodeOrTheNameWins) {
    auto& format = *GameObject::Create("Rules")->AddComponent<I2TextFormatOverride>();
    auto rule = [](std::vector<std::string> languages, float size) {
        I2TextFormatOverride::Rule r;
        r.languages = std::move(languages);
        r.fontSize = size;
        return r;
    };
    // The font size serves as the rule's identity. Names are trimmed and compared without regard
    // to case, and must match as a whole: "vi-VN" does not catch "vi", which falls to rule 6.
    // English matches rules 3 and 4, and the earlier one wins. The blank names in rule 1 match
    // nothing, not even an empty code and name.
    format.rules = {rule({"", "   "}, 1), rule({"fr", " GERMAN "}, 2), rule({"  EN  "}, 3), rule({"english"}, 4),
                    rule({"vi-VN", "Deutsch"}, 5), rule({"Vi"}, 6)};
    struct Case {
        const char* code;
        const char* name;
        float size;  // 0: no rule
    };
    const Case cases[] = {
        {"en", "English", 3},  {"de", "German", 2}, {"fr", "French", 2}, {"vi", "Vietnamese", 6},
        {"es", "Spanish", 0}, {"", "", 0},         {"EN", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        const I2TextFormatOverride::Rule* found = format.FindRule(c.code, c.name);
        EXPECT_EQ(found ? found->fontSize : 0.f, c.size);
    }
}

TEST_F(LocalizedFormatTest, EachLanguageChangeRestoresTheCapturedDefaultsBeforeItsRule) {
    auto* go = GameObject::CreateWith<platform::RectTransform>("Title");
    go->SetActive(false);
    auto* rect = static_cast<platform::RectTransform*>(&go->transform());
    rect->SetSizeDelta({400, 80});
    rect->SetAnchoredPosition({0, 10});
    auto* text = go->AddComponent<platform::Text>();
    text->SetFontSize(40);
    text->SetCharacterSpacing(2);
    auto* format = go->AddComponent<I2TextFormatOverride>();
    // Each property has its own switch next to its value. This rule leaves character spacing off,
    // so the captured 2 must survive it.
    I2TextFormatOverride::Rule german;
    german.languages = {" de "};
    german.overrideFontSize = true;
    german.fontSize = 30;
    german.overrideAutoSize = true;
    german.autoSize = true;
    german.fontSizeMin = 12;
    german.fontSizeMax = 30;
    german.overrideWrapping = true;
    german.wrappingMode = platform::TextWrappingMode::PreserveWhitespaceNoWrap;
    german.overrideMargin = true;
    german.margin = {5, 0, 5, 0};
    german.overrideSizeDelta = true;
    german.sizeDelta = {480, 80};
    german.overrideAnchoredPosition = true;
    german.anchoredPosition = {0, -4};
    I2TextFormatOverride::Rule french;
    french.languages = {"French"};
    french.overrideCharacterSpacing = true;
    french.characterSpacing = -3;
    // The rules must be in place before activation, which captures the text's present layout as
    // the defaults and applies the current language at once.
    format->rules = {german, french};
    go->SetActive(true);  // captures, subscribes, applies English: no rule
    EXPECT_EQ(text->fontSize(), 40.f);

    ASSERT_TRUE(tables.SetCurrentLanguage("German"));
    EXPECT_EQ(text->fontSize(), 30.f);
    EXPECT_TRUE(text->enableAutoSizing());
    EXPECT_EQ(text->fontSizeMin(), 12.f);
    EXPECT_EQ(text->textWrappingMode(), platform::TextWrappingMode::PreserveWhitespaceNoWrap);
    // Word wrapping is read from the wrapping mode, so a no-wrap mode makes it false.
    EXPECT_FALSE(text->enableWordWrapping());
    EXPECT_EQ(text->margin(), platform::Vector4(5, 0, 5, 0));
    EXPECT_EQ(rect->sizeDelta(), platform::Vector2(480, 80));
    EXPECT_EQ(rect->anchoredPosition(), platform::Vector2(0, -4));
    EXPECT_EQ(text->characterSpacing(), 2.f) << "not switched on in that rule";

    ASSERT_TRUE(tables.SetCurrentLanguage("French"));
    EXPECT_EQ(text->fontSize(), 40.f) << "German's values were undone first";
    EXPECT_FALSE(text->enableAutoSizing());
    EXPECT_EQ(text->textWrappingMode(), platform::TextWrappingMode::Normal);
    EXPECT_EQ(rect->sizeDelta(), platform::Vector2(400, 80));
    EXPECT_EQ(text->characterSpacing(), -3.f);

    // Other code's layout change is overwritten by the captured values at the next change.
    text->SetFontSize(55);
    ASSERT_TRUE(tables.SetCurrentLanguage("Spanish"));
    EXPECT_EQ(text->fontSize(), 40.f) << "no rule, yet the defaults came back";
    EXPECT_EQ(text->characterSpacing(), 2.f);

    // Disabling ends the subscription, so the 55 set next survives a change to German that would
    // otherwise make it 30.
    go->SetActive(false);
    text->SetFontSize(55);
    ASSERT_TRUE(tables.SetCurrentLanguage("German"));
    EXPECT_EQ(text->fontSize(), 55.f) << "disabled: no longer listening";
}

TEST_F(LocalizedFormatTest, EscapedLineBreaksBecomeRealOnesAtStartAndOnEachLanguageChange) {
    auto* go = GameObject::CreateWith<platform::RectTransform>("Hint");
    auto* text = go->AddComponent<platform::Text>();
    // With wrapping off, only a real line break can give the text a second line, which makes
    // lineCount a check on the replacement.
    text->SetEnableWordWrapping(false);
    text->SetText(R"(Tap here\nto start)");
    auto* fix = go->AddComponent<I2FixNewLine>();
    // The first tick runs the component's start, where the first replacement is made.
    engine.Tick();
    EXPECT_EQ(text->text(), "Tap here\nto start");
    EXPECT_EQ(text->lineCount(), 2);

    // In this raw string two backslashes before an n are three characters. The second backslash
    // and the n become a line break and the first backslash stays, hence the backslash followed by
    // a break in the expected text.
    text->SetText(R"(Chạm\nđể bắt đầu \\n \n)");
    ASSERT_TRUE(tables.SetCurrentLanguage("French"));
    EXPECT_EQ(text->text(), "Chạm\nđể bắt đầu \\\n \n") << "every backslash-n, nothing else";

    // A lone backslash at the end has no n after it and is left as it is.
    EXPECT_EQ(I2FixNewLine::FixNewLines(R"(\)"), R"(\)");
    EXPECT_EQ(I2FixNewLine::FixNewLines(R"(a\nb\n)"), "a\nb\n");

    // Without a text component nothing happens; destroyed, it stops listening.
    auto* bare = GameObject::Create("Bare")->AddComponent<I2FixNewLine>();
    engine.Tick();
    bare->OnLocalize();
    GameObject::Destroy(&fix->gameObject());
    GameObject::Destroy(&bare->gameObject());
    engine.Tick();
    // The text was last in French, so this is a real change that notifies listeners. Both
    // components are gone by now, and a subscription left behind would be called on a destroyed
    // object.
    ASSERT_TRUE(tables.SetCurrentLanguage("English"));
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

}  // namespace
