// The season pass configuration: the month rule that picks a cycle's skin, the stage tables with
// their card-album set, the per-skin lookups and their errors, and the shipped asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "remote_config/FirebaseManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace pass_config_test {

using platform::DateTime;
using platform::DateTimeKind;

// Checks the season pass configuration against two assets: a small one written by the fixture,
// with months and numbers chosen for edge cases, and the shipped one. A query goes from a cycle's
// window and the switches in the device store to a skin id, then to that skin's stage table. There
// the player's record and the card season decide between normal and card-album rewards. The
// fixture fixes the time zone and clock before it loads the asset, and collects log lines because
// failed lookups are recognised by their exact message.
DateTime Day(int y, int m, int d) { return DateTime(y, m, d, 0, 0, 0, DateTimeKind::Local); }

// Stores each line as its own string, because the message arrives as a view that may not outlast
// the call. Count compares the type and the whole text, so a line with extra words is not counted.
class Logs final : public platform::ILogSink {
  public:
    std::vector<std::pair<platform::LogType, std::string>> lines;
    void Write(platform::LogType type, std::string_view message) override { lines.emplace_back(type, message); }
    int Count(platform::LogType type, const std::string& text) const {
        int n = 0;
        for (const auto& [t, line] : lines) n += t == type && line == text;
        return n;
    }
};

// An engine on a resource folder of the test's own asset, the device zone at UTC+7 and the
// device clock in mid-March 2026 (a month no special skin takes). Switches are device-store ints.
class PassConfigTest : public ::testing::Test {
  protected:
    // Halloween in October, Summer in July and August, January for the Festive skin (to test a
    // year end), the main pass as fallback; two stages each, skin 2 with a card-album set.
    static constexpr const char* kAsset = R"({"allData": [
        {"eventId": 3, "remoteConfigName": "halloweenpass_event", "monthlyBeginEvents": [10],
         "config": {"maxCoinBank": 900, "stages": [{"stage": 0}, {"stage": 1, "tokenRequired": 3}]}},
        {"eventId": 2, "remoteConfigName": "summerpass_event", "monthlyBeginEvents": [7, 8],
         "config": {"maxCoinBank": 600, "stages": [{"stage": 0}, {"stage": 1, "tokenRequired": 4}]}},
        {"eventId": 1, "remoteConfigName": "masterpass_event", "monthlyBeginEvent": 1,
         "config": {"maxCoinBank": 300, "stages": [{"stage": 0}, {"stage": 1, "tokenRequired": 5}]}},
        {"eventId": 0, "remoteConfigName": "masterpass_event", "monthlyBeginEvent": 0,
         "config": {"maxCoinBank": 150, "stages": [{"stage": 0}, {"stage": 1, "tokenRequired": 6}]}},
        {"eventId": 5, "remoteConfigName": "masterpass_event",
         "config": {"stages": [{"stage": 0}]}}]})";

    // The zone comes first, since SetLocalNow converts through it: 12:00 on 15 March at UTC+7 is
    // 05:00 UTC. The asset is written before the engine starts and before Instance() is asked for.
    // The log sink is added before Init, so messages from building the tables are collected as
    // well.
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        SetLocalNow(DateTime(2026, 3, 15, 12, 0, 0, DateTimeKind::Local));
        auto file = resources.path() / "Configs" / "MasterPassConfigManagement.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << kAsset;
        // The shipped default table of remote values, so the switches have their rows.
        engine = test::EngineWithShippedTable(data.path(), resources.path());
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
        platform::Debug::AddSink(logs);
        management = MasterPassConfigManagement::Instance();
        ASSERT_NE(management, nullptr);
        management->Init();
    }
    // The record store is cleared while the engine still exists. The clock and the zone are
    // process-wide, so they are put back for the next suite.
    void TearDown() override {
        store.Clear();
        platform::Debug::RemoveSink(logs);
        engine.reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    static void SetLocalNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }
    // Writes 1 or 0 under the keys that the asset names in remoteConfigName. Three switches cover
    // five entries: skins 0, 1 and 5 share masterpass_event, so switching it off takes the
    // fallback away too.
    void Switches(bool master, bool summer, bool halloween) {
        engine->Store()->SetInt("masterpass_event", master);
        engine->Store()->SetInt("summerpass_event", summer);
        engine->Store()->SetInt("halloweenpass_event", halloween);
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    test::MasterPassPayloadStore store;  // declared after the engine: ends first
    // Shared with Debug until TearDown removes it, so a test can read and clear the lines between
    // two calls.
    std::shared_ptr<Logs> logs = std::make_shared<Logs>();
    MasterPassConfigManagement* management = nullptr;
};

