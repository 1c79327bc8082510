/*
 * Drives DevPanelKit through a small probe page inside a running engine and checks what a
 * developer page gets from it: one build, timed refreshes, page-turn buttons kept in front,
 * escaped texts, answer lines, buttons and scrolling cards. The probe forwards its lifecycle hooks
 * to the kit and counts the builds, refreshes and presses that come back through its callbacks.
 * Static switches on the probe choose the page kind and the failure modes, and the fixture
 * restores them after each test. Timing is measured in engine frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "devtools/kit/DevPanelKit.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

// A code-built page as the overlay's pages are: the kit as a member, the lifecycle forwarded.
class ProbePanel : public platform::Behaviour {
  public:
    // Static because AddComponent constructs the page without arguments: the constructor reads the
    // kind from here, so it must be set before the component is added.
    static inline DevPanelKind nextKind = DevPanelKind::MaxUserData;
    // Off: the page does not stop its routine on hide, so the routine has to notice by itself.
    static inline bool forwardHide = true;
    // The page's state read fails on every refresh.
    static inline bool failRefresh = false;

    // The constructor only registers the callbacks; nothing is built until Awake or the first show
    // reaches the kit.
    ProbePanel() : kit(*this, nextKind, "Probe") {
        kit.SetBuilder([this] {
            ++builds;
            kit.CreateButton("BtnProbe", "Probe", {0, 0}, {410, 80}, [this] { ++presses; },
                             platform::Color::white());
            // A build that shows or refreshes the page must not build again.
            kit.BuildUI();
        });
        // The count goes up before the throw, so a failing refresh is still counted as an attempt.
        kit.SetRefresher([this] {
            ++refreshes;
            if (failRefresh) throw std::runtime_error("state unreadable");
        });
    }
    void Awake() override { kit.BuildUI(); }
    void OnEnable() override { kit.OnShow(); }
    void OnDisable() override {
        if (forwardHide) kit.OnHide();
    }

    DevPanelKit kit;
    int builds = 0;
    int refreshes = 0;
    int presses = 0;
};

class DevPanelKitTest : public ::testing::Test {
  protected:
    // The time scale and the probe's switches are process-wide, so a test that pauses the game or
    // breaks refreshing would otherwise carry over into the next one.
    void TearDown() override {
        platform::Time::SetTimeScale(1);
        ProbePanel::nextKind = DevPanelKind::MaxUserData;
        ProbePanel::forwardHide = true;
        ProbePanel::failRefresh = false;
    }

    // The overlay's page holder: the page-turn buttons first, then the other pages.
    GameObject* MakePages() {
        GameObject* pages = GameObject::CreateWith<RectTransform>("Pages");
        // Next is created before previous, the reverse of the order the kit must leave them in, so
        // a kit that moved nothing fails the order check.
        GameObject::CreateWith<RectTransform>("BtnNextTool", &pages->transform());
        GameObject::CreateWith<RectTransform>("BtnPrevTool", &pages->transform());
        return pages;
    }
    // The kind is set before the component is added, as the constructor reads it. With a parent, a
    // sibling page comes first, so the holder has four children: two buttons, OtherPage and Probe.
    // Deactivating the object before AddComponent holds back Awake and OnEnable, which is how a
    // page waiting for its first show is made.
    ProbePanel* AddPanel(GameObject* parent, DevPanelKind kind, bool active) {
        ProbePanel::nextKind = kind;
        if (parent) GameObject::CreateWith<RectTransform>("OtherPage", &parent->transform());
        GameObject* go = GameObject::CreateWith<RectTransform>("Probe", parent ? &parent->transform() : nullptr);
        if (!active) go->SetActive(false);
        return go->AddComponent<ProbePanel>();
    }
    static int ChildCount(ProbePanel* panel) { return static_cast<int>(panel->transform().children().size()); }

    platform::Engine engine;
};

struct LifecycleCase {
    DevPanelKind kind;
    double period;  // seconds of real time
};

// One build from whichever hook comes first, an immediate refresh on every show, one routine per
// show refreshing on its real-time period even with the game paused at time scale 0, and none
// left running after a hide.
TEST_F(DevPanelKitTest, BuildsOnceAndRefreshesOnItsRealTimePeriodPerShow) {
    const LifecycleCase cases[] = {
        {DevPanelKind::MaxUserData, 0.5},   {DevPanelKind::LevelProgression, 0.5},
        {DevPanelKind::LevelOverrideDebug, 0.5}, {DevPanelKind::DizivUdedaruve, 1.0},
        {DevPanelKind::Booster, 0.3},       {DevPanelKind::BoosterDebug, 0.3},
        {DevPanelKind::RvTicketNoAds, 0.5}, {DevPanelKind::SwampQuest, 0.5},
    };
    platform::Time::SetTimeScale(0);
    for (const LifecycleCase& c : cases) {
        SCOPED_TRACE(DevPanelKit::Variant(c.kind).className);
        for (bool createdActive : {false, true}) {
            SCOPED_TRACE(createdActive ? "created active" : "created inactive");
            GameObject* pages = MakePages();
            ProbePanel* panel = AddPanel(pages, c.kind, createdActive);
            if (!createdActive) {
                EXPECT_EQ(panel->builds, 0) << "an inactive page waits for its first show";
                panel->gameObject().SetActive(true);
            }
            EXPECT_EQ(panel->builds, 1);
            EXPECT_EQ(panel->refreshes, 1) << "the show refreshes at once";
            const int children = ChildCount(panel);

            // 0.3 s gives 18 frames, 0.5 s gives 30 and 1 s gives 60; rounding guards against a
            // product that falls just under the whole number.
            const int framesPerPeriod = static_cast<int>(std::lround(c.period * 60));
            for (int show = 1; show <= 3; ++show) {
                const int before = panel->refreshes;
                // With a 0.5 s period the runs are 29, 2 and 31 frames: nothing at frame 29, one
                // refresh by 31 and the second by 62. The frame of slack on each side absorbs
                // rounding at the wake-up without letting an extra refresh slip in.
                engine.RunFrames(framesPerPeriod - 1);
                EXPECT_EQ(panel->refreshes, before) << "show " << show << ": not before one period";
                engine.RunFrames(2);
                EXPECT_EQ(panel->refreshes, before + 1) << "show " << show;
                engine.RunFrames(framesPerPeriod + 1);
                EXPECT_EQ(panel->refreshes, before + 2) << "show " << show;
                // Each pass of the loop adds one routine: hiding ended the last one, and the show
                // at the bottom of the previous pass started this one.
                EXPECT_EQ(panel->kit.routinesStarted(), show);

                panel->gameObject().SetActive(false);
                EXPECT_FALSE(panel->kit.IsRefreshing());
                const int hidden = panel->refreshes;
                engine.RunFrames(framesPerPeriod * 3);
                EXPECT_EQ(panel->refreshes, hidden) << "a hidden page does not refresh";
                panel->gameObject().SetActive(true);
                EXPECT_EQ(panel->refreshes, hidden + 1);
            }
            EXPECT_EQ(panel->builds, 1);
            EXPECT_EQ(ChildCount(panel), children) << "showing again duplicates no control";
            panel->kit.BuildUI();
            EXPECT_EQ(ChildCount(panel), children);
            EXPECT_EQ(platform::Time::time(), 0.f) << "the game stood still all along";
            // The page is still shown here with its routine running, so it is destroyed before the
            // next case rather than left refreshing in the same engine.
            GameObject::DestroyImmediate(pages);
        }
    }
}

// A show while the routine runs starts no second one; a routine whose page is disabled without a
// hide ends itself, so the next show starts exactly one new routine.
TEST_F(DevPanelKitTest, OneRoutinePerShowAndItEndsItselfWhenThePageIsDisabled) {
    ProbePanel::forwardHide = false;
    ProbePanel* panel = AddPanel(MakePages(), DevPanelKind::Booster, true);
    // The page was already shown by its own OnEnable, so this is the second show: it refreshes
    // again, giving 2, but keeps the routine already running.
    panel->kit.OnShow();
    EXPECT_EQ(panel->kit.routinesStarted(), 1) << "a second show while refreshing";
    EXPECT_EQ(panel->refreshes, 2);

    panel->SetEnabled(false);
    EXPECT_TRUE(panel->kit.IsRefreshing()) << "nothing stopped it";
    // The Booster period is 0.3 s, 18 frames, so 20 frames take the routine to its next wake-up,
    // where it sees the disabled page and ends.
    engine.RunFrames(20);
    EXPECT_FALSE(panel->kit.IsRefreshing());
    EXPECT_EQ(panel->refreshes, 2) << "it found the page disabled and refreshed nothing";

    panel->SetEnabled(true);
    EXPECT_EQ(panel->kit.routinesStarted(), 2);
    // Enabling refreshed at once, making 3, and the new routine's first wake-up within 20 frames
    // makes 4. A second routine left alive would push the count higher.
    engine.RunFrames(20);
    EXPECT_EQ(panel->refreshes, 4);
}

// A refresh that fails is logged with the page's name; the page keeps its routine and refreshes on.
TEST_F(DevPanelKitTest, AFailingRefreshIsLoggedAndTheRoutineGoesOn) {
    platform::ScopedLogCapture log;
    ProbePanel::failRefresh = true;
    ProbePanel* panel = AddPanel(MakePages(), DevPanelKind::Booster, true);
    EXPECT_TRUE(log->Contains("[DevPanelKit] BoosterDevPanel refresh failed: state unreadable"));
    // One attempt on show and one after each 18 frames, at 18 and 36, gives 3 in 40 frames
    // although every one of them threw.
    engine.RunFrames(40);
    EXPECT_EQ(panel->refreshes, 3);
    EXPECT_TRUE(panel->kit.IsRefreshing());
}

// The page-turn buttons end up last, next after previous; a page without a parent, or a parent
// without one of them, skips what is missing.
TEST_F(DevPanelKitTest, BringsThePageTurnButtonsInFront) {
    GameObject* pages = MakePages();
    AddPanel(pages, DevPanelKind::MaxUserData, true);
    const auto& children = pages->transform().children();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[2]->gameObject().name(), "BtnPrevTool");
    EXPECT_EQ(children[3]->gameObject().name(), "BtnNextTool");

    GameObject* onlyNext = GameObject::CreateWith<RectTransform>("Pages");
    GameObject::CreateWith<RectTransform>("BtnNextTool", &onlyNext->transform());
    AddPanel(onlyNext, DevPanelKind::MaxUserData, true)->kit.BringToolNavigationToFront();
    EXPECT_EQ(onlyNext->transform().children().back()->gameObject().name(), "BtnNextTool");

    ProbePanel* orphan = AddPanel(nullptr, DevPanelKind::MaxUserData, true);
    orphan->kit.BringToolNavigationToFront();
    EXPECT_EQ(orphan->builds, 1);
}

TEST_F(DevPanelKitTest, HexEscapeAndValueTexts) {
    struct HexCase {
        const char* hex;
        float alpha;
        platform::Color expected;
    };
    // Six digits are read as pairs; three are doubled, so f0a becomes ff 00 aa, or 1, 0 and
    // 170/255. Text that cannot be read as a colour falls back to white but keeps the alpha that
    // was asked for, so 0.25 survives the five-digit string.
    const HexCase hexes[] = {
        {"2878E5", 1, {0x28 / 255.f, 0x78 / 255.f, 0xE5 / 255.f, 1}},
        {"11223344", 0.98f, {0x11 / 255.f, 0x22 / 255.f, 0x33 / 255.f, 0.98f}},  // its own alpha ignored
        {"f0a", 0.5f, {1, 0, 170 / 255.f, 0.5f}},
        {"not a colour", 0.5f, {1, 1, 1, 0.5f}},
        {"12345", 0.25f, {1, 1, 1, 0.25f}},
        {"", 1, {1, 1, 1, 1}},
        {"#09111F", 0.98f, {1, 1, 1, 0.98f}},  // the "#" is the kit's own
    };
    for (const HexCase& c : hexes) {
        SCOPED_TRACE(c.hex);
        const platform::Color got = DevPanelKit::Hex(c.hex, c.alpha);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6);
        EXPECT_NEAR(got.g, c.expected.g, 1e-6);
        EXPECT_NEAR(got.b, c.expected.b, 1e-6);
        EXPECT_FLOAT_EQ(got.a, c.expected.a);
    }

    struct TextCase {
        std::optional<std::string> value;
        const char* escaped;
        const char* shown;  // Value
    };
    // The angle brackets are replaced, which stops a value from being read as rich-text markup;
    // the ampersand stays as it is. Missing and empty values look the same: Escape gives an empty
    // text, Value a coloured (empty) mark.
    const TextCase texts[] = {
        {std::nullopt, "", "<color=#8294AE>(empty)</color>"},
        {"", "", "<color=#8294AE>(empty)</color>"},
        {"a<b>c</b>", "a&lt;b&gt;c&lt;/b&gt;", "a&lt;b&gt;c&lt;/b&gt;"},
        {"x > y & z", "x &gt; y & z", "x &gt; y & z"},
        {"plain", "plain", "plain"},
    };
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.value.value_or("(missing)"));
        const std::optional<std::string_view> value =
            c.value ? std::optional<std::string_view>(*c.value) : std::nullopt;
        EXPECT_EQ(DevPanelKit::Escape(value), c.escaped);
        EXPECT_EQ(DevPanelKit::Value(value), c.shown);
    }
    EXPECT_EQ(DevPanelKit::YesNo(true), "<color=#4ADE80>YES</color>");
    EXPECT_EQ(DevPanelKit::Bool(false), "<color=#F87171>no</color>");

    ProbePanel* booster = AddPanel(nullptr, DevPanelKind::Booster, true);
    ProbePanel* swamp = AddPanel(nullptr, DevPanelKind::SwampQuest, true);
    // What is printed for no value depends on the page: the booster page gives a dash for both
    // missing and empty, the SwampQuest page gives an empty text for missing.
    EXPECT_EQ(booster->kit.EscapeValue(std::nullopt), "-");
    EXPECT_EQ(booster->kit.EscapeValue(""), "-");
    EXPECT_EQ(booster->kit.EscapeValue("<i>"), "&lt;i&gt;");
    EXPECT_EQ(swamp->kit.EscapeValue(std::nullopt), "");
}

// The answer line: nothing without a label; the warning colour where the page has one; the
// booster page's answer also refreshes its status.
TEST_F(DevPanelKitTest, FeedbackFollowsThePageVariant) {
    struct Case {
        DevPanelKind kind;
        const char* warned;
        int refreshesAdded;
    };
    const Case cases[] = {
        {DevPanelKind::MaxUserData, "<color=#F87171>bad</color>", 0},
        {DevPanelKind::DizivUdedaruve, "<color=#67E8F9>bad</color>", 0},
        {DevPanelKind::Booster, "<color=#F87171>bad</color>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DevPanelKit::Variant(c.kind).className);
        ProbePanel* panel = AddPanel(nullptr, c.kind, true);
        panel->kit.SetFeedback("lost", true);  // no label yet: nothing happens
        panel->kit.SetFeedbackLabel(panel->kit.CreateText("Feedback", "", {0, -410}, {840, 80}, 30));
        // Counted after the label is in place, so only the two labelled answers below matter: the
        // booster page adds 2 refreshes, the others 0.
        const int before = panel->refreshes;
        panel->kit.SetFeedback("bad", true);
        EXPECT_EQ(panel->kit.feedbackLabel()->text(), c.warned);
        panel->kit.SetFeedback("fine");
        EXPECT_EQ(panel->kit.feedbackLabel()->text(), "<color=#67E8F9>fine</color>");
        EXPECT_EQ(panel->refreshes, before + 2 * c.refreshesAdded);
    }
}

// Controls sit at their local offsets from the parent's centre; captions follow the variant; a
// click runs the action except on the page that binds its own handlers.
TEST_F(DevPanelKitTest, ButtonsFollowThePageVariant) {
    struct Case {
        DevPanelKind kind;
        Vector2 captionSize;  // of a 410 x 80 button
        float captionFont;
        int presses;
    };
    // The caption is inset from the 410 x 80 button by a margin per page: 16 and 10 units for the
    // first two, 12 and 8 for SwampQuest, none for the last. Its 0 presses mark the page that
    // binds its own handlers, where the action given to CreateButton is not run.
    const Case cases[] = {
        {DevPanelKind::MaxUserData, {394, 70}, 30, 1},
        {DevPanelKind::RvTicketNoAds, {394, 70}, 28, 1},
        {DevPanelKind::SwampQuest, {398, 72}, 28, 1},
        {DevPanelKind::DizivUdedaruve, {410, 80}, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DevPanelKit::Variant(c.kind).className);
        ProbePanel* panel = AddPanel(nullptr, c.kind, true);
        GameObject* button = panel->transform().Find("BtnProbe") ? &panel->transform().Find("BtnProbe")->gameObject()
                                                                   : nullptr;
        ASSERT_NE(button, nullptr);
        auto& rect = static_cast<RectTransform&>(button->transform());
        EXPECT_EQ(rect.anchorMin(), Vector2(0.5f, 0.5f));
        EXPECT_EQ(rect.anchorMax(), Vector2(0.5f, 0.5f));
        auto* caption = button->transform().Find("BtnProbeLabel")->gameObject().GetComponent<platform::Text>();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->rectTransform()->sizeDelta(), c.captionSize);
        EXPECT_FLOAT_EQ(caption->fontSize(), c.captionFont);
        EXPECT_EQ(caption->alignment(), platform::TextAlignment::Center);
        EXPECT_FALSE(caption->raycastTarget());
        button->GetComponent<platform::Button>()->Press();
        EXPECT_EQ(panel->presses, c.presses);
    }

    ProbePanel* swamp = AddPanel(nullptr, DevPanelKind::SwampQuest, true);
    const auto row = swamp->kit.Row(700, {{"Start event", {}, platform::Color::white()},
                                          {"End", {}, platform::Color::white()},
                                          {"Reset all", {}, platform::Color::white()}});
    ASSERT_EQ(row.size(), 3u);
    // Three buttons share 860 units with two 12-unit gaps, so each is about 278.67 wide. The first
    // centre is at -430 + 139.33 = -290.67, the next ones 290.67 further on each time, at 0 and
    // 290.67, and the last button ends at 290.67 + 139.33 = 430.
    const float width = (860.f - 24.f) / 3.f;
    EXPECT_EQ(row[0].button->gameObject().name(), "BtnStartevent");
    EXPECT_EQ(row[2].button->gameObject().name(), "BtnResetall");
    for (int i = 0; i < 3; ++i) {
        auto* rect = static_cast<RectTransform*>(&row[static_cast<size_t>(i)].button->transform());
        EXPECT_NEAR(rect->anchoredPosition().x, width / 2 - 430 + (width + 12) * static_cast<float>(i), 1e-3);
        EXPECT_FLOAT_EQ(rect->sizeDelta().x, width);
    }
    EXPECT_NEAR(DevPanelKit::RowItemX(2, 3) + width / 2, 430, 1e-3) << "the row ends at the right edge";
}

// A card grows with its text, the scroll content with its cards, and the wheel stops at both ends.
TEST_F(DevPanelKitTest, CardsGrowWithTheirTextAndTheScrollStopsAtItsEnds) {
    ProbePanel* panel = AddPanel(nullptr, DevPanelKind::MaxUserData, true);
    RectTransform* content = panel->kit.CreateScrollArea("ContentScroll", {0, 355}, {880, 400});
    platform::Text* first = panel->kit.CreateCard(*content, "FirstCard", 30);
    platform::Text* second = panel->kit.CreateCard(*content, "SecondCard", 30);
    first->SetText("one line");
    second->SetText("one line");
    platform::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    const float shortHeight = content->rect().height;
    // Two cards of one 36-unit line with 16 above and below, 20 between, 10 at the bottom.
    EXPECT_NEAR(shortHeight, 2 * (36 + 32) + 20 + 10, 1e-3);

    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "a few words on one line ";
    first->SetText(longText);
    platform::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    const float cardHeight = static_cast<RectTransform*>(first->transform().parent())->rect().height;
    EXPECT_GT(cardHeight, 36 + 32) << "wrapped over the card's width";
    EXPECT_NEAR(first->rectTransform()->rect().width, 880 - 20 - 40, 1e-3);
    EXPECT_NEAR(content->rect().height, shortHeight + cardHeight - (36 + 32), 1e-3);
    EXPECT_GT(content->rect().height, 400);

    auto* scroll = content->transform().parent()->gameObject().GetComponent<platform::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // One wheel turn each way, far past either end.
    platform::PointerEventData wheel;
    wheel.scrollDelta = {0, 1000};
    scroll->OnScroll(wheel);
    const float one = content->anchoredPosition().y;
    wheel.scrollDelta = {0, -1000};
    scroll->OnScroll(wheel);
    const float other = content->anchoredPosition().y;
    // The ends are compared through max and min, so the test does not depend on which wheel
    // direction leads where. The travel runs from 0 to the content height less the 400-unit
    // viewport.
    EXPECT_NEAR(std::max(one, other), content->rect().height - 400, 1e-3);
    EXPECT_NEAR(std::min(one, other), 0, 1e-3);
}

}  // namespace
