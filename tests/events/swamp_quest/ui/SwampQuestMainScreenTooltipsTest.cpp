// The main screen's tooltips on an overlay canvas of 1080 x 1920: which text a tap on a leaf or the
// prize shows and where, a second tap on the same target closing it, sunk leaves, the gates, taps
// passing through avatars to their leaf, and the level bubble giving way to an open tooltip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../SwampQuestFakes.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "events/swamp_quest/SwampQuestRules.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "events/swamp_quest/ui/SwampQuestLeafPath.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "events/swamp_quest/ui/SwampQuestProfileView.h"
#include "events/swamp_quest/ui/SwampQuestTooltip.h"
#include "events/swamp_quest/ui/SwampQuestTutorial.h"
#include "events/swamp_quest/ui/SwampQuestWidgets.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestSupport.h"
#include "support/TempDir.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/UiTemplate.h"

// The player's leaf, the presentation flag and the tutorial wait are the screen's own state, left
// by its show and its presentations; these cases put the screen in the state they need directly.
struct SwampQuestMainScreenTestAccess {
    // Returned by reference so that a case can assign the private field as well as read it;
    // StandOn writes the step through this.
    static int32_t& UserStep(SwampQuestMainScreen& screen) { return screen._userStep; }
    static bool& Animating(SwampQuestMainScreen& screen) { return screen._animating; }
    static bool& TutorialPending(SwampQuestMainScreen& screen) { return screen._tutorialPending; }
};

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;
using platform::uitest::MakeImage;
using platform::uitest::MakeRect;
using platform::uitest::UiScene;
using Kind = SwampQuestTooltip::Kind;
using Screen = SwampQuestMainScreen;

// The avatar stands this far from its leaf's centre, inside the leaf's 150 x 150 rectangle.
const Vector3 kAvatarOnLeaf{20.f, 30.f, 0.f};