TEST_F(PassConfigTest, TheMonthRulePicksTheFirstSwitchedOnSkinWhoseMonthStartsInTheWindow) {
    // A row sets the three switches and asks which skin a window gets; -1 means none.
    struct Case {
        const char* name;
        bool master, summer, halloween;
        DateTime start, end;
        int32_t skin;
    };
    // Entries are tried in asset order: 3, 2, 1, 0, 5. The window from 15 July to 15 October holds
    // 1 August for Summer and 1 October for Halloween; Halloween is listed first and wins, though
    // its month comes later. When no month matches, the entry with month 0 answers if its switch
    // is on, otherwise the result is -1.
    const Case cases[] = {
        {"October", true, true, true, Day(2026, 10, 1), Day(2026, 11, 1), 3},
        {"July", true, true, true, Day(2026, 7, 1), Day(2026, 8, 1), 2},
        {"August, the Summer skin's second month", true, true, true, Day(2026, 8, 1), Day(2026, 9, 1), 2},
        {"March falls to the fallback", true, true, true, Day(2026, 3, 1), Day(2026, 4, 1), 0},
        {"October with the Halloween switch off", true, true, false, Day(2026, 10, 1), Day(2026, 11, 1), 0},
        {"every switch off", false, false, false, Day(2026, 10, 1), Day(2026, 11, 1), -1},
        {"only the Halloween switch: March has no skin", false, false, true, Day(2026, 3, 1), Day(2026, 4, 1), -1},
        {"15 Sep to 15 Oct holds 1 Oct", true, true, true, Day(2026, 9, 15), Day(2026, 10, 15), 3},
        {"a window ending at 1 Oct 00:00 excludes it", true, true, true, Day(2026, 9, 1), Day(2026, 10, 1), 0},
        {"a window starting at 1 Oct 00:00 includes it", true, true, true, Day(2026, 10, 1), Day(2026, 10, 2), 3},
        {"over a year end: 1 Jan of the end's year", true, true, true, Day(2026, 12, 15), Day(2027, 1, 15), 1},
        {"two month starts: the earlier entry wins", true, true, true, Day(2026, 7, 15), Day(2026, 10, 15), 3},
    };
    // The switches are written anew for every row, so no row depends on the one before it.
    for (const Case& c : cases) {
        Switches(c.master, c.summer, c.halloween);
        EXPECT_EQ(management->GetEventIdByDateTime(c.start, c.end), c.skin) << c.name;
    }
}

TEST_F(PassConfigTest, AMonthStartCountsWithTheWindowsStartAndNotItsEnd) {
    using M = MasterPassConfigManagement;
    // The window from 15 December 2026 to 15 January 2027 holds 1 January 2027, in the year of its
    // end. It does not hold 1 December 2026, which lies before its start.
    EXPECT_TRUE(M::CycleContainsMonthStart(Day(2026, 12, 15), Day(2027, 1, 15), 1));
    EXPECT_FALSE(M::CycleContainsMonthStart(Day(2026, 12, 15), Day(2027, 1, 15), 12));
    // With the start counted and the end left out, two adjoining cycles cannot both claim a month:
    // 1 December belongs to the one that begins on it.
    EXPECT_TRUE(M::CycleContainsMonthStart(Day(2026, 12, 1), Day(2026, 12, 2), 12));
    EXPECT_FALSE(M::CycleContainsMonthStart(Day(2026, 11, 1), Day(2026, 12, 1), 12));
    // Numbers outside 1 to 12 do not match even a window of a whole year. This matters for 0,
    // which marks the fallback entry in the asset and must not count as a month.
    EXPECT_FALSE(M::CycleContainsMonthStart(Day(2026, 1, 1), Day(2027, 1, 1), 0));
    EXPECT_FALSE(M::CycleContainsMonthStart(Day(2026, 1, 1), Day(2027, 1, 1), 13));
    EXPECT_FALSE(M::CycleContainsMonthStart(Day(2026, 11, 1), Day(2026, 10, 1), 10)) << "an inverted window";
}

