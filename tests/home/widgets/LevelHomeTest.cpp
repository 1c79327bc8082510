// The home level path: node faces and fading, the nightmare slots with their reveal, cancel and
// finish-now, the real-time schedules and the idle wait; and the tab swipe over the home pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "framework/events/GameConst.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/flow/HomeFlowManager.h"
#include "home/widgets/ButtonPlayHome.h"
#include "home/widgets/ItemLevelHome.h"
#include "home/widgets/LevelHome.h"
#include "home/widgets/LevelHomeNightmare.h"
#include "home/widgets/MenuBarButton.h"
#include "home/widgets/MenuBarManager.h"
#include "home/widgets/SwipeUIRaycast.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;

// A scripted nightmare event that records what the path asked it to run.
class FakeNightmare : public LevelHomeNightmare {
  public:
    // Empty means that there is no event to show. A list holds one entry a node, in path order.
    std::optional<std::vector<DizivUdedaruveHomeSlot>> slots;
    bool revealed = false;
    int marks = 0;
    // These times are fixed answers that do not count down, so a test that lets time pass relies
    // on the schedule the path made from them, or changes them itself.
    std::optional<double> untilStart;
    std::optional<double> untilEnd;
    bool canJoin = false;
    bool waitingForEnd = false;
    bool canRunEnd = false;
    int starts = 0;
    int ends = 0;
    std::vector<double> endTimes;

    // The level and count that the path passes in are ignored, so a test has to prepare a list
    // that suits the player's level, 14 in this fixture.
    std::optional<std::vector<DizivUdedaruveHomeSlot>> GetHomeSlots(int32_t, int32_t) override { return slots; }
    bool IsHomeSlotsRevealed() override { return revealed; }
    // Marking also turns the revealed answer to true, so the path finds its slots revealed from
    // then on. The counter shows whether it marked them more than once.
    void MarkHomeSlotsRevealed() override {
        revealed = true;
        ++marks;
    }
    void RecoverInterruptedNightmare() override {}
    bool CanJoin(int32_t) override { return canJoin; }
    bool TryGetTimeUntilStart(int32_t, double& seconds) override { return Give(untilStart, seconds); }
    bool TryGetTimeUntilEnd(double& seconds) override { return Give(untilEnd, seconds); }
    bool IsWaitingForEndFlow() override { return waitingForEnd; }
    bool CanRunEndFlow() override { return canRunEnd; }
    bool IsRunningEnd() override { return false; }
    bool IsAutoEndBlockedThisVisit() override { return false; }
    bool IsEndDeferredThisVisit() override { return false; }
    platform::Routine RunStart() override {
        ++starts;
        co_return;
    }
    // Returns without waiting and leaves waitingForEnd as it was, which is how a test plays an end
    // that did not settle the event.
    platform::Routine RunEnd() override {
        ++ends;
        // Stamped in real time so that a test can measure the gap between two runs.
        endTimes.push_back(platform::Time::realtimeSinceStartupAsDouble());
        co_return;
    }
    platform::Routine RunEndFromClick() override { co_return; }

  private:
    // An empty value answers false and leaves the caller's number untouched.
    static bool Give(const std::optional<double>& value, double& seconds) {
        if (value) seconds = *value;
        return value.has_value();
    }
};

