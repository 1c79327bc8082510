// The chest drop against an album of six sets (one per rarity, six cards each) and a small tier
// table written into the game's card configuration: the day's tiers on a set device clock (wins,
// losses, the lock, midnight, a clock set back), the saved text, the draws and the climb of the
// chest, the boot resolution, the session that a second completed tier would have lost, the
// level hooks and the loss-screen answers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/EventPayloadStorage.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardUnitData.h"
#include "events/cards/chest_drop/ChestDropHooks.h"
#include "events/cards/chest_drop/ChestDropService.h"
#include "events/cards/chest_drop/ChestDropTrackingService.h"
#include "events/cards/chest_drop/StartDropChestRuntime.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/store/DeviceStore.h"
#include "platform/engine/Resources.h"
#include "platform/services/Services.h"
#include "platform/time/DeviceClock.h"
#include "events/cards/CardsFixture.h"
#include "remote_config/BackendTestSupport.h"

namespace {

using platform::DateTime;
using Service = ChestDropService;
using Runtime = StartDropChestRuntime;

struct Tier {
    int32_t required = 3;
    std::vector<float> chances;
};

// The album: set r holds six cards of rarity r ("r<r>_<n>").
std::string ConfigJson(const std::vector<Tier>& tiers, int chests = 5, float gold = 40) {
    std::string json = R"({"isCardEventEnabled": true, "cardRarityConfigs": [)";
    for (int r = 0; r < 6; ++r)
        json += (r ? "," : "") + std::string(R"({"type": )") + std::to_string(r) +
                R"(, "starCard": 1, "starDuplicate": 1})";
    json += R"(], "packCardDatas": [{"type": 0, "quantity": 2}], "cardCollectionAlbum": {"guid": "col", "cardAlbums": [)";
    for (int r = 0; r < 6; ++r) {
        json += (r ? "," : "") + std::string(R"({"guid": "set)") + std::to_string(r) + R"(", "cardUnitDatas": [)";
        for (int n = 0; n < 6; ++n)
            json += (n ? "," : "") + std::string(R"({"guid": "r)") + std::to_string(r) + "_" + std::to_string(n) +
                    R"(", "rarity": )" + std::to_string(r) + "}";
        json += "]}";
    }
    json += R"(]}, "chestDropConfig": {"dataTier": [)";
    for (size_t i = 0; i < tiers.size(); ++i) {
        json += (i ? "," : "") + std::string(R"({"tierIndex": )") + std::to_string(i) +
                R"(, "reviveIcon": "revive)" + std::to_string(i) + R"(", "requiredWinStreak": )" +
                std::to_string(tiers[i].required) + R"(, "chainUpgradeProbabilities": [)";
        for (size_t k = 0; k < tiers[i].chances.size(); ++k)
            json += (k ? "," : "") + std::to_string(tiers[i].chances[k]);
        json += "]}";
    }
    json += R"(], "dropChestDatas": [)";
    for (int s = 1; s <= chests; ++s) json += (s > 1 ? "," : "") + std::string(R"({"starLevel": )") + std::to_string(s) + "}";
    return json + R"(], "goldCardChancePercent": )" + std::to_string(gold) + "}}";
}