TEST_F(PassConfigTest, ASkinIsEnabledWhenItsSwitchIsListedAndOn) {
    Switches(false, true, false);
    // One switched-on key in the list is enough: the main pass is off here and Summer is on. A
    // list whose keys are all off gives false, as do an empty list and a key that no entry
    // carries.
    EXPECT_TRUE(management->FindEventByRemoteConfig({"masterpass_event", "summerpass_event"}));
    EXPECT_FALSE(management->FindEventByRemoteConfig({"masterpass_event", "halloweenpass_event"}));
    EXPECT_FALSE(management->FindEventByRemoteConfig({}));
    EXPECT_FALSE(management->FindEventByRemoteConfig({"summer_pass"})) << "an unknown key";
}

TEST_F(PassConfigTest, InitSortsTheStagesAndBuildsRunningTotalsOfTheNormalSetOnly) {
    MasterPassConfig config;
    // The stages come out of order and one requirement is negative, so neither the sort nor the
    // totals can come out right by luck.
    platform::JsonUtility::FromJsonOverwrite(R"({"stages": [{"stage": 2, "tokenRequired": 4},
        {"stage": 0, "tokenRequired": 0}, {"stage": 3, "tokenRequired": 5}, {"stage": 1, "tokenRequired": -3}],
        "stageWhenStartCardAlbum": [{"stage": 1}, {"stage": 0}]})",
                                             config);
    // This table is not loaded through the management object, so the test runs Init itself; the
    // order and the totals below are its work.
    config.Init();
    std::vector<int32_t> order;
    for (const auto& entry : config.stages) order.push_back(entry.stage);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3}));
    // Sorted, the requirements are 0, -3, 4 and 5. The totals run 0, 0 + 0 = 0, 0 + 4 = 4 and 4 +
    // 5 = 9, so a later stage is never reached with fewer tokens than an earlier one.
    EXPECT_EQ(config.Thresholds(), (std::vector<int32_t>{0, 0, 4, 9})) << "a negative requirement adds 0";
    EXPECT_EQ(config.MaxStage(), 3);
    EXPECT_EQ(config.stageWhenStartCardAlbum.front().stage, 1) << "the card-album set keeps its order";
    // The answer is the stage's own requirement, not the running total: 99 goes to the last stage
    // and gives 5, where the total is 9. A stage below 0 gives 0.
    EXPECT_EQ(config.GetTokenRequired(-1), 0);
    EXPECT_EQ(config.GetTokenRequired(2), 4);
    EXPECT_EQ(config.GetTokenRequired(99), 5);

    // With no stages there is no valid index to clamp to, so each query must answer zero or an
    // empty list by itself.
    MasterPassConfig empty;
    empty.Init();
    EXPECT_TRUE(empty.Thresholds().empty());
    EXPECT_EQ(empty.MaxStage(), 0);
    EXPECT_EQ(empty.GetTokenRequired(1), 0);
    EXPECT_EQ(empty.GetStageFor(nullptr, 1, PassProgressType::Free, false).tokenRequired, 0);
}

// Three stages whose normal rewards are coins of 10 × stage (free) and 100 × stage (premium),
// and card-album rewards of 1000 + stage (free) and 2000 + stage (premium).
MasterPassConfig CardTable(const char* cardConfig) {
    // The amount alone tells the set, the track and the stage of a reward: for stage 2 it is 20,
    // 200, 1002 or 2002. Stage 0's normal rewards have amount 0 but are still in their lists, so
    // checks for exactly one reward hold there too.
    MasterPassConfig config;
    config.cardConfig = cardConfig;
    for (int32_t stage = 0; stage < 3; ++stage) {
        MasterStageEntry normal;
        normal.stage = stage;
        normal.tokenRequired = stage * 2;
        normal.freeRewardPreview.rewards = {Reward(Reward::Type::Coins, 10 * stage)};
        normal.premiumRewardPreview.rewards = {Reward(Reward::Type::Coins, 100 * stage)};
        // The copy keeps the stage number and the requirement equal in both sets, for example 2 *
        // 2 = 4 tokens for stage 2, so the rewards are all that differs.
        MasterStageEntry card = normal;
        card.freeRewardPreview.rewards = {Reward(Reward::Type::CABronze, 1000 + stage)};
        card.premiumRewardPreview.rewards = {Reward(Reward::Type::CASilver, 2000 + stage)};
        config.stages.push_back(normal);
        config.stageWhenStartCardAlbum.push_back(card);
    }
    // Init comes after the filling, as it sorts the stages and adds up the totals from what is in
    // the table.
    config.Init();
    return config;
}