// Level 14 is normal in the catalogue, 15 hard and 50 very hard.
class LevelPathTest : public ::testing::Test {
  protected:
    // The record and the event are installed before any path is built, because the path reads both
    // when it sets itself up. The tick lets the audio object start before a test counts its
    // sounds.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        auto record = GameData::CreateGameData();
        record->level = 14;
        GameData::Install(std::move(record));
        LevelHomeNightmare::Install(&event);
        audio = GameObject::Create("Audio")->AddComponent<SettingManager>();
        engine->Tick();
    }
    // Takes back the global state. The engine is left to the destruction of the members, so the
    // scene still exists when this method ends.
    void TearDown() override {
        LevelHomeNightmare::Install(nullptr);
        HomeAutoPopupGate::Init(nullptr);
        MediationManager::IsShowingAds = false;
        GameData::Install(nullptr);
    }

    // Builds the path with its play button and the button's three faces, but does not call Init,
    // so a test can still change the event first. The scope object lives until the return, which
    // means the whole tree is wired when it closes.
    LevelHome* MakePath() {
        platform::ConstructionScope scope;
        auto* root = GameObject::CreateWith<platform::RectTransform>("LevelHome");
        auto* path = root->AddComponent<LevelHome>();
        auto* play = GameObject::CreateWith<platform::RectTransform>("ButtonPlayHome", &root->transform());
        auto* button = play->AddComponent<ButtonPlayHome>();
        button->btnPlayNormal = UiTemplate::ButtonChild(*play, "Normal");
        button->btnPlayHard = UiTemplate::ButtonChild(*play, "Hard");
        button->btnPlayVeryHard = UiTemplate::ButtonChild(*play, "VeryHard");
        path->buttonPlayHome = button;
        return path;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Tick();
    }
    // Adding 0.5 rounds to the nearest frame, since the cast alone would cut a product that lands
    // just below a whole number. 0.25 s gives 15 frames.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // One letter a node: n normal level, N nightmare slot.
    static std::string Kinds(const LevelHome* path) {
        std::string kinds;
        // A node that is gone counts as a plain level, so the text has one letter for each entry
        // of the list.
        for (const auto& item : path->Items()) kinds += item && item->IsNightmare ? 'N' : 'n';
        return kinds;
    }
    // Counts what really hangs under the holder, inactive nodes included, and so finds leftovers
    // that the path's own list no longer names. Nodes already destroyed but not yet removed are
    // skipped.
    static int NodesUnderHolder(const LevelHome* path) {
        int count = 0;
        for (auto* item : path->itemHolder->gameObject().GetComponentsInChildren<ItemLevelHome>(true))
            if (platform::IsAlive(item)) ++count;
        return count;
    }
    // Counts from the start of the test, not from the last call.
    size_t Played(EnumAudio sound) const {
        const auto& played = audio->PlayedSounds();
        return static_cast<size_t>(std::count(played.begin(), played.end(), sound));
    }
    // Normal slots take the levels from 14 upwards, while a nightmare slot gets 0 and uses up no
    // level. For {1, 4} the row is 14, nightmare, 15, 16, nightmare, 17, 18.
    static std::vector<DizivUdedaruveHomeSlot> SlotsWithNightmareAt(std::vector<int> nightmares) {
        std::vector<DizivUdedaruveHomeSlot> slots;
        int level = 14;
        for (int i = 0; i < 7; ++i) {
            const bool nightmare = std::find(nightmares.begin(), nightmares.end(), i) != nightmares.end();
            slots.push_back({nightmare, nightmare ? 0 : level++});
        }
        return slots;
    }
    // Gives the gate a callback that does nothing and fires it at once. The two tests that wait
    // for an idle home call this before they build the path.
    void MakeHomeIdle() {
        HomeAutoPopupGate::Init([] {});
        HomeAutoPopupGate::FireIfIdle();
    }

    test::TempDir dir;
    // Outlives the engine: the path stops listening to it when the engine tears the scene down.
    FakeNightmare event;
    std::unique_ptr<platform::Engine> engine;
    // Owned by its object in the engine's scene; this pointer is just for reading the played
    // sounds.
    SettingManager* audio = nullptr;
};

TEST_F(LevelPathTest, OpacityFallsFromTheFourthNode) {
    // From order 2 to order 6 the opacity falls from 1 to 0.05 in four equal steps of 0.2375:
    // order 3 gives 1 - 0.2375 = 0.7625 and order 5 gives 1 - 0.7125 = 0.2875. Order 9 shows that
    // it stays at 0.05 after that.
    const std::vector<std::pair<int32_t, float>> cases{{0, 1.f},      {1, 1.f},     {2, 1.f},  {3, 0.7625f},
                                                       {4, 0.525f},   {5, 0.2875f}, {6, 0.05f}, {9, 0.05f}};
    for (const auto& [order, alpha] : cases) EXPECT_FLOAT_EQ(ItemLevelHome::GetOpacityForOrder(order), alpha) << order;
}

