// The chest-drop popup played frame by frame against an album of six sets (one per rarity) and a
// tier table whose chests climb by chances of 0 or 100: the tap sequence of one opening (locked
// start, five draws, the break, the closing tap), the look that follows a climb, the alternating
// push, duplicates' stars and a showing without a session. Then the home-flow step's two results
// and its run, with a stand-in bar that records what the step asks of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardUnitData.h"
#include "events/cards/chest_drop/ChestDropService.h"
#include "events/cards/chest_drop/StartDropChestRuntime.h"
#include "events/cards/chest_drop/ui/ChestDropRewardPopup.h"
#include "events/cards/chest_drop/ui/ChestDropStepSO.h"
#include "events/cards/ui/CardItem.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/frames/FrameManager.h"
#include "events/cards/CardsFixture.h"

namespace {

using Service = ChestDropService;
using Runtime = StartDropChestRuntime;

// Six sets, set r holding six cards of rarity r; tier i needs 3 wins and climbs with `climb`
// percent at each step; chest s taps in the colour (s/10, 0, 0).
std::string ConfigJson(float climb) {
    std::string json = R"({"isCardEventEnabled": true, "cardRarityConfigs": [)";
    for (int r = 0; r < 6; ++r)
        json += (r ? "," : "") + std::string(R"({"type": )") + std::to_string(r) + R"(, "starCard": 1, "starDuplicate": 1})";
    json += R"(], "packCardDatas": [{"type": 0, "quantity": 2}], "cardCollectionAlbum": {"guid": "col", "cardAlbums": [)";
    for (int r = 0; r < 6; ++r) {
        json += (r ? "," : "") + std::string(R"({"guid": "set)") + std::to_string(r) + R"(", "cardUnitDatas": [)";
        for (int n = 0; n < 6; ++n)
            json += (n ? "," : "") + std::string(R"({"guid": "r)") + std::to_string(r) + "_" + std::to_string(n) +
                    R"(", "rarity": )" + std::to_string(r) + "}";
        json += "]}";
    }
    json += R"(]}, "chestDropConfig": {"dataTier": [)";
    const std::string c = std::to_string(climb);
    for (int i = 0; i < 5; ++i)
        json += (i ? "," : "") + std::string(R"({"tierIndex": )") + std::to_string(i) +
                R"(, "requiredWinStreak": 3, "chainUpgradeProbabilities": [)" + c + "," + c + "," + c + "," + c + "]}";
    json += R"(], "dropChestDatas": [)";
    for (int s = 1; s <= 5; ++s)
        json += (s > 1 ? "," : "") + std::string(R"({"starLevel": )") + std::to_string(s) +
                R"(, "fxTapColor": {"r": )" + std::to_string(s / 10.f) + R"(, "g": 0, "b": 0, "a": 1}})";
    return json + R"(]}})";
}

class ChestDropPopupTest : public cards_test::CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        Service::ResetForTests();
        Use(0.f);
        platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        ChestDropRewardPopup::RegisterTemplate();
        platform::Random::InitState(7);
        engine->Tick();
    }
    void TearDown() override {
        Service::ResetForTests();
        EventPayloadStorage::ForgetAll();
        CardsFixture::TearDown();
    }
    void Use(float climb) {
        // The resource folder keeps what it loaded: a rewritten asset is read afresh once unloaded.
        if (platform::Resources::IsCached(CardConfigSO::Path)) platform::Resources::UnloadAsset(CardConfig::Config());
        CardConfig::ForgetConfig();
        WriteConfig(ConfigJson(climb));
        ASSERT_NE(CardConfig::Config(), nullptr);
    }
    const CardChestDropConfig& Chest() { return *Service::ResolveChestDropConfig(); }
    // A session of five draws for the chest of that star level, as a completed tier opens it.
    void OpenSession(int32_t star) { Runtime::StartSession(Chest(), Chest().GetTierByStar(star)); }
    ChestDropRewardPopup* Push() {
        closes = 0;
        return FrameManager::Instance()->Push<ChestDropRewardPopup>(
            [this](ChestDropRewardPopup* popup) { popup->Init([this] { ++closes; }); });
    }
    void Seconds(double seconds) { engine->RunSeconds(seconds); }
    bool Until(const std::function<bool()>& condition, int frames = 1200) { return engine->RunUntil(condition, frames); }
    static bool Shown(const FrameBase* popup) { return popup && popup->gameObject().activeSelf(); }
    // One tap as a player makes it: through the tap area's click, which a locked area ignores.
    static void Tap(ChestDropRewardPopup& popup) { popup.tapArea->Press(); }

    int closes = 0;
};