TEST_F(PassConfigTest, StagesComeFromTheCardAlbumSetOnlyWhileItAppliesAndOnlyWhenUnclaimed) {
    const MasterPassConfig table = CardTable("Configs/CardConfigSO");
    // No event id is set, yet this cycle gets card-album rewards below, so the default id must be
    // one of the four skins. The two tracks have different stages claimed, which shows that a
    // claim on one does not count for the other.
    MasterPassPayload cardCycle;
    cardCycle.isChangeByCardSeason = true;
    cardCycle.freeStageClaimed = {1};
    cardCycle.premiumStageClaimed = {2};
    // Each copy changes one field of cardCycle, so a row that falls back to the normal rewards has
    // a single cause.
    MasterPassPayload plainCycle = cardCycle;
    plainCycle.isChangeByCardSeason = false;
    MasterPassPayload otherSkin = cardCycle;
    otherSkin.eventId = 4;

    struct Case {
        const char* name;
        const MasterPassConfig* config;
        const MasterPassPayload* payload;
        bool cardSeason;
        int32_t stage;
        PassProgressType type;
        int32_t amount;  // the reward's amount tells the set
        int32_t shownStage;
        const char* log;
    };
    // Differs from table in the name of its card configuration alone. The rows below hold its
    // address, so it is declared ahead of them.
    const MasterPassConfig noCardConfig = CardTable("");
    using T = PassProgressType;
    // Free stage 1 is in the claimed list, so it keeps the normal reward, 10 * 1 = 10. The premium
    // list holds 2 but not 1, so premium stage 1 gives 2000 + 1 = 2001. Stage 9 goes to the last
    // stage and gives 1000 + 2 = 1002.
    const Case cases[] = {
        {"unclaimed free stage in a card season", &table, &cardCycle, true, 2, T::Free, 1002, 2,
         "get new card free state"},
        {"free stage claimed before the season", &table, &cardCycle, true, 1, T::Free, 10, 1, "get claimed freestate"},
        {"unclaimed premium stage", &table, &cardCycle, true, 1, T::Premium, 2001, 1, "get new card premium state"},
        {"premium stage claimed before", &table, &cardCycle, true, 2, T::Premium, 200, 2, "get claimed premium"},
        {"no card season", &table, &cardCycle, false, 2, T::Free, 20, 2, nullptr},
        {"the cycle did not switch to the card set", &table, &plainCycle, true, 2, T::Free, 20, 2, nullptr},
        {"a skin outside 0..3", &table, &otherSkin, true, 2, T::Free, 20, 2, nullptr},
        {"no card configuration named", &noCardConfig, &cardCycle, true, 2, T::Free, 20, 2, nullptr},
        {"no record", &table, nullptr, true, 2, T::Premium, 200, 2, nullptr},
        {"below 0 clamps to the first", &table, nullptr, false, -4, T::Free, 0, 0, nullptr},
        {"above the last clamps to the last", &table, nullptr, false, 9, T::Premium, 200, 2, nullptr},
        {"clamped in the card set too", &table, &cardCycle, true, 9, T::Free, 1002, 2, "get new card free state"},
    };
    for (const Case& c : cases) {
        // Cleared for every row, because the count of 1 below must come from this call. Rows with
        // a null log leave the messages unchecked.
        logs->lines.clear();
        const TokenStageEntry entry = c.config->GetStageFor(c.payload, c.stage, c.type, c.cardSeason);
        ASSERT_EQ(entry.rewardPreview.rewards.size(), 1u) << c.name;
        EXPECT_EQ(entry.rewardPreview.rewards.front().amount, c.amount) << c.name;
        EXPECT_EQ(entry.stage, c.shownStage) << c.name;
        // Both sets ask for twice the stage number, so a request for stage 9 reports stage 2 and 4
        // tokens, whichever set answers.
        EXPECT_EQ(entry.tokenRequired, c.shownStage * 2) << c.name;
        if (c.log) {
            EXPECT_EQ(logs->Count(platform::LogType::Log, c.log), 1) << c.name;
        }
    }
}