TEST_F(LevelPathTest, WithoutTheEventSevenLevelsFadeAFrameAfterTheBuild) {
    LevelHome* path = MakePath();
    path->Init();
    // Stops the test here if the count is off, because the loop below indexes seven nodes.
    ASSERT_EQ(path->Items().size(), 7u);
    EXPECT_EQ(Kinds(path), "nnnnnnn");
    // The fade waits for the end of the frame, once the layout placed the nodes.
    for (const auto& item : path->Items()) EXPECT_FLOAT_EQ(item->Alpha(), 1.f);
    engine->Tick();
    const std::vector<float> alphas{1, 1, 1, 0.7625f, 0.525f, 0.2875f, 0.05f};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(path->Items()[i]->Alpha(), alphas[i]) << "order " << i;
        EXPECT_EQ(path->Items()[i]->txtLevelNormal->text(), std::to_string(14 + i));
    }
    // The difficulty is written after a level that is not normal, so 15 is the one marked entry in
    // this range.
    EXPECT_EQ(path->DescribePath(), "14, 15 hard, 16, 17, 18, 19, 20");
    // A second show reuses the nodes.
    path->Init();
    // Counted under the holder and not in the list, so nodes left over from the first build would
    // show.
    EXPECT_EQ(NodesUnderHolder(path), 7);
}

TEST_F(LevelPathTest, TheFirstNodeShowsTheCurrentFaceOfItsMode) {
    // Each digit stands for one object, 1 when it is active. "00100010101" has ones at places 3,
    // 7, 9 and 11: the hard face, the hard highlight, the hard icon and the box. The current face
    // is off there, so a hard level in first place shows its hard face instead.
    struct Case {
        int32_t level;
        // current, normal, hard, very hard, nightmare, highlights n/h/vh, hard icon, super icon, box
        const char* objects;
        bool play;
    };
    const std::vector<Case> cases{
        {14, "10000100000", false},
        {15, "00100010101", true},
        {50, "00010001011", true},
    };
    for (const auto& c : cases) {
        // Set before the path is built, since the first node takes its level from the record.
        GameData::Instance()->level = c.level;
        LevelHome* path = MakePath();
        path->Init();
        ItemLevelHome* first = path->Items().front().Get();
        std::string shown;
        // The order of this list is the order of the digits in the table; change both together.
        for (auto* object : {&first->stateCurrent, &first->stateNormal, &first->stateHard, &first->stateVeryHard,
                             &first->stateNightmare, &first->objHighlightNormal, &first->objHighlightHard,
                             &first->objHighlightVeryHard, &first->hardIcon, &first->superhardIcon})
            shown += (*object)->activeSelf() ? '1' : '0';
        // The box is held as an animator and not as a game object, so it cannot join the list
        // above and adds its digit last.
        shown += first->hardBox->gameObject().activeSelf() ? '1' : '0';
        EXPECT_EQ(shown, c.objects) << "level " << c.level;
        EXPECT_EQ(first->hardBox->GetBool(ItemLevelHome::Play()), c.play) << "level " << c.level;
        EXPECT_EQ(first->txtLevelCurrent->text(), std::to_string(c.level));
        // The second node is never current: a plain level shows its normal face.
        EXPECT_FALSE(path->Items()[1]->stateCurrent->activeSelf());
        EXPECT_FALSE(path->Items()[1]->hardBox->gameObject().activeSelf());
        // Switches this row's path off before the next row builds its own beside it.
        path->gameObject().SetActive(false);
    }
}