struct TapCase {
    const char* name;
    float climb;  // percent per step
    int finalLevel;
};

class ChestDropPopupTaps : public ChestDropPopupTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ChestDropPopupTaps, FiveTapsDrawTheSixthClosesOnce) {
    Use(GetParam().climb);
    OpenSession(1);
    ChestDropRewardPopup* popup = Push();
    ASSERT_NE(popup, nullptr);
    // The opening animation holds the taps for half a second.
    Tap(*popup);
    Seconds(0.3);
    Tap(*popup);
    EXPECT_TRUE(popup->DrawnCards().empty());
    EXPECT_EQ(Runtime::GetRemainingDraws(Chest()), 5);
    Seconds(0.3);
    ASSERT_TRUE(popup->IsTapOpen());

    float lastPush = 0.f;
    for (int tap = 1; tap <= 5; ++tap) {
        Tap(*popup);
        EXPECT_EQ(static_cast<int>(popup->DrawnCards().size()), tap);
        // Right, left, right...: the sign flips with every tap, the first pushing right.
        EXPECT_EQ(popup->LastPushX() > 0, tap % 2 == 1) << "tap " << tap;
        EXPECT_NE(std::signbit(popup->LastPushX()), std::signbit(lastPush == 0 ? -1.f : lastPush));
        lastPush = popup->LastPushX();
        if (tap < 5) Seconds(0.05);
    }
    // The fifth tap locks until the cards lie out; a tap meanwhile neither draws nor closes.
    EXPECT_FALSE(popup->IsTapOpen());
    Tap(*popup);
    EXPECT_FALSE(popup->IsClosing());
    ASSERT_TRUE(Until([&] { return popup->IsShowingResults(); }));
    EXPECT_TRUE(popup->IsTapOpen());
    EXPECT_FALSE(Runtime::HasActiveSession(Chest()));
    EXPECT_EQ(popup->OpenedStarLevel(), GetParam().finalLevel);
    int cellsShown = 0;
    for (const auto& cell : popup->listCardResult) cellsShown += cell->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(cellsShown, 5);