// A screen the size of the canvas: eight leaves zigzagging up (each a plain rectangle with an image
// for its art), the avatars' parent drawn over them with the player's avatar (an image), the prize,
// the level bubble, a one-stage tutorial and the plain tooltip widget on top; bound to an event
// whose run the case writes into the record.
class SwampQuestMainScreenTooltipsTest : public ::testing::Test {
  protected:
    // The order matters. The texts and the clock come first, then the record, then the event that
    // reads both. The screen is wired while its root is inactive and bound before activation, so
    // its first active frame already finds the path, the avatars, the tutorial, the tooltip and
    // the event.
    void SetUp() override {
        platform::Screen::SetSafeArea({0, 0, 1080, 1920});
        const auto folder = resources.path() / "Localization";
        std::filesystem::create_directories(folder);
        // Each term gets a short text of its own, so a compared string also tells which term was
        // chosen. The first takes a parameter: a count of 41 would show as "players 41".
        std::ofstream(folder / "English.json") << R"({"name": "English", "code": "en", "order": 0, "terms": {
            "SWAMP_QUEST_TUT_1": "players {[PARAM_0]}", "SWAMP_QUEST_TUT_2": "one level",
            "SWAMP_QUEST_TUT_3": "prize", "SWAMP_QUEST_TUT_4": "two levels",
            "SWAMP_QUEST_WAITING": "waiting"}})";
        ASSERT_EQ(localization.LoadFrom(folder), 1u);
        platform::LocalizationManager::SetInstance(&localization);
        settings = GameObject::Create("Settings")->AddComponent<SettingManager>();

        // Set before Run, which derives the start and milestone times of the run from this clock.
        time->now = platform::DateTime(2026, 10, 26, 10, 0, 0, platform::DateTimeKind::Utc);
        Run(/*stage=*/1, /*milestones=*/2);
        swampEvent = SwampQuestRegistry::AddForTests(std::make_unique<SwampQuestEvent>(
            SwampQuestDefinitions::List().front(), store, remote, time, [] { return 30; }));

        root = MakeRect("Screen", ui.canvasGo, {1080, 1920});
        root->SetActive(false);
        screen = root->AddComponent<Screen>();
        path = root->AddComponent<SwampQuestLeafPath>();
        screen->path = path;
        // The loop makes one point more than there are leaves: index 0 is the start area, 1 to 8
        // are the leaves. Odd steps stand at x -120 and even ones at 120, 180 apart in height, so
        // the 150 high rectangles never overlap. Leaf 3, for example, is at (-120, -220) and leaf
        // 4 at (120, -40).
        for (int i = 0; i <= SwampQuestLeafPath::LeafCount; ++i) {
            GameObject* leaf = MakeRect("Leaf" + std::to_string(i), root, {150, 150},
                                        {i % 2 ? -120.f : 120.f, -760.f + 180.f * i});
            MakeImage("Art", leaf, {150, 150});
            path->milestonePoints[static_cast<size_t>(i)] = &platform::uitest::RT(leaf);
        }
        // Created after the leaves, which makes it a later sibling drawn over them. The avatar
        // case depends on this: an avatar drawn under its leaf could not get in the way of a tap.
        profiles = MakeRect("Profiles", root, {1080, 1920});
        screen->profileRoot = &profiles->transform();
        avatar = MakeImage("User", profiles, {100, 120});
        screen->userProfile = avatar->AddComponent<SwampQuestProfileView>();
        // Spans 760 to 880 in height, while leaf 8 ends at 755, so a tap on the prize cannot land
        // on the top leaf.
        GameObject* coins = MakeImage("BigCoins", root, {200, 120}, {0, 820});
        // Switched off on purpose, so that the creation case can see the screen switch it on.
        coins->GetComponent<platform::Image>()->SetRaycastTarget(false);
        screen->bigCoins = coins->GetComponent<platform::Image>();
        bubble = MakeRect("Bubble", root, {200, 100});
        screen->timerBubble = &platform::uitest::RT(bubble);

        // Stays inactive until the root is active, and is there so that PlayIntro has a stage to
        // show in the case where the tutorial holds the screen.
        GameObject* tutorialGo = MakeRect("Tutorial", root, {1080, 1920});
        tutorialGo->SetActive(false);
        tutorial = tutorialGo->AddComponent<SwampQuestTutorial>();
        SwampQuestTutorial::Stage stage;
        GameObject* layer = MakeRect("Stage", tutorialGo, {1080, 1920});
        layer->SetActive(false);
        stage.root = layer;
        stage.tapClose = UiTemplate::ButtonChild(*layer, "TapClose", {0, 0}, {1080, 1920});
        tutorial->introStages = {stage};
        screen->tutorial = tutorial;

        // Created last under the root, so it lies over the leaves, the avatars and the prize.
        // While it is open, its blocker is what a pointer meets first.
        tooltip = SwampQuestTooltip::Create(*root);
        screen->tooltip = tooltip;
        screen->Bind(swampEvent);
        root->SetActive(true);
        tutorialGo->SetActive(true);
        // The frame lets the screen go through its own show before StandOn overrides the player's
        // step; in the other order the show could replace the step again.
        ui.engine.RunFrames(1);
        StandOn(2);
    }
    void TearDown() override {
        // The frame runs while the event, the texts and the shared services are still in place.
        // The resets after it clear static state that would otherwise reach the next test.
        ui.engine.RunFrames(1);
        SwampQuestRegistry::ResetForTests();
        SwampQuestFrame::ResetForTests();
        SwampQuestTimer::ResetForTests();
        SwampQuestCountSound::ResetForTests();
        LevelExitGate::ResetForTests();
        // The instance points at a member of this fixture and must be withdrawn before that member
        // is destroyed.
        platform::LocalizationManager::SetInstance(nullptr);
        platform::Time::SetTimeScale(1.f);
    }

    // A running run of the stage that cleared `milestones` milestones, a minute ago.
    void Run(int32_t stage, int32_t milestones) {
        // Bound by reference: the run is written into the state object the store already holds, so
        // the event made in SetUp works on the new run without being rebuilt.
        SwampQuestState& s = *store->state;
        // Clears everything first, including the result and the end time a previous Won left
        // behind.
        s = SwampQuestState{};
        s.stage = stage;
        // Times are Unix seconds. With the clock at 10:00 the run began at 9:00 and the last
        // milestone fell at 9:59.
        s.runStartUtc = SwampQuestTime::ToUnix(time->now) - 3600;
        s.lastMilestoneUtc = SwampQuestTime::ToUnix(time->now) - 60;
        s.milestoneIndex = milestones;
        s.firstRunDone = true;
        s.n1 = 80;
        s.winners = 3;
        s.seed = 7;
    }
    // All eight cleared; the others are still racing until the run's end.
    void Won() {
        // Must come first, since Run resets the whole state and would wipe the result and the end
        // time set below.
        Run(1, SwampQuestRules::MilestoneCount);
        store->state->result = SwampQuestResult::Win;
        store->state->endUtc = SwampQuestTime::ToUnix(time->now) + 3600;
    }
    // The player's avatar on a leaf, as the screen's layout leaves it.
    void StandOn(int32_t step) {
        // Changes only the screen and the avatar, not the record. A case that needs both to agree
        // calls Run with the same step.
        SwampQuestMainScreenTestAccess::UserStep(*screen) = step;
        avatar->transform().SetPosition(Leaf(step)->position() + kAvatarOnLeaf);
    }
    // The step is used as the index without a check, so it has to lie between 0 and LeafCount.
    RectTransform* Leaf(int32_t step) const { return path->milestonePoints[static_cast<size_t>(step)]; }
    std::string ShownText() const {
        // Null while no bubble is current. The marker text returned for that makes a failed
        // comparison readable instead of crashing.
        const RectTransform* current = tooltip->Current();
        const auto* text = current ? current->gameObject().GetComponentInChildren<platform::Text>(true) : nullptr;
        return text ? text->text() : "<none>";
    }
    // Where the shown bubble sits against a world point (canvas scale 1: world is screen pixels).
    Vector2 BubbleFrom(Vector3 anchor) const {
        // Dereferences the current bubble, so callers first make sure that a tooltip is open.
        const Vector3 at = tooltip->Current()->position();
        return {at.x - anchor.x, at.y - anchor.y};
    }
    int ButtonSounds() const {
        // Counts every button sound since the settings object was made. Cases therefore compare
        // with an earlier count, or know the total so far.
        int count = 0;
        for (EnumAudio audio : settings->PlayedSounds()) count += audio == EnumAudio::button;
        return count;
    }
    // Lets the bubble's fade and the tooltip's animation end.
    void Settle() { ui.engine.RunSeconds(0.6); }

    // Declared first and so destroyed last: the members below go while the scene and its engine
    // still exist.
    UiScene ui;
    test::TempDir resources;
    platform::LocalizationManager localization;
    SettingManager* settings = nullptr;
    // The same store is handed to the event, and keeping a handle here is what lets Run and Won
    // change the record under it.
    std::shared_ptr<swamp_test_fakes::MemoryStore> store =
        std::make_shared<swamp_test_fakes::MemoryStore>(std::make_shared<SwampQuestState>());
    std::shared_ptr<swamp_test_fakes::FakeRemote> remote = std::make_shared<swamp_test_fakes::FakeRemote>();
    std::shared_ptr<swamp_test_fakes::FakeClock> time = std::make_shared<swamp_test_fakes::FakeClock>();
    // The registry takes ownership of the event; this plain pointer is valid until ResetForTests
    // in TearDown.
    SwampQuestEvent* swampEvent = nullptr;
    GameObject* root = nullptr;
    GameObject* profiles = nullptr;
    GameObject* avatar = nullptr;
    GameObject* bubble = nullptr;
    Screen* screen = nullptr;
    SwampQuestLeafPath* path = nullptr;
    SwampQuestTutorial* tutorial = nullptr;
    SwampQuestTooltip* tooltip = nullptr;
};