TEST_F(LevelPathTest, UnrevealedSlotsShowPlainLevelsUntilTheRevealRuns) {
    // The event has slots but its revealed flag is still false, so the path must keep them back
    // and draw plain levels.
    event.slots = SlotsWithNightmareAt({1, 4});
    auto* flow = GameObject::Create("HomeFlow")->AddComponent<HomeFlowManager>();
    LevelHome* path = MakePath();
    path->Init();
    EXPECT_EQ(Kinds(path), "nnnnnnn");
    EXPECT_TRUE(path->IsRevealPending());

    ASSERT_TRUE(path->StartNightmareRevealNow());
    EXPECT_TRUE(flow->IsFlowPending) << "the auto-popup flow waits for the animation";
    EXPECT_TRUE(path->IsNightmareRevealRunning());
    EXPECT_TRUE(path->StartNightmareRevealNow()) << "a running reveal answers true";
    // The reveal stops being pending when the animation starts, while the event is marked when it
    // ends. In between, the running flag is what tells that a reveal is under way.
    EXPECT_FALSE(path->IsRevealPending());
    EXPECT_EQ(Played(EnumAudio::nightmare_level_shift), 1u);
    EXPECT_EQ(event.marks, 0) << "marked only once the animation ended";

    // One second is longer than the whole animation, so all that follows is the settled state.
    Seconds(1.0);
    EXPECT_FALSE(path->IsNightmareRevealRunning());
    EXPECT_EQ(Kinds(path), "nNnnNnn");
    EXPECT_EQ(event.marks, 1);
    EXPECT_FALSE(flow->IsFlowPending);
    EXPECT_EQ(Played(EnumAudio::nightmare_appear), 1u);
    // A slot pushed in among seven nodes moves others off the end, and those must be destroyed,
    // not just dropped from the list.
    EXPECT_EQ(NodesUnderHolder(path), 7) << "the nodes pushed off the path are gone";
    // The normal slots carry the levels the event gives them.
    EXPECT_EQ(path->Items()[2]->txtLevelNormal->text(), "15");
    EXPECT_FLOAT_EQ(path->Items()[1]->transform().localScale().x, 1.f);

    // The mark set the event's flag, so a new request finds nothing to reveal and answers false.
    EXPECT_FALSE(path->StartNightmareRevealNow()) << "already revealed";
}

TEST_F(LevelPathTest, PlayDuringTheRevealFinishesItAndMarksTheSlotsFirst) {
    event.slots = SlotsWithNightmareAt({0});
    LevelHome* path = MakePath();
    path->Init();
    ASSERT_TRUE(path->StartNightmareRevealNow());
    // Five frames are about 0.08 s, which is in the middle of the animation.
    Frames(5);
    ASSERT_TRUE(path->IsNightmareRevealRunning());

    // Calls the button's hook directly. The checks that follow come before the next tick, so the
    // reveal has to be finished, marked and redrawn inside this one call.
    path->buttonPlayHome->BeforePlayNightmare();
    EXPECT_EQ(event.marks, 1);
    EXPECT_FALSE(path->IsNightmareRevealRunning());
    EXPECT_EQ(Kinds(path), "Nnnnnnn");
    EXPECT_TRUE(path->buttonPlayHome->IsNightmareShown());
    // A node destroyed by the finish leaves the holder at the end of the frame, so the count waits
    // one tick.
    engine->Tick();
    EXPECT_EQ(NodesUnderHolder(path), 7) << "the node the reveal inserted is gone";

    // With the first node a slot and nothing pending, a second press changes nothing.
    path->buttonPlayHome->BeforePlayNightmare();
    EXPECT_EQ(event.marks, 1);
    // Gives an animation that was not really stopped the time to change the path after all.
    Seconds(1.0);
    EXPECT_EQ(Kinds(path), "Nnnnnnn");
}

TEST_F(LevelPathTest, ARevealCutByDisablingIsPendingAgainAndRestoredOnEnable) {
    event.slots = SlotsWithNightmareAt({2});
    auto* flow = GameObject::Create("HomeFlow")->AddComponent<HomeFlowManager>();
    LevelHome* path = MakePath();
    path->Init();
    ASSERT_TRUE(path->StartNightmareRevealNow());
    Frames(5);
    ASSERT_TRUE(flow->IsFlowPending);
    // Disabling ends the running animation at once: the flow is released and the reveal is pending
    // again before any tick.
    path->gameObject().SetActive(false);
    EXPECT_FALSE(flow->IsFlowPending) << "the cancel lifts what the reveal held";
    EXPECT_TRUE(path->IsRevealPending());
    EXPECT_FALSE(path->IsNightmareRevealRunning());
    // One tick while disabled and one after enabling let destroyed nodes leave and the restored
    // path settle before it is read.
    engine->Tick();
    path->gameObject().SetActive(true);
    engine->Tick();
    EXPECT_EQ(Kinds(path), "nnnnnnn");
    EXPECT_EQ(NodesUnderHolder(path), 7);
    // The fourth node has its usual opacity back, so the restore repairs the fade as well as the
    // kinds.
    EXPECT_FLOAT_EQ(path->Items()[3]->Alpha(), 0.7625f);
    // A reveal that was cut short does not count as seen; a mark here would keep the player from
    // getting it again.
    EXPECT_EQ(event.marks, 0);
    // The reveal can be played again.
    ASSERT_TRUE(path->StartNightmareRevealNow());
    Seconds(1.0);
    EXPECT_EQ(Kinds(path), "nnNnnnn");
}

