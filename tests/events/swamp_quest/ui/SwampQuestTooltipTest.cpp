// The Swamp Quest tooltip on an overlay canvas of 1080 x 1920 pixels: bubbles kept inside the safe
// area with the arrow over the anchor, one bubble at a time, taps on the blocker handed to relays
// below it, and animations on real time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "events/swamp_quest/ui/SwampQuestTooltip.h"
#include "events/swamp_quest/ui/SwampQuestWidgets.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "platform/ui/UiTestSupport.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;
using platform::uitest::MakeImage;
using platform::uitest::UiScene;
using Kind = SwampQuestTooltip::Kind;

// Shared setup for the tooltip tests: a one-language localization, a UI scene and a SettingManager
// that records sounds. The tooltip is not made here, because a test may first need to put its own
// objects on the canvas, and the placement test rebuilds the scene for each case.
class SwampQuestTooltipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto folder = resources.path() / "Localization";
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadFrom reads the folder. SQ_TIP_WINS carries a parameter slot and
        // SQ_TIP_COINS has none, so the text test can cover both.
        std::ofstream(folder / "English.json") << R"({"name": "English", "code": "en", "order": 0, "terms": {
            "SQ_TIP_WINS": "Win {[PARAM_0]} levels", "SQ_TIP_COINS": "Spend coins"}})";
        // A fatal failure here makes the framework skip the test body, so no test runs with terms
        // that failed to load.
        ASSERT_EQ(localization.LoadFrom(folder), 1u);
        platform::LocalizationManager::SetInstance(&localization);
        settings = GameObject::Create("Settings")->AddComponent<SettingManager>();
    }
    void TearDown() override {
        // The time scale is global. Without this reset, the paused test would leave it at 0 for
        // the tests that run after it.
        platform::Time::SetTimeScale(1.f);
        // The instance pointer refers to a member of this fixture, so it has to be cleared before
        // that member is destroyed.
        platform::LocalizationManager::SetInstance(nullptr);
    }

    // The widget is made after (so drawn above) whatever the test put on the canvas first.
    SwampQuestTooltip* MakeTooltip() {
        tooltip = SwampQuestTooltip::Create(*ui->canvasGo);
        return tooltip;
    }
    // The result is in screen pixels, so a test that uses a canvas scale other than 1 must divide
    // by the scale before comparing it with canvas units.
    static Vector2 ScreenOf(const platform::Transform& t) { return {t.position().x, t.position().y}; }
    static RectTransform* Arrow(RectTransform* bubble) {
        return static_cast<RectTransform*>(bubble->Find(SwampQuestTooltip::ArrowName));
    }
    // Counts the button sounds since the fixture was set up, not since the last tap, so the
    // expected numbers add up through a test. Other sounds are left out.
    int ButtonSounds() const {
        int count = 0;
        for (EnumAudio audio : settings->PlayedSounds()) count += audio == EnumAudio::button;
        return count;
    }

    test::TempDir resources;
    platform::LocalizationManager localization;
    // An optional, so that a test can tear the scene down and build one with another pixel size.
    // It is declared after the localization manager and is therefore destroyed before it.
    std::optional<UiScene> ui{std::in_place};
    SettingManager* settings = nullptr;
    SwampQuestTooltip* tooltip = nullptr;
};