TEST_F(SwampQuestMainScreenTooltipsTest, ALeafTapShowsTheTextOfItsLeafAtItsPlace) {
    // One count per step, the start area included, hence nine, and counts[step] belongs to that
    // leaf. They are read for the run at milestone 2 but expected again at steps 3, 7 and 8, so
    // the counts must not depend on how far the player got.
    const std::vector<int32_t> counts = swampEvent->PlayerCounts();
    ASSERT_EQ(counts.size(), 9u);
    // If two of these counts were equal, a tooltip showing the number of the wrong leaf would
    // still pass.
    ASSERT_NE(counts[3], counts[7]);
    ASSERT_NE(counts[7], counts[8]);
    const std::string at3 = "players " + std::to_string(counts[3]);
    const std::string at7 = "players " + std::to_string(counts[7]);
    const std::string at8 = "players " + std::to_string(counts[8]);
    enum class Anchor { LeafCentre, Avatar };
    struct Case {
        const char* name;
        int32_t stage;
        int32_t userStep;  // 8: a won run, the player waiting for the others
        SwampQuestPresentation mode;
        int32_t tap;
        Kind bubble;  // the kind whose bubble shows
        std::string text;
        Anchor anchor;
        Vector2 offset;
    };
    // Offsets from the anchor to the bubble, positive y being up. Leaf 4 at (120, -40) puts its
    // bubble at (123.5, 187); leaf 7 at (-120, 500) puts it at (-111.8, 257), under the leaf.
    const Vector2 leafOffset{3.5f, 227.f}, playersOffset{-57.6f, 220.f}, belowOffset{8.2f, -243.f};
    using P = SwampQuestPresentation;
    // The rows vary one thing at a time. Leaf 4 is double in stage 2 but single in stage 1, leaf 3
    // changes its text and its anchor once the player stands on it, and leaf 8 changes from
    // "waiting" to a count with the presentation mode alone.
    const Case cases[] = {
        {"a double milestone of stage 2", 2, 0, P::None, 4, Kind::Leaf, "two levels", Anchor::LeafCentre, leafOffset},
        {"a single milestone of stage 2", 2, 0, P::None, 3, Kind::Leaf, "one level", Anchor::LeafCentre, leafOffset},
        {"stage 1 has no double milestone", 1, 0, P::None, 4, Kind::Leaf, "one level", Anchor::LeafCentre, leafOffset},
        {"the player's own leaf: the players left, at the avatar", 1, 3, P::None, 3, Kind::Players, at3,
         Anchor::Avatar, playersOffset},
        {"leaf 7 opens below the leaf", 1, 3, P::None, 7, Kind::Below, "one level", Anchor::LeafCentre, belowOffset},
        {"leaf 8, double, below the leaf", 2, 3, P::None, 8, Kind::Below, "two levels", Anchor::LeafCentre,
         belowOffset},
        {"the player's own leaf 7 is below as well", 1, 7, P::None, 7, Kind::Below,
         "players " + std::to_string(counts[7]), Anchor::LeafCentre, belowOffset},
        {"finished: the player's leaf 8 says waiting", 1, 8, P::None, 8, Kind::Below, "waiting", Anchor::LeafCentre,
         belowOffset},
        {"finished: leaf 7 tells the players still in", 1, 8, P::None, 7, Kind::Below, at7, Anchor::LeafCentre,
         belowOffset},
        {"finished: a lower leaf explains its milestone", 1, 8, P::None, 5, Kind::Leaf, "one level",
         Anchor::LeafCentre, leafOffset},
        {"the others' final jump: leaf 8 tells the winners", 1, 8, P::OthersFinalJump, 8, Kind::Below, at8,
         Anchor::LeafCentre, belowOffset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with nothing open. Otherwise a tap would act on the tooltip of the row
        // before, and a repeated leaf would close it instead of opening.
        screen->CloseTooltipImmediate();
        // Step 8 always goes through Won, which writes stage 1 itself, so the stage column has no
        // effect in those rows.
        if (c.userStep == 8)
            Won();
        else
            Run(c.stage, c.userStep);
        screen->Setup(c.mode, nullptr, true);
        // After Setup, so that the layout done there cannot move the avatar or the step away from
        // what the row asks for.
        StandOn(c.userStep);

        const int sounds = ButtonSounds();
        screen->OnLeafClicked(c.tap);
        Settle();
        ASSERT_TRUE(tooltip->IsShowing());
        EXPECT_EQ(ButtonSounds(), sounds + 1);
        // Compares the bubble object itself, because leaf 4 and leaf 7 can show the same words in
        // different bubbles.
        EXPECT_EQ(tooltip->Current(), tooltip->BubbleOf(c.bubble));
        EXPECT_EQ(ShownText(), c.text);
        const Vector3 anchor = c.anchor == Anchor::Avatar ? avatar->transform().position() : Leaf(c.tap)->position();
        EXPECT_TRUE(platform::uitest::Near2(BubbleFrom(anchor), c.offset, 0.01f));
        EXPECT_EQ(screen->TooltipTarget(), c.tap);
    }
}

TEST_F(SwampQuestMainScreenTooltipsTest, TheSameTargetTogglesAnotherReTargetsAtOnce) {
    // Sent through the pointer rather than OnLeafClicked, so the hit test, the click relay and the
    // blocker all take part.
    platform::UIPointer::Click(&Leaf(4)->gameObject());
    Settle();
    ASSERT_TRUE(tooltip->IsShowing());
    EXPECT_EQ(screen->TooltipTarget(), 4);

    // Under the widget's blocker now: the tap is handed to the leaf, which re-targets.
    platform::UIPointer::Click(&Leaf(5)->gameObject());
    // Three frames are far less than the fade that a first opening waits for. The bubble is
    // already hidden, so a re-target that waited again would fail the position check.
    ui.engine.RunFrames(3);
    EXPECT_EQ(screen->TooltipTarget(), 5);
    EXPECT_TRUE(platform::uitest::Near2(BubbleFrom(Leaf(5)->position()), {3.5f, 227.f}, 0.01f))
        << "with no bubble to wait for, the new tooltip is there at once";

    // The second tap on leaf 5 also lands on the blocker; handed on to the leaf, it has to close
    // the tooltip and not open it anew.
    platform::UIPointer::Click(&Leaf(5)->gameObject());
    Settle();
    EXPECT_FALSE(tooltip->IsShowing());
    EXPECT_FALSE(screen->TooltipOpen());
    EXPECT_EQ(screen->TooltipTarget(), Screen::NoTarget);

    // The prize, tapped itself, and again through the blocker.
    platform::UIPointer::Click(&screen->bigCoins->gameObject());
    Settle();
    ASSERT_TRUE(tooltip->IsShowing());
    // The prize has a bubble kind and a target value of its own, so it toggles by the same rule as
    // a leaf without being mistaken for a step.
    EXPECT_EQ(tooltip->Current(), tooltip->BubbleOf(Kind::Coins));
    EXPECT_EQ(ShownText(), "prize");
    EXPECT_EQ(screen->TooltipTarget(), Screen::CoinsTarget);
    EXPECT_TRUE(platform::uitest::Near2(tooltip->Current()->anchoredPosition(), {0, 0}, 0.01f))
        << "the prize tooltip keeps the widget's own place";
    platform::UIPointer::Click(&screen->bigCoins->gameObject());
    Settle();
    EXPECT_FALSE(tooltip->IsShowing());
    EXPECT_FALSE(screen->TooltipOpen());
}

TEST_F(SwampQuestMainScreenTooltipsTest, ATapOnAnAvatarReachesTheLeafBelowIt) {
    // The record and the screen both say step 3, which makes leaf 3 the player's own and selects
    // the players bubble checked at the end.
    Run(1, 3);
    StandOn(3);
    ui.engine.RunFrames(1);
    // The avatar is drawn above the leaf and has an image, yet the hit test must skip it. Its
    // centre is only (20, 30) from the leaf's centre, inside the half size of 75, so the leaf is
    // what remains at that point.
    ASSERT_EQ(platform::UIPointer::TopmostAt(UiScene::ScreenOf(avatar)), &Leaf(3)->gameObject());
    platform::UIPointer::Click(avatar);
    Settle();
    ASSERT_TRUE(tooltip->IsShowing());
    EXPECT_EQ(screen->TooltipTarget(), 3);
    EXPECT_EQ(tooltip->Current(), tooltip->BubbleOf(Kind::Players));
}

TEST_F(SwampQuestMainScreenTooltipsTest, ASunkLeafOnlyClosesWhatShows) {
    // Leaf 2 is also where SetUp put the player, so being sunk has to win over being the player's
    // own leaf.
    path->MarkSunk(2);
    screen->OnLeafClicked(2);
    Settle();
    EXPECT_FALSE(screen->TooltipOpen());
    // A tap that opens nothing is silent as well.
    EXPECT_EQ(ButtonSounds(), 0);

    screen->OnLeafClicked(4);
    Settle();
    ASSERT_TRUE(tooltip->IsShowing());
    // With a tooltip open for leaf 4, the tap on the sunk leaf closes it and does not re-target to
    // leaf 2.
    screen->OnLeafClicked(2);
    Settle();
    EXPECT_FALSE(tooltip->IsShowing());
    EXPECT_FALSE(screen->TooltipOpen());
    EXPECT_EQ(screen->TooltipTarget(), Screen::NoTarget);
}

TEST_F(SwampQuestMainScreenTooltipsTest, NothingOpensWhileAPresentationOrTheTutorialHoldsTheScreen) {
    struct Case {
        const char* name;
        std::function<void()> hold;
        std::function<void()> release;
    };
    // Each row brings the screen into a holding state and out of it again, so the rows can share
    // one screen. The first two set a flag directly; the others go through the tutorial and Bind.
    const Case cases[] = {
        {"a presentation runs", [this] { SwampQuestMainScreenTestAccess::Animating(*screen) = true; },
         [this] { SwampQuestMainScreenTestAccess::Animating(*screen) = false; }},
        {"the tutorial is pending", [this] { SwampQuestMainScreenTestAccess::TutorialPending(*screen) = true; },
         [this] { SwampQuestMainScreenTestAccess::TutorialPending(*screen) = false; }},
        {"the tutorial shows", [this] { tutorial->PlayIntro(nullptr); }, [this] { tutorial->Stop(); }},
        {"no event is bound", [this] { screen->Bind(nullptr); }, [this] { screen->Bind(swampEvent); }},
    };
    path->MarkSunk(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An open tooltip stays as it is: even a sunk leaf's tap is ignored.
        screen->OnLeafClicked(5);
        Settle();
        ASSERT_TRUE(tooltip->IsShowing());
        // Applied only after the tooltip is open, since the same state would have kept it from
        // opening.
        c.hold();
        const int sounds = ButtonSounds();
        // Unheld, each of these would do something different: the sunk leaf 1 closes, leaf 5
        // toggles its own tooltip shut, and leaf 6 re-targets.
        for (int32_t step : {1, 5, 6}) screen->OnLeafClicked(step);
        screen->OnCoinsClicked();
        Settle();
        EXPECT_TRUE(tooltip->IsShowing());
        EXPECT_EQ(screen->TooltipTarget(), 5);
        EXPECT_EQ(ButtonSounds(), sounds);
        // Released before the close, so that the next row's first tap is accepted again.
        c.release();
        screen->CloseTooltipImmediate();
    }
    // Taps outside the leaves, and a screen without a widget.
    for (int32_t step : {0, -1, 9, Screen::NoTarget}) screen->OnLeafClicked(step);
    // Step 0 is the start area, and the other values lie outside 1 to 8. All are ignored before
    // they could be used as an index.
    EXPECT_FALSE(screen->TooltipOpen());
    screen->tooltip = nullptr;
    screen->OnLeafClicked(5);
    screen->OnCoinsClicked();
    EXPECT_FALSE(screen->TooltipOpen());
    // One sound for each of the four openings of leaf 5. The held taps, the steps out of range and
    // the taps without a widget add none.
    EXPECT_EQ(ButtonSounds(), 4);
}

TEST_F(SwampQuestMainScreenTooltipsTest, TheBubbleFadesOutFirstAndReturnsOnlyAfterThePlayersClose) {
    ASSERT_TRUE(bubble->activeSelf());
    ASSERT_TRUE(screen->BubbleShown());
    // SetUp adds no group to the bubble by hand; the fade needs one, so the screen has to provide
    // it.
    auto* group = bubble->GetComponent<platform::CanvasGroup>();
    ASSERT_NE(group, nullptr);

    screen->OnLeafClicked(5);
    // TooltipOpen is true from the tap on, while IsShowing turns true only when the widget
    // appears. Between the two the level bubble is fading out.
    EXPECT_TRUE(screen->TooltipOpen());
    ui.engine.RunSeconds(0.15);
    EXPECT_FALSE(tooltip->IsShowing()) << "the bubble fades first";
    EXPECT_LT(group->alpha(), 1.f);
    // 0.35 s after the tap the fade is over: the bubble is inactive and the tooltip has taken its
    // place.
    ui.engine.RunSeconds(0.2);
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_TRUE(tooltip->IsShowing());

    // Hiding the widget itself counts as the player's close and brings the bubble back, unlike
    // CloseTooltipImmediate below.
    tooltip->Hide();  // the player's tap elsewhere
    Settle();
    EXPECT_FALSE(screen->TooltipOpen());
    EXPECT_TRUE(bubble->activeSelf()) << "back after the player's close";
    EXPECT_TRUE(screen->BubbleShown());
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);

    // Closed by the screen while the bubble still fades: the tooltip never comes.
    screen->OnLeafClicked(4);
    // 0.1 s is still inside the fade, so the tooltip is only pending. The close must cancel it, or
    // it would appear during Settle.
    ui.engine.RunSeconds(0.1);
    screen->CloseTooltipImmediate();
    Settle();
    EXPECT_FALSE(tooltip->IsShowing());
    EXPECT_FALSE(screen->TooltipOpen());
    EXPECT_FALSE(bubble->activeSelf()) << "the screen's own close leaves the bubble hidden";

    // Closed by the screen once shown: the bubble stays hidden too.
    screen->SetBubbleVisible(true, false);
    // The bubble was left hidden by the step before and has just been switched on again without a
    // fade, so this tap runs the full sequence once more.
    screen->OnLeafClicked(4);
    Settle();
    ASSERT_TRUE(tooltip->IsShowing());
    screen->CloseTooltipImmediate();
    Settle();
    EXPECT_FALSE(tooltip->IsShowing());
    EXPECT_FALSE(screen->TooltipOpen());
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_FALSE(screen->BubbleShown());
}