TEST_F(LevelPathTest, TheEventEndingWhileSlotsShowRebuildsOneSecondLater) {
    event.slots = SlotsWithNightmareAt({1});
    // Already revealed, so Init draws the slot at once and there is no animation to wait for.
    event.revealed = true;
    // The end comes after 5 s and the rebuild 1 s later, at 6 s. The two waits below stop on
    // either side of it, at 5.9 s and at 6.1 s.
    event.untilEnd = 5.0;
    LevelHome* path = MakePath();
    path->Init();
    EXPECT_EQ(Kinds(path), "nNnnnnn");
    EXPECT_TRUE(path->IsSlotClearScheduled());
    // The event ends: no slots, no end time.
    event.slots.reset();
    // With the end time gone the path cannot ask again, so it has to go by the schedule it made in
    // Init.
    event.untilEnd.reset();
    Seconds(5.9);
    EXPECT_EQ(Kinds(path), "nNnnnnn");
    EXPECT_EQ(Played(EnumAudio::nightmare_disappear), 0u);
    Seconds(0.2);
    EXPECT_EQ(Kinds(path), "nnnnnnn");
    EXPECT_EQ(Played(EnumAudio::nightmare_disappear), 1u);
    EXPECT_FALSE(path->IsSlotClearScheduled());
}

TEST_F(LevelPathTest, TheServiceRefreshSynchronisesTheShownSlots) {
    event.slots = SlotsWithNightmareAt({3});
    event.revealed = true;
    LevelHome* path = MakePath();
    path->Init();
    EXPECT_EQ(Kinds(path), "nnnNnnn");
    event.slots = SlotsWithNightmareAt({5});
    // Checked without a tick: the path redraws inside the call. The second event further down
    // leads to the same update and here takes the slots away.
    event.ServerStateRefreshed.Invoke();
    EXPECT_EQ(Kinds(path), "nnnnnNn");
    event.slots.reset();
    event.HomeIconStateChanged.Invoke();
    EXPECT_EQ(Kinds(path), "nnnnnnn");
    // Once destroyed the path no longer listens.
    GameObject::DestroyImmediate(&path->gameObject());
    // The event object lives on after the path, so a listener left behind would run on a destroyed
    // object.
    event.ServerStateRefreshed.Invoke();
}

TEST_F(LevelPathTest, TheAutoStartWaitsTheMarginAndAStableIdleHome) {
    event.untilStart = 3.0;
    event.canJoin = true;
    MakeHomeIdle();
    MediationManager::IsShowingAds = true;  // an advertisement keeps the home busy
    LevelHome* path = MakePath();
    path->Init();
    ASSERT_TRUE(path->IsAutoStartScheduled());
    // 5 s are past the 3 s to the start plus the margin, so the advertisement is all that still
    // holds the start back.
    Seconds(5.0);
    EXPECT_EQ(event.starts, 0);
    MediationManager::IsShowingAds = false;
    Seconds(0.2);
    EXPECT_EQ(event.starts, 0) << "idle must hold 0.3 s";
    // Breaks the idle time after 0.2 s. Without a restart of the wait, the 0.25 s that follow
    // would add up to 0.45 s and start the event too early.
    MediationManager::IsShowingAds = true;
    Seconds(0.2);
    MediationManager::IsShowingAds = false;
    Seconds(0.25);
    EXPECT_EQ(event.starts, 0) << "a break restarts the idle wait";
    // Now the home has been idle for 0.35 s without a break, which is over the 0.3 s it must hold.
    Seconds(0.1);
    EXPECT_EQ(event.starts, 1);
    EXPECT_FALSE(path->IsAutoStartScheduled());
    // The event still answers that it can be joined, so this shows that one schedule leads to one
    // start.
    Seconds(5.0);
    EXPECT_EQ(event.starts, 1);
}