// Bubbles are 600 x 220 canvas units with the arrow 130 below their centre. Every expectation is
// in canvas units: the pixel value divided by the canvas scale factor.
TEST_F(SwampQuestTooltipTest, ABubbleIsKeptInsideTheSafeAreaWithItsArrowOverTheAnchor) {
    // One placement to check. The anchor and the expected values are in canvas units and the loop
    // multiplies by the scale, so the same numbers serve for scale 1 and scale 2.
    struct Case {
        const char* name;
        float scale;          // canvas scale factor
        float safeRight;      // right edge of the safe area, in canvas units
        float width;          // bubble width
        Vector2 anchor;       // in canvas units
        Vector2 bubble;       // expected centre
        float arrowX;         // expected
    };
    // The numbers follow from a margin of 24 and an arrow padding of 100. Right limit of the
    // centre: 1080 - 24 - 300 = 756; left limit: 24 + 300 = 324. The arrow can go as far as 756 +
    // 300 - 100 = 956. With the safe area ending at 1000 the centre stops at 676, and the arrow,
    // wanted 224 to the right, stops at 200. A bubble 150 wide has a half width of 75, less than
    // the padding, so its arrow stays central. At the top: 1920 - 24 - 110 = 1786.
    const Case cases[] = {
        {"inside: not moved, arrow at its default", 1, 1080, 600, {540, 900}, {540, 900}, 540},
        {"near the right edge: arrow stays over the anchor", 1, 1080, 600, {900, 900}, {756, 900}, 900},
        {"at the right edge: arrow 100 from the bubble's edge", 1, 1080, 600, {1000, 900}, {756, 900}, 956},
        {"at the left edge", 1, 1080, 600, {50, 900}, {324, 900}, 124},
        {"a canvas of scale 2 keeps 24 and 100 canvas units", 2, 1080, 600, {1000, 900}, {756, 900}, 956},
        {"a safe area short of the screen's right side", 1, 1000, 600, {900, 900}, {676, 900}, 676 + 200},
        {"narrower than two arrow paddings: arrow at the centre", 1, 1080, 150, {1050, 900}, {981, 900}, 981},
        {"at the top: moved down only, the arrow keeps its place", 1, 1080, 600, {540, 1900}, {540, 1786}, 540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.reset();
        // Pixel size and scale factor grow together, so the canvas stays 1080 x 1920 units. At
        // scale 2 the screen is 2160 x 3840 pixels.
        ui.emplace(static_cast<int>(1080 * c.scale), static_cast<int>(1920 * c.scale));
        ui->canvas->SetScaleFactor(c.scale);
        // The safe area is given in pixels, hence the scale. Just its right edge differs between
        // the cases.
        platform::Screen::SetSafeArea({0, 0, c.safeRight * c.scale, 1920 * c.scale});
        MakeTooltip();
        RectTransform* bubble = tooltip->BubbleOf(Kind::Leaf);
        // The width is set before Show, because the limits depend on the bubble's size. The frame
        // below lets the scene run once with the new size.
        bubble->SetSizeDelta({c.width, 220});
        ui->engine.RunFrames(1);

        // The anchor is passed in pixels, unlike the table's canvas units.
        tooltip->Show(Kind::Leaf, Vector3{c.anchor.x * c.scale, c.anchor.y * c.scale, 0}, {0, 0}, "SQ_TIP_COINS");
        ui->engine.RunSeconds(0.5);  // at rest
        const Vector2 centre = ScreenOf(*bubble);
        EXPECT_TRUE(platform::uitest::Near2({centre.x / c.scale, centre.y / c.scale}, c.bubble, 0.01f));
        const Vector2 arrow = ScreenOf(*Arrow(bubble));
        EXPECT_NEAR(arrow.x / c.scale, c.arrowX, 0.01f);
        // Compared with the expected bubble centre, not with the anchor: in the top case the arrow
        // moves down with its bubble to 1786 - 130 = 1656.
        EXPECT_NEAR(arrow.y / c.scale, c.bubble.y - 130, 0.01f) << "the arrow keeps its height";
    }
}

TEST_F(SwampQuestTooltipTest, AMovedArrowGoesBackToItsDefaultPlaceOnTheNextShow) {
    MakeTooltip();
    RectTransform* bubble = tooltip->BubbleOf(Kind::Coins);
    // An anchor at x = 1000 puts the bubble at 756 and the arrow at its limit of 956. That gives
    // the 200 asserted below, and makes sure the arrow really has moved before the second Show.
    tooltip->Show(Kind::Coins, Vector3{1000, 900, 0}, {0, 0}, "SQ_TIP_COINS");
    ui->engine.RunSeconds(0.5);
    ASSERT_NEAR(ScreenOf(*Arrow(bubble)).x - ScreenOf(*bubble).x, 200, 0.01f);
    // No frame runs between this call and the checks, so position and arrow must be set inside
    // Show itself. The expected y is 900 - 50 = 850.
    tooltip->Show(Kind::Below, Vector3{540, 900, 0}, {0, -50}, "SQ_TIP_COINS");
    EXPECT_EQ(tooltip->Current(), bubble) << "Below shares the coins bubble";
    EXPECT_TRUE(platform::uitest::Near2(ScreenOf(*bubble), {540, 850}, 0.01f)) << "the offset is added";
    // The arrow is checked by its anchored position within the bubble, because the show animation
    // starts with the bubble scaled down, and that would shrink the distance seen on screen.
    EXPECT_TRUE(platform::uitest::Near2(Arrow(bubble)->anchoredPosition(), {0, -130}, 0.01f));
}

TEST_F(SwampQuestTooltipTest, TheTermIsShownWithItsParameterAndNeverWithThePreviousText) {
    MakeTooltip();
    RectTransform* bubble = tooltip->BubbleOf(Kind::Players);
    // The argument true makes the search include inactive objects, since nothing has been shown
    // yet.
    const auto* text = bubble->gameObject().GetComponentInChildren<platform::Text>(true);
    // There is no anchor here: Show accepts an empty one, and just the words matter to this test.
    tooltip->Show(Kind::Players, std::nullopt, {0, 0}, "SQ_TIP_WINS", std::string("3"));
    EXPECT_EQ(text->text(), "Win 3 levels");
    tooltip->Show(Kind::Players, std::nullopt, {0, 0}, "SQ_TIP_COINS");
    EXPECT_EQ(text->text(), "Spend coins");
    // The bubble still holds "Spend coins" from the call before, so the empty text shows that a
    // failed lookup clears it.
    tooltip->Show(Kind::Players, std::nullopt, {0, 0}, "SQ_TIP_MISSING");
    EXPECT_EQ(text->text(), "") << "an untranslated term shows nothing rather than the old words";
}

TEST_F(SwampQuestTooltipTest, ASecondBubbleClosesTheFirstAtOnceWithoutItsCallback) {
    MakeTooltip();
    std::vector<std::string> hidden;
    tooltip->Show(Kind::Leaf, Vector3{540, 900, 0}, {0, 0}, "SQ_TIP_COINS", std::nullopt,
                  [&hidden] { hidden.push_back("leaf"); });
    // Three frames leave the leaf bubble in the middle of its animation, so the second Show has to
    // stop that animation and not merely hide a bubble at rest.
    ui->engine.RunFrames(3);
    tooltip->Show(Kind::Players, Vector3{540, 900, 0}, {0, 0}, "SQ_TIP_COINS", std::nullopt,
                  [&hidden] { hidden.push_back("players"); });
    RectTransform* leaf = tooltip->BubbleOf(Kind::Leaf);
    RectTransform* players = tooltip->BubbleOf(Kind::Players);
    // Being replaced does not count as hidden for the first bubble, so its callback is dropped and
    // not postponed: the list further down holds "players" alone.
    EXPECT_TRUE(hidden.empty());
    EXPECT_FALSE(leaf->gameObject().activeSelf());
    EXPECT_TRUE(platform::uitest::Near3(leaf->localScale(), {1, 1, 1})) << "left at its resting scale";
    EXPECT_EQ(tooltip->Current(), players);
    EXPECT_FLOAT_EQ(players->gameObject().GetComponent<platform::CanvasGroup>()->alpha(), 0.f) << "animates in";

    // Runs the callback before it returns, as no frame passes before the list is checked.
    tooltip->HideImmediate();
    EXPECT_EQ(hidden, (std::vector<std::string>{"players"}));
    EXPECT_FALSE(tooltip->gameObject().activeSelf());
    tooltip->HideImmediate();
    EXPECT_EQ(hidden.size(), 1u) << "the callback runs once";

    // A kind whose bubble the template lacks: only the callback.
    tooltip->leafBubble = nullptr;
    // The callback still runs, inside Show, so a caller waiting for the tooltip to end is not left
    // hanging.
    tooltip->Show(Kind::Leaf, std::nullopt, {0, 0}, "SQ_TIP_COINS", std::nullopt,
                  [&hidden] { hidden.push_back("missing"); });
    EXPECT_EQ(hidden.back(), "missing");
    EXPECT_FALSE(tooltip->IsShowing());
    EXPECT_FALSE(tooltip->gameObject().activeSelf());
}

TEST_F(SwampQuestTooltipTest, ATapOnAnotherRelayIsHandedOverAndATapElsewhereCloses) {
    // Both targets are made before the tooltip, so its blocker lies over them and receives the
    // clicks. They differ in that this one has a SwampQuestClickRelay and the plain one has not.
    GameObject* otherLeaf = MakeImage("OtherLeaf", ui->canvasGo, {150, 150}, {-300, -600});
    int leafTaps = 0;
    otherLeaf->AddComponent<SwampQuestClickRelay>()->OnClick = [&leafTaps] { ++leafTaps; };
    GameObject* plain = MakeImage("Plain", ui->canvasGo, {150, 150}, {300, -600});
    MakeTooltip();
    int hidden = 0;
    tooltip->Show(Kind::Leaf, Vector3{540, 1300, 0}, {0, 0}, "SQ_TIP_COINS", std::nullopt, [&hidden] { ++hidden; });
    ui->engine.RunSeconds(0.5);

    platform::UIPointer::Click(otherLeaf);  // covered by the blocker: the blocker takes it
    ui->engine.RunFrames(3);
    EXPECT_EQ(leafTaps, 1);
    EXPECT_TRUE(tooltip->IsShowing()) << "the relay's owner decides what comes next";
    // The tooltip plays no button sound for a tap it hands over. The tap on the plain image below
    // is the first to add one.
    EXPECT_EQ(ButtonSounds(), 0);

    platform::UIPointer::Click(plain);
    ui->engine.RunFrames(3);
    EXPECT_EQ(ButtonSounds(), 1);
    // The blocker is switched off for the length of the hide animation, so a second tap can
    // neither restart the hide nor reach a relay through it.
    EXPECT_FALSE(tooltip->blocker->interactable()) << "hiding";
    platform::UIPointer::Click(otherLeaf);
    ui->engine.RunFrames(3);
    EXPECT_EQ(leafTaps, 1) << "taps during the hide are ignored";
    EXPECT_EQ(ButtonSounds(), 1);

    ui->engine.RunSeconds(0.5);
    EXPECT_FALSE(tooltip->IsShowing());
    EXPECT_EQ(hidden, 1);
    // It has to be interactable again once the hide ends, or the next bubble could not be closed
    // by a tap.
    EXPECT_TRUE(tooltip->blocker->interactable());
}

TEST_F(SwampQuestTooltipTest, AnimationsRunWhileTheGameIsPaused) {
    MakeTooltip();
    // Scaled time stands still from here on, so an animation driven by it would stay at its first
    // frame and fail the checks below.
    platform::Time::SetTimeScale(0.f);
    int hidden = 0;
    tooltip->Show(Kind::Coins, Vector3{540, 900, 0}, {0, 0}, "SQ_TIP_COINS", std::nullopt, [&hidden] { ++hidden; });
    RectTransform* bubble = tooltip->BubbleOf(Kind::Coins);
    auto* group = bubble->gameObject().GetComponent<platform::CanvasGroup>();
    // The starting scale is applied within Show, before any frame runs, so the bubble does not
    // appear at full size for a moment.
    EXPECT_TRUE(platform::uitest::Near3(bubble->localScale(), {0.6f, 0.6f, 0.6f}));
    // At 0.1 seconds the fade must be under way, neither at 0 nor at 1. After 0.4 seconds in total
    // it must be finished.
    ui->engine.RunSeconds(0.1);
    EXPECT_GT(group->alpha(), 0.f);
    EXPECT_LT(group->alpha(), 1.f);
    ui->engine.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_TRUE(platform::uitest::Near3(bubble->localScale(), {1, 1, 1}));

    // The animated way out, in contrast to HideImmediate: the callback is expected after the hide
    // animation has had time to end.
    tooltip->Hide();
    ui->engine.RunSeconds(0.4);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(tooltip->IsShowing());
    EXPECT_TRUE(platform::uitest::Near3(bubble->localScale(), {1, 1, 1})) << "the resting scale is put back";
}

}  // namespace