TEST_F(SwampQuestMainScreenTooltipsTest, TapTargetsArePreparedOnCreation) {
    for (int32_t step = 1; step <= SwampQuestLeafPath::LeafCount; ++step) {
        SCOPED_TRACE(step);
        GameObject& leaf = Leaf(step)->gameObject();
        // The leaves were made as plain rectangles with nothing to hit, so the area found here was
        // added by the screen.
        const auto* area = leaf.GetComponent<SwampQuestHitArea>();
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->raycastTarget());
        // The art no longer takes hits, so a tap is reported on the leaf object that carries the
        // relay, not on its child.
        EXPECT_FALSE(leaf.transform().Find("Art")->gameObject().GetComponent<platform::Image>()->raycastTarget());
        EXPECT_NE(leaf.GetComponent<SwampQuestClickRelay>(), nullptr);
    }
    EXPECT_EQ(Leaf(0)->gameObject().GetComponent<SwampQuestClickRelay>(), nullptr) << "the start area is no leaf";
    EXPECT_TRUE(screen->bigCoins->raycastTarget());
    // This is what lets taps fall through the avatars: the group on their common parent covers
    // every avatar under it, bots included.
    EXPECT_FALSE(profiles->GetComponent<platform::CanvasGroup>()->blocksRaycasts());
    // An inactive widget has no blocker in the way, so the first tap reaches the leaf directly.
    EXPECT_FALSE(tooltip->gameObject().activeSelf());
}