TEST_F(LevelPathTest, TheEndFlowNeverRunsByItselfInTheVisitTheEventWasSeenRunning) {
    auto* flow = GameObject::Create("HomeFlow")->AddComponent<HomeFlowManager>();
    // The path remembers the number of the visit in which it saw the event running, so the test
    // gives visits explicit numbers.
    flow->HomeVisitCount = 3;
    event.waitingForEnd = true;
    event.canRunEnd = true;
    MakeHomeIdle();

    // Seen running in this visit: the end waits for a later visit.
    event.untilEnd = 30.0;
    LevelHome* path = MakePath();
    path->Init();
    EXPECT_EQ(path->NightmareActiveVisit(), 3);
    Seconds(3.0);
    EXPECT_EQ(event.ends, 0);
    EXPECT_FALSE(path->IsEndAtHomeScheduled());

    // The next visit finds the event over: the end runs after the check interval and the idle
    // wait, and again 10 s later while the event still waits for it.
    event.untilEnd.reset();
    flow->HomeVisitCount = 4;
    const double start = platform::Time::realtimeSinceStartupAsDouble();
    // The same path is set up again for the new visit. The event is no longer running, so the
    // remembered number stays 3, and 4 differs from it.
    path->Init();
    EXPECT_EQ(path->NightmareActiveVisit(), 3);
    Seconds(3.0);
    ASSERT_EQ(event.ends, 1);
    // The tolerance of 0.05 s is three frames, enough for waits that end on a frame border.
    EXPECT_NEAR(event.endTimes[0] - start, LevelHome::EndCheckInterval + 0.3, 0.05);
    Seconds(13.0);
    ASSERT_EQ(event.ends, 2);
    // A retry goes through the pause, the check interval and the idle wait again, so the gap is
    // the sum of all three.
    EXPECT_NEAR(event.endTimes[1] - event.endTimes[0],
                LevelHome::EndRetryAfterFailure + LevelHome::EndCheckInterval + 0.3, 0.05);
    event.waitingForEnd = false;
    // Longer than the pause between two tries, so a further run would be seen if the schedule were
    // still alive.
    Seconds(15.0);
    EXPECT_EQ(event.ends, 2);
    EXPECT_FALSE(path->IsEndAtHomeScheduled());
}

// ------------------------------------------------------------------ swipe

class SwipeTest : public LevelPathTest {
  protected:
    void SetUp() override {
        LevelPathTest::SetUp();
        // Input is global, so a finger left down by an earlier test would disturb the first drag.
        platform::Input::Reset();
        platform::Screen::SetSize(1080, 1920);
        canvas = GameObject::CreateWith<platform::RectTransform>("Canvas");
        canvas->AddComponent<platform::Canvas>();
        canvas->AddComponent<platform::GraphicRaycaster>();
        GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();

        bar = GameObject::CreateWith<platform::RectTransform>("MenuBar")->AddComponent<MenuBarManager>();
        // The three pages are made the same way and differ just by the field that holds them.
        for (auto* page : {&bar->rectShop, &bar->rectHome, &bar->rectCard})
            *page = static_cast<platform::RectTransform*>(
                &GameObject::CreateWith<platform::RectTransform>("Page", &canvas->transform())->transform());
        auto* area = GameObject::CreateWith<platform::RectTransform>("SwipeArea", &canvas->transform());
        static_cast<platform::RectTransform&>(area->transform()).SetSizeDelta({1080, 1920});
        offer = GameObject::CreateWith<platform::RectTransform>("Offer", &canvas->transform());
        static_cast<platform::RectTransform&>(offer->transform()).SetSizeDelta({1080, 200});
        // The screen's middle is at y 960, so the offer's centre is at 1560 and it covers 1460 to
        // 1660. Drags at y 900 pass well below it.
        static_cast<platform::RectTransform&>(offer->transform()).SetAnchoredPosition({0, 600});
        // The image gives the raycast something to hit, and the tag set next is what marks the hit
        // as one that must not start a swipe.
        offer->AddComponent<platform::Image>();
        offer->SetTag(SwipeUIRaycast::TAG_IGNORE_SWIPE);

        // The bar needs this button to offer the Card tab; a later test takes it away to see the
        // tab disappear.
        bar->buttonCard = GameObject::CreateWith<platform::RectTransform>("BtnCard")->AddComponent<MenuBarButton>();

        swipe = canvas->AddComponent<SwipeUIRaycast>();
        swipe->menuBarManager = bar;
        swipe->homeShop = bar->rectShop;
        swipe->levelHome = bar->rectHome;
        swipe->homeCard = bar->rectCard;
        swipe->swipeArea = static_cast<platform::RectTransform*>(&area->transform());
        bar->Init();
        // Lets the bar's opening settle, so that the first drag does not meet a page still in
        // motion.
        Frames(30);
    }
    // The test framework calls just this override, so the base version has to be called by hand to
    // take its globals back.
    void TearDown() override {
        platform::Input::Reset();
        LevelPathTest::TearDown();
    }
    // A finger from one x to another at the height y (screen pixels), then lifted.
    void Drag(float fromX, float toX, float y) {
        // Press and move are ticked apart, so the swipe sees the start in one frame and the whole
        // distance in the next. The lift is handled by the frames that follow.
        platform::Input::TouchDown(0, {fromX, y});
        engine->Tick();
        platform::Input::TouchMove(0, {toX, y});
        engine->Tick();
        platform::Input::TouchUp(0);
        Frames(40);  // any slide ends
    }