TEST_F(PassConfigTest, TheCardAlbumRuleNeedsOneOfTheFourSkinsACardSeasonAndTheCyclesSwitch) {
    // Ids 0 to 3 qualify. The ids just outside are tried as well, and -1 is also the answer for a
    // window without a skin.
    for (int32_t id : {-1, 0, 1, 2, 3, 4}) EXPECT_EQ(MasterPassConfig::IsCardAlbumPass(id), id >= 0 && id <= 3) << id;
    const MasterPassConfig table = CardTable("Configs/CardConfigSO");
    MasterPassPayload payload;
    // The record starts with every condition met, and then one is taken away at a time: the card
    // season, the record itself, and the cycle's own switch.
    payload.eventId = 3;
    payload.isChangeByCardSeason = true;
    EXPECT_TRUE(table.ShouldUseCardAlbumRewards(&payload, true));
    EXPECT_FALSE(table.ShouldUseCardAlbumRewards(&payload, false));
    EXPECT_FALSE(table.ShouldUseCardAlbumRewards(nullptr, true));
    payload.isChangeByCardSeason = false;
    EXPECT_FALSE(table.ShouldUseCardAlbumRewards(&payload, true));
}

// What a purchase grants at once is stage 0's premium reward of the set the cycle shows: the
// card-album set's while it applies, unless stage 0 was already claimed from the normal set.
TEST_F(PassConfigTest, APurchaseGrantsStageZeroOfTheSetTheCycleShows) {
    const MasterPassConfig table = CardTable("Configs/CardConfigSO");
    MasterPassPayload cardCycle;
    cardCycle.isChangeByCardSeason = true;
    MasterPassPayload claimedBefore = cardCycle;
    // Stage 0's premium reward was already taken from the normal set, so a purchase stays with
    // that set rather than paying from the other one.
    claimedBefore.premiumStageClaimed = {0};
    MasterPassPayload plainCycle;
    // A copy is edited, so table stays whole for the other rows. CardTable adds stages from 0
    // upwards, which makes the first card-album entry the one for stage 0; with it gone, the
    // normal stage 0 answers.
    MasterPassConfig noCardStageZero = table;
    noCardStageZero.stageWhenStartCardAlbum.erase(noCardStageZero.stageWhenStartCardAlbum.begin());
    // The card-album amount is 2000 + 0 = 2000 and the normal one 100 * 0 = 0. That 0 is a reward
    // with amount 0, not a missing one, so the list still has one entry.
    const struct {
        const char* name;
        const MasterPassConfig* config;
        const MasterPassPayload* payload;
        bool cardSeason;
        int32_t amount;
        bool cardAlbum;
    } cases[] = {
        {"card season, switched cycle", &table, &cardCycle, true, 2000, true},
        {"stage 0 claimed from the normal set before", &table, &claimedBefore, true, 0, false},
        {"no card season", &table, &cardCycle, false, 0, false},
        {"the cycle did not switch", &table, &plainCycle, true, 0, false},
        {"no stage 0 in the card-album set", &noCardStageZero, &cardCycle, true, 0, false},
    };
    for (const auto& c : cases) {
        // The result carries the rewards and the set they came from. Both are checked, so the flag
        // cannot name one set while the rewards come from the other.
        const StageZeroPurchaseRewardResolution got = c.config->ResolveStageZeroPurchaseRewards(c.payload, c.cardSeason);
        ASSERT_EQ(got.Rewards.size(), 1u) << c.name;
        EXPECT_EQ(got.Rewards.front().amount, c.amount) << c.name;
        EXPECT_EQ(got.UsesCardAlbumRewards, c.cardAlbum) << c.name;
    }
    // Without a record the list is empty, unlike the fallback rows above, which still give one
    // reward.
    EXPECT_TRUE(table.ResolveStageZeroPurchaseRewards(nullptr, true).Rewards.empty());
    // Without stages there is no pass to buy, whatever the card-album set holds.
    MasterPassConfig noStages = table;
    noStages.stages.clear();
    const StageZeroPurchaseRewardResolution none = noStages.ResolveStageZeroPurchaseRewards(&cardCycle, true);
    EXPECT_TRUE(none.Rewards.empty());
    EXPECT_FALSE(none.UsesCardAlbumRewards);
}
// Each lookup, with no record and with a skin the asset lacks, logs its own error once and gives
// none or 0. With every switch off the effective skin is the stored one.
TEST_F(PassConfigTest, EachLookupNamesItselfInItsError) {
    Switches(false, false, false);
    MasterPassPayload unknown;
    // No entry of the test asset has id 7. With a switch on, the skin of the current window could
    // take its place, and the second message would not appear.
    unknown.eventId = 7;
    // The name is the word that the error message carries. isEmpty runs the lookup and tells
    // whether it gave its empty answer.
    struct Lookup {
        const char* name;
        std::function<bool(const MasterPassPayload*)> isEmpty;
    };
    const Lookup lookups[] = {
        {"threshold", [&](const MasterPassPayload* p) { return management->Thresholds(p) == nullptr; }},
        {"MaxStage", [&](const MasterPassPayload* p) { return management->MaxStage(p) == 0; }},
        {"MaxBankCoin", [&](const MasterPassPayload* p) { return management->MaxBankCoin(p) == 0; }},
        {"GetTokenRequired",
         [](const MasterPassPayload* p) { return MasterPassConfigManagement::GetTokenRequired(p, 1) == 0; }},
        {"GetStage",
         [&](const MasterPassPayload* p) {
             // The empty entry is all zeros with no rewards. A real stage 1 would carry the number
             // 1, so the two cannot be mixed up.
             const TokenStageEntry e = management->GetStage(p, 1, PassProgressType::Free);
             return e.stage == 0 && e.tokenRequired == 0 && e.rewardPreview.rewards.empty();
         }},
    };
    for (const Lookup& l : lookups) {
        const std::string name = l.name;
        // Cleared before each of the two calls, so a count of 1 means that this call logged the
        // message, and logged it once.
        logs->lines.clear();
        EXPECT_TRUE(l.isEmpty(nullptr)) << name;
        EXPECT_EQ(logs->Count(platform::LogType::Error,
                              "An error occurs when getting the " + name + " because the input is empty"),
                  1)
            << name;
        logs->lines.clear();
        // An unknown skin has its own message, which names the id, so it can be told from a lookup
        // without a record.
        EXPECT_TRUE(l.isEmpty(&unknown)) << name;
        EXPECT_EQ(logs->Count(platform::LogType::Error, "No the " + name + " was found that matches the id 7"), 1)
            << name;
    }
}