// The shipped template: nothing it draws over the board keeps a tap from a leaf, an avatar's leaf
// or the prize.
class SwampQuestMainScreenTooltipsTemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Screen::SetSafeArea({0, 0, 1080, 1920});
        // Runs before RegisterTemplates and notes only the keys that are still missing, so
        // TearDown removes what this test added and leaves templates that were there before.
        for (const char* key : {"SwampQuest/MainBotAvatar", "SwampQuest/MainSinkMask", "SwampQuest/MainSplash",
                                Screen::UserDefaultFrameTemplate, Screen::TemplateName})
            if (!platform::Templates::Has(key)) added.push_back(key);
        Screen::RegisterTemplates();
        swampEvent = SwampQuestRegistry::AddForTests(std::make_unique<SwampQuestEvent>(
            SwampQuestDefinitions::List().front(), store, remote, time, [] { return 30; }));
    }
    void TearDown() override {
        // Lets the engine finish a frame before the templates and the event are taken away.
        ui.engine.RunFrames(1);
        for (const char* key : added) platform::Templates::Unregister(key);
        SwampQuestRegistry::ResetForTests();
        SwampQuestFrame::ResetForTests();
        SwampQuestTimer::ResetForTests();
        SwampQuestCountSound::ResetForTests();
    }

    UiScene ui;
    std::vector<const char*> added;
    std::shared_ptr<swamp_test_fakes::MemoryStore> store =
        std::make_shared<swamp_test_fakes::MemoryStore>(std::make_shared<SwampQuestState>());
    std::shared_ptr<swamp_test_fakes::FakeRemote> remote = std::make_shared<swamp_test_fakes::FakeRemote>();
    std::shared_ptr<swamp_test_fakes::FakeClock> time = std::make_shared<swamp_test_fakes::FakeClock>(
        platform::DateTime(2026, 10, 26, 10, 0, 0, platform::DateTimeKind::Utc));
    SwampQuestEvent* swampEvent = nullptr;
};