class ChestDropTest : public cards_test::CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        Service::ResetForTests();
        Use({{3, {}}, {2, {}}});
    }
    void TearDown() override {
        TempData::IsNightmareLevel = false;
        UnregisterChestDropHooks();
        Service::ResetForTests();
        EventPayloadStorage::ForgetAll();
        CardsFixture::TearDown();
    }
    void Use(const std::vector<Tier>& tiers, int chests = 5, float gold = 40) {
        DropConfig();
        WriteConfig(ConfigJson(tiers, chests, gold));
        ASSERT_NE(CardConfig::Config(), nullptr);
    }
    // The resource folder keeps what it loaded: a rewritten or removed asset is read afresh.
    void DropConfig() {
        if (platform::Resources::IsCached(CardConfigSO::Path)) platform::Resources::UnloadAsset(CardConfig::Config());
        CardConfig::ForgetConfig();
    }
    const CardChestDropConfig& Chest() { return *Service::ResolveChestDropConfig(); }
    void Home() { JoinChestDropOnHomeStart(); }
    ChestDropPayload& Saved() { return *Service::GetPayload(); }
    std::string StoredText() { return Store().GetString("event_chest_drop", "<none>"); }
    // Moves the device clock by whole days from the fixture's 2026-08-10 10:00 UTC.
    void Day(int offset) { platform::DeviceClock::SetUtcNow(At("2026-08-10T10:00:00Z").AddDays(offset)); }
    // A session opened directly at a star level with steps already climbed.
    void OpenSession(int32_t star, int32_t steps = 0) {
        auto payload = Service::GetPayload();
        payload->openingStartingStarLevel = star;
        payload->openingStepsSucceeded = steps;
        payload->openingRemainingDraws = CardChestDropConfig::ChestOpeningQuantity;
        payload->openingDrawnCardIndices.clear();
        Service::SavePayload(payload);
    }
    CardUnitData* Draw() { return Runtime::DrawOneCard(Chest(), CardConfig::Config()); }
    int32_t OwnedCopies() {
        int32_t copies = 0;
        for (auto& set : Album().cardAlbums)
            for (auto& card : set.cardUnitDatas) copies += card.Quantity();
        return copies;
    }
};