TEST_F(PassConfigTest, LookupsGoByTheEffectiveSkinAndTheStoredOneOnlyWhenAsked) {
    // An October cycle stored as the main pass: with the Halloween switch on, the cycle's
    // configured window (the month schedule, no cycle manager here) now wears the Halloween skin.
    Switches(true, true, true);
    // On 5 October the month rule gives Halloween. Under the mid-March clock of the fixture the
    // same switches would give skin 0, and the stored and effective skins could not be told apart.
    SetLocalNow(DateTime(2026, 10, 5, 10, 0, 0, DateTimeKind::Local));
    MasterPassPayload payload;
    payload.eventId = 0;
    payload.isInitialized = true;
    const MasterPassPayload* stored = store.Store(payload);
    ASSERT_NE(stored, nullptr);

    const MasterPassConfigManagement::Data* data = nullptr;
    // The record still says 0; the skin is worked out at the lookup. Halloween's entry has a bank
    // of 900 and asks 3 tokens for stage 1, where the stored skin has 150 and 6.
    EXPECT_EQ(management->EffectiveEventId(stored), 3);
    ASSERT_TRUE(management->TryGetData(stored, data));
    EXPECT_EQ(data->eventId, 3);
    EXPECT_EQ(management->MaxBankCoin(stored), 900);
    EXPECT_EQ(MasterPassConfigManagement::GetTokenRequired(stored, 1), 3);
    // This lookup goes by the id in the record and passes the month rule by.
    ASSERT_TRUE(management->TryGetDataForPayloadEventId(stored, data));
    EXPECT_EQ(data->eventId, 0);

    // The switch off: the window falls back to the main pass.
    Switches(true, true, false);
    // Nothing is reloaded between the calls: the switch is read again at the lookup, and 900
    // becomes 150.
    EXPECT_EQ(management->MaxBankCoin(stored), 150);

    // data still points at the entry for skin 0 from above, so the next check shows that a failed
    // lookup sets it to null rather than leaving the old entry in place.
    EXPECT_FALSE(management->TryGetData(nullptr, data));
    EXPECT_EQ(data, nullptr);
    MasterPassPayload unknown;
    unknown.eventId = 9;
    Switches(false, false, false);
    EXPECT_FALSE(management->TryGetDataForPayloadEventId(&unknown, data));
    EXPECT_EQ(data, nullptr);
}