TEST_F(SwampQuestMainScreenTooltipsTemplateTest, EveryLeafTheAvatarsAndThePrizeTakeTheirTaps) {
    GameObject* root = platform::Templates::Build(Screen::TemplateName, &ui.canvasGo->transform());
    ASSERT_NE(root, nullptr);
    auto* screen = root->GetComponent<Screen>();
    ASSERT_NE(screen, nullptr);
    // Bound before activation, as in the other fixture, so the first show already has its event.
    screen->Bind(swampEvent);
    root->SetActive(true);
    ui.engine.RunFrames(2);
    SwampQuestLeafPath* board = screen->path.Get();
    ASSERT_NE(board, nullptr);

    // One after the other: from the second on, through the open tooltip's blocker.
    for (int32_t step = 1; step <= SwampQuestLeafPath::LeafCount; ++step) {
        SCOPED_TRACE(step);
        // No close between the taps, so each step must replace the target of the one before. A
        // drawing that swallowed the tap would leave the old step as the target.
        platform::UIPointer::Click(&board->milestonePoints[static_cast<size_t>(step)]->gameObject());
        ui.engine.RunSeconds(0.6);
        EXPECT_EQ(screen->TooltipTarget(), step);
        EXPECT_TRUE(screen->tooltip->IsShowing());
    }
    platform::UIPointer::Click(&screen->bigCoins->gameObject());
    ui.engine.RunSeconds(0.6);
    EXPECT_EQ(screen->TooltipTarget(), Screen::CoinsTarget);

    // The player's avatar over leaf 3 (the layout would put it there for a third milestone).
    GameObject& user = screen->userProfile->gameObject();
    // Moved by hand because the record holds no milestones. Only the target is checked afterwards,
    // as the screen does not regard leaf 3 as the player's own.
    user.transform().SetPosition(board->milestonePoints[3]->position());
    ui.engine.RunFrames(1);
    platform::UIPointer::Click(&user);
    ui.engine.RunSeconds(0.6);
    EXPECT_EQ(screen->TooltipTarget(), 3);
}

}  // namespace