// Each row plays a script: H home join, W win, L loss, N a leaderboard-level win, + the next day,
// - back one day (device clock); then checks the day's state.
TEST_F(ChestDropTest, TierSequencesOnTheDeviceClock) {
    struct Case {
        const char* name;
        const char* script;
        int32_t tier, wins;
        bool locked, joined, session;
        int32_t atRisk;
    };
    const Case cases[] = {
        {"two wins count", "HWW", 0, 2, false, true, false, 2},
        {"the third completes tier 0 and opens its chest", "HWWW", 1, 0, false, true, true, 0},
        {"a loss takes the wins, not the tier", "HWWWWL", 1, 0, false, true, true, 0},
        {"the last tier locks the day", "HWWWWW", 2, 0, true, true, true, 0},
        {"locked: wins and losses change nothing", "HWWWWWWWL", 2, 0, true, true, true, 0},
        {"no first join by a level result", "WWW", 0, 0, false, false, false, 0},
        {"leaderboard levels change nothing", "HWNN", 0, 1, false, true, false, 1},
        {"the next day starts again, joined by its first result", "HWWWWW+W", 0, 1, false, true, true, 1},
        {"the next day before any result: not joined yet", "HWW+", 0, 0, false, false, false, 0},
        {"a clock set back resets nothing", "HWW+W-W", 0, 2, false, true, false, 2},
        {"nor does its return to the later day", "HW+W-W+W", 1, 0, false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventPayloadStorage::Reset("chest_drop");
        Service::ResetForTests();
        Day(0);
        int day = 0;
        for (const char* step = c.script; *step; ++step) {
            TempData::IsNightmareLevel = *step == 'N';
            switch (*step) {
                case 'H': Home(); break;
                case 'W': case 'N': Service::HandleWin(); break;
                case 'L': Service::HandleLose(); break;
                case '+': Day(++day); break;
                case '-': Day(--day); break;
            }
        }
        TempData::IsNightmareLevel = false;
        EXPECT_EQ(Service::GetWinStreakAtRisk(), c.atRisk);
        EXPECT_EQ(Saved().currentTierIndex, c.tier);
        EXPECT_EQ(Saved().currentWinStreak, c.wins);
        EXPECT_EQ(Saved().isLocked, c.locked);
        EXPECT_EQ(Saved().isJoined, c.joined);
        EXPECT_EQ(Runtime::HasActiveSession(Chest()), c.session);
    }
}

TEST_F(ChestDropTest, SavedTextKeepsFieldOrderAndTheUtcMidnight) {
    Home();
    EXPECT_EQ(StoredText().rfind(R"({"currentTierIndex":0,"currentWinStreak":0,"isLocked":false,"isJoined":true,)"
                                 R"("lastResetDateUtc":"2026-08-10T00:00:00.0000000Z","lastShownWinStreak":0,)"
                                 R"("openingStartingStarLevel":-1,"openingStepsSucceeded":0,"openingRemainingDraws":0,)"
                                 R"("openingDrawnCardIndices":[],"openingStageTracked":false,"openingStageTimeTaken":-1,)"
                                 R"("openingStageParticipationIndex":-1,"hasEverParticipated":true,)",
                                 0),
              0u)
        << StoredText();
    EXPECT_NE(StoredText().find(R"("hasEverParticipated":true,"firstParticipationTimeUtc":"2026-08-10T10:00:00)"),
              std::string::npos)
        << StoredText();
    // A loss with no win to take writes nothing.
    const uint64_t before = Store().ChangeStamp();
    Service::HandleLose();
    EXPECT_EQ(Store().ChangeStamp(), before);
    // An unreadable reset date counts as a past day.
    Saved().lastResetDateUtc = "not a date";
    Saved().isJoined = false;
    Service::CheckReset(Chest());
    EXPECT_EQ(Saved().lastResetDateUtc, "2026-08-10T00:00:00.0000000Z");
}

TEST_F(ChestDropTest, TierStatesAndTheCurrentChest) {
    Home();
    using S = ChestDropTierState;
    EXPECT_EQ(Service::GetTierState(Chest(), 0), S::InProgress);
    EXPECT_EQ(Service::GetTierState(Chest(), 1), S::Locked);
    EXPECT_EQ(Service::GetCurrentReviveIcon(), "revive0");
    for (int i = 0; i < 5; ++i) Service::HandleWin();
    EXPECT_EQ(Service::GetTierState(Chest(), 0), S::Completed);
    EXPECT_EQ(Service::GetTierState(Chest(), 1), S::Completed);
    // After the last tier it stays on the last tier's chest.
    ASSERT_NE(Service::GetCurrentTierData(Chest()), nullptr);
    EXPECT_EQ(Service::GetCurrentTierData(Chest())->StarLevel(), 2);
    EXPECT_EQ(Service::GetCurrentReviveIcon(), "revive1");
}

TEST_F(ChestDropTest, WithoutAChestForTheTierWinsCountButNeverComplete) {
    Use({{1, {}}, {1, {}}}, /*chests=*/1);
    Home();
    Service::HandleWin();  // tier 0 completes (chest 1 exists)
    Service::HandleWin();
    Service::HandleWin();
    EXPECT_EQ(Saved().currentTierIndex, 1);
    EXPECT_EQ(Saved().currentWinStreak, 2);
}

// Draws at each star level, the climb and its cap; seeded so the rows repeat.
TEST_F(ChestDropTest, SeededDrawsFollowTheLevel) {
    Use({{1, {}}, {1, {}}, {1, {}}, {1, {}}, {1, {}}});
    platform::Random::InitState(11);
    struct Case {
        int32_t star, steps;
        CardRarity rarity;
    };
    for (const Case& c : {Case{1, 0, CardRarity::Common}, Case{2, 0, CardRarity::UnCommon}, Case{3, 0, CardRarity::Rare},
                          Case{4, 0, CardRarity::Epic}, Case{2, 2, CardRarity::Epic}, Case{0, 1, CardRarity::Common}}) {
        SCOPED_TRACE(std::to_string(c.star) + "+" + std::to_string(c.steps));
        if (c.star == 0) {
            // No chest of that level: the session closes and nothing is granted.
            OpenSession(0, 1);
            EXPECT_EQ(Draw(), nullptr);
            EXPECT_FALSE(Runtime::HasActiveSession(Chest()));
            continue;
        }
        OpenSession(c.star, c.steps);
        CardUnitData* card = Draw();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->Rarity(), c.rarity);
    }
    // The top level: Secret below the gold chance, else Legendary.
    int secret = 0, legendary = 0;
    for (int i = 0; i < 400; ++i) {
        OpenSession(5);
        CardUnitData* card = Draw();
        ASSERT_NE(card, nullptr);
        if (card->Rarity() == CardRarity::Secret) ++secret;
        if (card->Rarity() == CardRarity::Legendary) ++legendary;
    }
    EXPECT_EQ(secret + legendary, 400);
    EXPECT_NEAR(secret / 400.0, 0.40, 0.07);
}