TEST_F(PassConfigTest, AnEntryWithoutMonthsIsNeitherMatchedNorAFallbackAndAnIdIsKeptOnce) {
    Switches(true, true, true);
    // Entry 5 is loaded and known by its id although it names no month.
    EXPECT_TRUE(management->IsSupportedEventId(5));
    // All twelve months are tried with every switch on, its own included, so the lack of month
    // data is what keeps the entry from being picked.
    for (int month = 1; month <= 12; ++month) {
        const DateTime start = Day(2026, month, 1);
        EXPECT_NE(management->GetEventIdByDateTime(start, start.AddMonths(1)), 5) << month;
    }

    // A separate object filled from JSON, so the instance that the fixture loaded is not touched.
    auto* twice = platform::ScriptableObject::CreateInstance<MasterPassConfigManagement>();
    platform::JsonUtility::FromJsonOverwrite(
        R"({"allData": [{"eventId": 2, "config": {"maxCoinBank": 10}}, {"eventId": 2, "config": {"maxCoinBank": 20}}]})",
        *twice);
    twice->Init();
    // FindData gives null for an id without an entry, so the pointer is asserted before it is
    // read.
    ASSERT_NE(twice->FindData(2), nullptr);
    EXPECT_EQ(twice->FindData(2)->config.maxCoinBank, 10) << "the first entry of an id is kept";
    EXPECT_EQ(twice->FindData(0), nullptr);
}

// The asset the game ships: one entry per skin 0..3, each with stages 0, 1, 2, ... and a card-album
// set of the same stages; the months give October to Halloween, July and August to Summer,
// December to the Festive skin and every other month to the main pass.
TEST(MasterPassShippedConfigTest, FourSkinsEachWithACardAlbumSetOfTheSameStages) {
    // This test builds its own engine instead of using the fixture: resources come from the
    // shipped folder, while device data goes to a temporary one, where the switches set below end
    // up.
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    auto engine = std::make_unique<platform::Engine>(options);
    platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
    MasterPassConfigManagement* management = MasterPassConfigManagement::Instance();
    ASSERT_NE(management, nullptr);
    management->Init();

    std::set<int32_t> ids;
    for (const auto& entry : management->AllData()) {
        ids.insert(entry.eventId);
        const MasterPassConfig& config = entry.config;
        EXPECT_FALSE(config.cardConfig.empty()) << entry.eventId;
        ASSERT_FALSE(config.stages.empty()) << entry.eventId;
        // An ASSERT rather than an EXPECT, because the loop below reads both lists with the same
        // index.
        ASSERT_EQ(config.stageWhenStartCardAlbum.size(), config.stages.size()) << entry.eventId;
        for (size_t i = 0; i < config.stages.size(); ++i) {
            // The sort alone would not show a gap or a repeated stage, so entry i must be stage i,
            // in both sets.
            EXPECT_EQ(config.stages[i].stage, static_cast<int32_t>(i)) << entry.eventId;
            EXPECT_EQ(config.stageWhenStartCardAlbum[i].stage, static_cast<int32_t>(i)) << entry.eventId;
            // With equal requirements, a cycle that switches to the card-album set changes the
            // rewards and leaves the tokens needed for each stage as they were.
            EXPECT_EQ(config.stageWhenStartCardAlbum[i].tokenRequired, config.stages[i].tokenRequired)
                << entry.eventId << " stage " << i;
        }
        EXPECT_GT(config.MaxBankCoin(), 0);
        EXPECT_FALSE(entry.mainPopupPrefabPath.empty());
        EXPECT_FALSE(entry.successPopupPrefabPath.empty());
    }
    // A set drops repeated ids, so the size of the list is checked as well to catch an id that
    // appears twice.
    EXPECT_EQ(ids, (std::set<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(management->AllData().size(), 4u);

    // Every switch is turned on, so the month data alone decides the skin below.
    for (const char* key : {"masterpass_event", "summerpass_event", "halloweenpass_event"})
        engine->Store()->SetInt(key, 1);
    // The months differ from the test asset: December, not January, belongs to skin 1 here. A
    // window is one calendar month and leaves out its end, so the December one does not reach
    // January, which falls to skin 0.
    const std::pair<int, int32_t> months[] = {{10, 3}, {7, 2}, {8, 2}, {12, 1}, {3, 0}, {1, 0}};
    for (const auto& [month, skin] : months) {
        const DateTime start = Day(2026, month, 1);
        EXPECT_EQ(management->GetEventIdByDateTime(start, start.AddMonths(1)), skin) << month;
    }
    engine.reset();
}

}  // namespace pass_config_test