    Tap(*popup);
    EXPECT_TRUE(popup->IsClosing());
    ASSERT_TRUE(Until([&] { return !Shown(popup); }));
    Seconds(0.5);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(popup->DrawnCards().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Climbs, ChestDropPopupTaps,
                         ::testing::Values(TapCase{"Flat", 0.f, 1}, TapCase{"EveryDraw", 100.f, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestDropPopupTest, AClimbReskinsAfterTheDelayAndTheTapKeepsTheOldColour) {
    Use(100.f);
    OpenSession(1);
    ChestDropRewardPopup* popup = Push();
    Seconds(0.6);
    ASSERT_EQ(popup->ShownStarLevel(), 1);
    Tap(*popup);  // draws at level 1, climbs to 2
    EXPECT_FLOAT_EQ(popup->LastTapColor().r, 0.1f);
    EXPECT_FLOAT_EQ(popup->PersistentColor().r, 0.2f);
    Seconds(0.1);
    EXPECT_EQ(popup->ShownStarLevel(), 1) << "the new look waits 0.2 s";
    Seconds(0.15);
    EXPECT_EQ(popup->ShownStarLevel(), 2);
    for (int tap = 2; tap <= 4; ++tap) {
        Tap(*popup);
        Seconds(0.3);
    }
    // Four chances, four climbs: the chest stands at the top level.
    EXPECT_EQ(popup->ShownStarLevel(), 5);
    // The fifth tap breaks the chest: no look change follows it, though the closed session
    // leaves the draw cells and the persistent particles neutral at once.
    Tap(*popup);
    EXPECT_FLOAT_EQ(popup->LastTapColor().r, 0.5f);
    EXPECT_FLOAT_EQ(popup->PersistentColor().r, 1.f);
    Seconds(0.3);
    EXPECT_EQ(popup->ShownStarLevel(), 5);
    EXPECT_EQ(popup->OpenedStarLevel(), 5);
}

struct StarCase {
    const char* name;
    int owned;  // cards owned beforehand in the Common set: each draw of one is a duplicate
    int stars;
};

class ChestDropPopupStars : public ChestDropPopupTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(ChestDropPopupStars, HidesAfterTheLastStarLandsOrTheLastCardShrinks) {
    for (int n = 0; n < GetParam().owned; ++n) Card(0, n).SetQuantity(1);
    OpenSession(1);
    ChestDropRewardPopup* popup = Push();
    Seconds(0.6);
    for (int tap = 0; tap < 5; ++tap) {
        Tap(*popup);
        Seconds(0.05);
    }
    ASSERT_TRUE(Until([&] { return popup->IsShowingResults(); }));
    int duplicates = 0;
    for (const CardUnitData* card : popup->DrawnCards()) duplicates += card->Quantity() > 1 ? 1 : 0;
    ASSERT_EQ(duplicates, GetParam().stars);
    Tap(*popup);
    EXPECT_EQ(popup->StarsExpected(), GetParam().stars);
    ASSERT_TRUE(Until([&] { return !Shown(popup); }, 2400));
    EXPECT_EQ(popup->StarsLanded(), GetParam().stars);
    EXPECT_EQ(closes, 1);
}

// Level 1 draws Commons: the five come from the six of set 0, so owning all six makes five duplicates.
INSTANTIATE_TEST_SUITE_P(Duplicates, ChestDropPopupStars,
                         ::testing::Values(StarCase{"None", 0, 0}, StarCase{"All", 6, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestDropPopupTest, WithoutASessionTheFirstTapCloses) {
    ChestDropRewardPopup* popup = Push();
    Seconds(0.6);
    Tap(*popup);
    EXPECT_TRUE(popup->DrawnCards().empty());
    ASSERT_TRUE(Until([&] { return !Shown(popup); }));
    EXPECT_EQ(closes, 1);
}

TEST_F(ChestDropPopupTest, ACachedPopupStartsEachShowingAfresh) {
    OpenSession(1);
    ChestDropRewardPopup* popup = Push();
    Seconds(0.6);
    Tap(*popup);
    Tap(*popup);
    popup->OnClose();  // closed early: the three undrawn cards stay in the session
    ASSERT_TRUE(Until([&] { return !Shown(popup); }));
    EXPECT_EQ(Runtime::GetRemainingDraws(Chest()), 3);
    ChestDropRewardPopup* again = Push();
    ASSERT_EQ(again, popup);
    EXPECT_TRUE(again->DrawnCards().empty());
    EXPECT_FALSE(again->IsTapOpen());
    EXPECT_EQ(again->LastPushX(), 0.f);
}

// ---- the home-flow step ----

class RecordingBar : public ChestDropStepBar {
  public:
    platform::Routine CoRevealPendingChange() override {
        calls.push_back("reveal");
        co_await platform::WaitForSeconds{0.1f};
    }
    platform::Routine CoPlayAchieveSequence(const StarDropChestData* tier, int32_t from, int32_t to) override {
        calls.push_back("achieve " + std::to_string(tier ? tier->StarLevel() : 0) + " " + std::to_string(from) + "->" +
                        std::to_string(to));
        co_await platform::WaitForSeconds{0.1f};
    }
    void RefreshUI() override { calls.push_back("refresh"); }
    std::vector<std::string> calls;
};

class ChestDropStepTest : public ChestDropPopupTest {
  protected:
    void SetUp() override {
        ChestDropPopupTest::SetUp();
        step = platform::ScriptableObject::CreateInstance<ChestDropStepSO>();
        bar = platform::GameObject::Create("Bar")->AddComponent<RecordingBar>();
        step->Init(bar);
        platform::GameObject* menu = platform::GameObject::Create("MenuBar");
        menuBar = menu->AddComponent<MenuBarManager>();
        blocker = platform::GameObject::Create("Blocker");
        blocker->SetActive(false);
        menuBar->blockMenuBar = blocker;
        // A fresh day, joined, nothing shown yet.
        Service::EnsureJoined(Chest(), CardConfig::Config());
    }
    void SetCounts(int32_t current, int32_t shown) {
        auto payload = Service::GetPayload();
        payload->currentWinStreak = current;
        payload->lastShownWinStreak = shown;
        Service::SavePayload(payload);
    }
    platform::RoutineHandle Run() {
        EXPECT_TRUE(step->CanExecute());
        return FrameManager::Instance()->StartCoroutine(step->OnExecute());
    }
    ChestDropStepSO* step = nullptr;
    RecordingBar* bar = nullptr;
    MenuBarManager* menuBar = nullptr;
    platform::GameObject* blocker = nullptr;
};

TEST_F(ChestDropStepTest, AsksToRunForACompletedTierOrAChangedCount) {
    struct Row {
        const char* what;
        bool feature;
        bool session;
        int32_t current, shown;
        bool runs;
        ChestDropStepSO::Reason reason;
        bool bypass;
    };
    const Row rows[] = {
        {"nothing changed", true, false, 2, 2, false, {}, false},
        {"a win since the bar showed", true, false, 2, 1, true, ChestDropStepSO::Reason::StreakChangedOnly, true},
        {"a loss since the bar showed", true, false, 0, 2, true, ChestDropStepSO::Reason::StreakChangedOnly, true},
        {"a chest waits, counts equal", true, true, 0, 0, true, ChestDropStepSO::Reason::TierCompleted, false},
        {"the feature off", false, true, 2, 1, false, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetRemote("card_collection_feature", row.feature);
        Use(0.f);
        auto payload = Service::GetPayload();
        payload->openingStartingStarLevel = row.session ? 1 : -1;
        payload->openingRemainingDraws = row.session ? 5 : 0;
        Service::SavePayload(payload);
        SetCounts(row.current, row.shown);
        step->ForceBypassQuotaFlag = step->SkipShowCountThisRun = false;
        EXPECT_EQ(step->CanExecute(), row.runs);
        if (row.runs) {
            EXPECT_EQ(step->GetReason(), static_cast<int32_t>(row.reason));
        }
        EXPECT_EQ(step->ForceBypassQuotaFlag, row.bypass);
        EXPECT_EQ(step->SkipShowCountThisRun, row.bypass);
    }
}

TEST_F(ChestDropStepTest, ACompletedTierFillsTheLastCellWaitsThenOpensThePopup) {
    OpenSession(1);
    platform::RoutineHandle run = Run();
    EXPECT_TRUE(blocker->activeSelf());
    Seconds(0.15);
    EXPECT_EQ(bar->calls, (std::vector<std::string>{"achieve 1 2->3"}));
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<ChestDropRewardPopup>(), nullptr) << "half a second first";
    Seconds(0.5);
    ChestDropRewardPopup* popup = FrameManager::Instance()->CheckShowingFrame<ChestDropRewardPopup>();
    ASSERT_NE(popup, nullptr);
    Seconds(0.6);
    for (int tap = 0; tap < 5; ++tap) {
        Tap(*popup);
        Seconds(0.05);
    }
    ASSERT_TRUE(Until([&] { return popup->IsShowingResults(); }));
    Tap(*popup);
    ASSERT_TRUE(Until([&] { return !run.IsRunning(); }, 2400));
    EXPECT_EQ(bar->calls.back(), "refresh");
    EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(ChestDropStepTest, AChangedCountOnlyRevealsAndAStoppedRunStillFreesTheMenuBar) {
    SetCounts(0, 2);
    platform::RoutineHandle run = Run();
    EXPECT_TRUE(blocker->activeSelf());
    FrameManager::Instance()->StopCoroutine(run);
    EXPECT_FALSE(blocker->activeSelf()) << "released by the stopped routine";
    EXPECT_EQ(bar->calls, (std::vector<std::string>{"reveal"}));
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<ChestDropRewardPopup>(), nullptr);
}

}  // namespace