TEST_F(ChestDropTest, ASessionClimbsByTheStartingTiersChancesAndEndsAfterFive) {
    Use({{1, {100, 100}}, {1, {}}, {1, {}}, {1, {100, 100, 100}}});
    struct Case {
        int32_t star;
        std::vector<CardRarity> rarities;
        int32_t finalLevel;
    };
    using R = CardRarity;
    for (const Case& c : {Case{1, {R::Common, R::UnCommon, R::Rare, R::Rare, R::Rare}, 3},
                          Case{4, {R::Epic, R::Legendary, R::Legendary, R::Legendary, R::Legendary}, 5}}) {
        SCOPED_TRACE(c.star);
        OpenSession(c.star);
        std::set<std::string> drawn;
        // A card and the draw it used up reach the file in one flush, so a crash never leaves a
        // card saved with its draw still to come (it would be drawn again at the next start).
        int flushes = 0;
        platform::Engine::CurrentStore()->SetFlushObserver([&flushes](bool, const std::string&) { ++flushes; });
        for (size_t i = 0; i < c.rarities.size(); ++i) {
            flushes = 0;
            CardUnitData* card = Draw();
            EXPECT_EQ(flushes, 1) << i;
            ASSERT_NE(card, nullptr);
            if (c.star == 1) {
                EXPECT_EQ(card->Rarity(), c.rarities[i]) << i;
            }
            if (c.star == 4 && i > 0) {
                EXPECT_TRUE(card->Rarity() == R::Legendary || card->Rarity() == R::Secret) << i;
            }
            drawn.insert(card->Guid());
            if (i + 1 < c.rarities.size()) {
                EXPECT_LE(Runtime::GetCurrentStarLevel(Chest()), 5);
            }
        }
        platform::Engine::CurrentStore()->SetFlushObserver(nullptr);
        EXPECT_EQ(drawn.size(), 5u);  // a session never draws a card twice
        EXPECT_EQ(std::min(c.star + Saved().openingStepsSucceeded, 5), c.finalLevel);
        EXPECT_FALSE(Runtime::HasActiveSession(Chest()));
        EXPECT_EQ(Draw(), nullptr);  // a sixth draw gives none
    }
}

TEST_F(ChestDropTest, ASessionOutlivesMidnightAndIsFinishedAtTheNextRunsFirstJoin) {
    backend_test::RunUntilReady(*engine);
    Metricove::Instance();
    Home();
    for (int i = 0; i < 3; ++i) Service::HandleWin();
    ASSERT_TRUE(Runtime::HasActiveSession(Chest()));
    Draw();
    Day(1);
    Home();  // this run's resolution was done at the first join: the session stays for the popup
    EXPECT_EQ(Saved().currentTierIndex, 0);
    EXPECT_EQ(Runtime::GetRemainingDraws(Chest()), 4);
    const int32_t copies = OwnedCopies();
    std::vector<CardUnitData*> silent;
    platform::Delegate<const std::vector<CardUnitData*>&, int32_t> listener{
        [&](const std::vector<CardUnitData*>& cards, int32_t) { silent = cards; }};
    Runtime::OnSessionFinishedSilently.Add(listener);
    platform::Services::EmbeddedAnalytics().ClearRecords();
    Service::ResetForTests();  // a new run
    Home();
    Home();
    Runtime::OnSessionFinishedSilently.Remove(listener);
    EXPECT_FALSE(Runtime::HasActiveSession(Chest()));
    EXPECT_EQ(silent.size(), 4u);
    EXPECT_EQ(OwnedCopies(), copies + 4);
    EXPECT_EQ(platform::Services::EmbeddedAnalytics().Events("feature_stage").size(), 1u);
}