    GameObject* canvas = nullptr;
    GameObject* offer = nullptr;
    MenuBarManager* bar = nullptr;
    SwipeUIRaycast* swipe = nullptr;
};

TEST_F(SwipeTest, SwipesPastTheThresholdSwitchTabs) {
    struct Case {
        float from, to;
        MenuBarOption before, after;
    };
    // The rows form a chain that begins on Home: each starts on the tab where the one before
    // ended, so they cannot be reordered or removed one by one. All but the last travel 600 px.
    const std::vector<Case> cases{
        {100, 700, MenuBarOption::Home, MenuBarOption::Shop},   // right: Home → Shop
        {100, 700, MenuBarOption::Shop, MenuBarOption::Shop},   // right on Shop: snaps back
        {800, 200, MenuBarOption::Shop, MenuBarOption::Home},   // left: Shop → Home
        {800, 200, MenuBarOption::Home, MenuBarOption::Card},   // left: Home → Card
        {800, 200, MenuBarOption::Card, MenuBarOption::Card},   // left on Card: snaps back
        {100, 700, MenuBarOption::Card, MenuBarOption::Home},   // right: Card → Home
        {100, 550, MenuBarOption::Home, MenuBarOption::Home},   // 450 px: under the threshold
    };
    for (const auto& c : cases) {
        // Stops at the first broken link, since the rows after it would start on the wrong tab.
        ASSERT_EQ(bar->OptionMenu(), c.before);
        Drag(c.from, c.to, 900);
        EXPECT_EQ(bar->OptionMenu(), c.after) << c.from << " → " << c.to;
    }
}

TEST_F(SwipeTest, AShortSwipeSnapsThePageBackAndOffersAndBlocksStopSwipes) {
    // Puts the page off its place by hand, so that there is something to snap back. The drag of
    // 300 px is too short to change the tab.
    bar->rectHome->SetAnchoredPosition({120, 0});
    Drag(100, 400, 900);
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Home);
    EXPECT_FLOAT_EQ(bar->rectHome->anchoredPosition().x, 0.f) << "tweened back in 0.2 s";

    // Starting on a shop offer item: nothing starts.
    Drag(100, 800, 960 + 600);
    // The drag was 700 px to the right, enough to reach Shop from Home, so its starting point on
    // the offer is what stopped it.
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Home);

    // A bar without the Card tab: a swipe to the left on Home has nowhere to go.
    GameObject* cardTab = &bar->buttonCard->gameObject();
    // Empties the bar's reference and leaves the button's object alive, which is why it can be put
    // back afterwards.
    bar->buttonCard.Reset();
    Drag(800, 200, 900);
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Home);
    bar->buttonCard = cardTab->GetComponent<MenuBarButton>();

    // While the home input is blocked no swipe starts; the unblock lets them through again.
    GameConst::InvokeHomeBlockInput({});
    Drag(100, 800, 900);
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Home);
    GameConst::InvokeHomeUnblockInput({});
    // The same drag as the blocked one now reaches Shop, so the block and not the gesture was what
    // held it.
    Drag(100, 800, 900);
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Shop);
}

}  // namespace