// Regression: a second tier completed before the first chest was opened replaced its session
// and lost its undrawn cards.
TEST_F(ChestDropTest, TwoTiersCompletedBeforeAHomeVisitGrantTenCards) {
    Use({{1, {}}, {1, {}}});
    Home();
    Service::HandleWin();
    Service::HandleWin();
    EXPECT_EQ(OwnedCopies(), 5);
    EXPECT_EQ(Runtime::GetRemainingDraws(Chest()), 5);
    EXPECT_EQ(Saved().openingStartingStarLevel, 2);
    while (Runtime::HasActiveSession(Chest())) Draw();
    EXPECT_EQ(OwnedCopies(), 10);
}

TEST_F(ChestDropTest, BootstrapPutsEachHandlerOnItsHookOnce) {
    Home();
    Service::Bootstrap();
    Service::Bootstrap();
    CommonHook::InvokeOnWin();
    EXPECT_EQ(Saved().currentWinStreak, 1);
    EXPECT_NE(Config().BuildChestDropStateText().find("Cấp 1/2, thắng 1/3, đã tham gia"), std::string::npos)
        << Config().BuildChestDropStateText();
    CommonHook::InvokeOnLose();
    EXPECT_EQ(Saved().currentWinStreak, 0);
    Service::Shutdown();
    CommonHook::InvokeOnWin();
    EXPECT_EQ(Saved().currentWinStreak, 0);
}

TEST_F(ChestDropTest, WithoutTheConfigurationNothingCounts) {
    DropConfig();
    std::filesystem::remove(resources.path() / "Configs" / "CardConfigSO.json");
    Service::HandleWin();
    EXPECT_EQ(Service::GetWinStreakAtRisk(), 0);
    EXPECT_EQ(Service::GetCurrentReviveIcon(), "");
    EXPECT_EQ(StoredText(), "<none>");
}

TEST(ChestDropTrackingTest, HoursSinceTheDailyReset) {
    auto at = [](const char* text) {
        return DateTime::ParseRoundTrip(text);
    };
    struct Case {
        const char* now;
        std::optional<const char*> first;
        int32_t hours;
    };
    for (const Case& c : {Case{"2026-08-10T00:00:00.0000000Z", std::nullopt, 0},
                          Case{"2026-08-10T00:00:01.0000000Z", std::nullopt, 1},
                          Case{"2026-08-10T05:30:00.0000000Z", std::nullopt, 6},
                          Case{"2026-08-10T05:30:00.0000000Z", "2026-08-10T04:00:00.0000000Z", 2},
                          Case{"2026-08-10T05:30:00.0000000Z", "2026-08-09T04:00:00.0000000Z", 6},
                          Case{"2026-08-10T05:30:00.0000000Z", "2026-08-10T06:00:00.0000000Z", 0}}) {
        SCOPED_TRACE(c.now);
        std::optional<DateTime> first;
        if (c.first) first = at(*c.first);
        EXPECT_EQ(ChestDropTrackingService::GetHoursSinceDailyReset(at(c.now), first), c.hours);
    }
    EXPECT_FALSE(ChestDropTrackingService::ParseFirstParticipationTimeUtc(""));
    EXPECT_FALSE(ChestDropTrackingService::ParseFirstParticipationTimeUtc("yesterday-ish"));
    EXPECT_EQ(ChestDropTrackingService::ParseFirstParticipationTimeUtc("2026-08-10T04:00:00.0000000Z")->Hour(), 4);
}

}  // namespace
