/*
 * Exercises the analytics record behind Metricove::Data(): its level counts and streaks, revenue
 * lists, active days and the JSON text it is stored as. A test changes the record in memory,
 * writes it with SaveData or an engine notification, and reads it again after Restart or Reload,
 * or looks at the raw text under Metricove::Key. The temporary directory lasts for the whole test
 * while engines come and go, so a second engine finds what the first one stored. Clock and time
 * zone are fixed, which makes the local day predictable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

namespace {

// The record as the game holds it, on a device store of the test's own in UTC+7, the wall clock
// frozen at 2026-03-10 10:00 UTC. The engine's end drops the record, so each case reads its store
// afresh.
class MetricoveDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock is frozen before the engine starts, so a record created at any later point
        // takes its date from the frozen time.
        DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 10, 0, 0, DateTimeKind::Utc));
        StartEngine();
    }
    void TearDown() override {
        engine.reset();
        GameData::Install(nullptr);
        DeviceClock::Reset();
    }
    void StartEngine() {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    // Ends the run and starts the next on the same device.
    void Restart() {
        // The old engine must be gone first: assigning the new one directly would construct it
        // while the old one still lived and used the same directory.
        engine.reset();
        StartEngine();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    std::string Stored() { return Store().GetString(Metricove::Key, ""); }
    std::vector<std::string> KeptAside() {
        std::vector<std::string> kept;
        for (const std::string& key : Store().Keys())
            if (key.rfind(Metricove::CorruptKeyPrefix, 0) == 0) kept.push_back(key);
        return kept;
    }

    // Declared before the engine, so it is destroyed after it and the store's directory outlives
    // its user.
    test::TempDir dir;
    platform::ScopedLocalTimeZone zone{TimeSpan::FromHours(7)};
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(MetricoveDataTest, AWonLevelUndoesThePreCountedLossAndItsWinStreakIsOne) {
    MetricoveData& data = Metricove::Data();
    // Two unwon attempts: each first tap counts a loss that stays.
    for (int attempt = 0; attempt < 2; ++attempt) {
        data.AddLevelData(5, PlayResult::play);
        data.AddLevelData(5, PlayResult::lose);
    }
    EXPECT_EQ(data.StreakCache.LoseStreak(), 2) << "each unwon level lengthens the lose streak";
    // The third attempt is won: its pre-counted loss is undone, the streak sees it before the win.
    data.AddLevelData(5, PlayResult::play);
    data.AddLevelData(5, PlayResult::lose);
    data.AddLevelData(5, PlayResult::win);
    // Three losses were counted, one per attempt; compensation takes back the one belonging to the
    // won attempt, which leaves 2 beside 3 plays and 1 win.
    data.CompensateLevelLose(5);
    EXPECT_EQ(data.GetLevelDataCountResult(5, PlayResult::play), 3);
    EXPECT_EQ(data.GetLevelDataCountResult(5, PlayResult::lose), 2);
    EXPECT_EQ(data.GetLevelDataCountResult(5, PlayResult::win), 1);
    EXPECT_EQ(data.StreakCache.STT, 1);
    EXPECT_EQ(data.StreakCache.Amount, 1);
    // The next won level again: the win streak never passes 1.
    data.AddLevelData(6, PlayResult::lose);
    data.AddLevelData(6, PlayResult::win);
    data.CompensateLevelLose(6);
    EXPECT_EQ(data.StreakCache.WinStreak(), 1);
    // The loss count is back at 0, and the index stays there instead of falling to -1.
    EXPECT_EQ(data.GetLevelProgressLoseIndex(6), 0);
    // A level never played gets an entry with zero counts; compensating it changes nothing.
    data.CompensateLevelLose(9);
    EXPECT_EQ(data.GetLevelDataCountResult(9, PlayResult::lose), 0);
    // Levels 5, 6 and 9: asking to compensate level 9 was enough to create its entry.
    EXPECT_EQ(data.LevelDataInfos.size(), 3u);
}

TEST_F(MetricoveDataTest, RevenueListsKeepTheFirstTenAndTheMeanNeedsEnoughValues) {
    MetricoveData& data = Metricove::Data();
    // -1 is the answer when fewer values are stored than the caller asks for.
    EXPECT_EQ(data.GetECPMInter(1), -1);
    data.AddInterRevenue(0.1);
    data.AddInterRevenue(0.2);
    EXPECT_EQ(data.GetECPMInter(3), -1);
    data.AddInterRevenue(0.3);
    EXPECT_NEAR(data.GetECPMInter(3), 0.2, 1e-12);
    EXPECT_EQ(data.GetECPMInter(0), -1) << "no mean of nothing";
    data.AddInterRevenue(std::nan(""));
    // Three values are stored, so only the first seven of these ten fit below the limit, and the
    // mean becomes (0.6 + 7.0) / 10 = 0.76.
    for (int i = 0; i < 10; ++i) data.AddInterRevenue(1.0);
    ASSERT_EQ(data.interRevenues.size(), 10u);
    EXPECT_EQ(data.interRevenues[3], 1.0) << "a revenue that is no number is not kept";
    EXPECT_NEAR(data.GetECPMInter(10), (0.6 + 7.0) / 10, 1e-12);
    EXPECT_EQ(data.GetECPMBanner(1), -1) << "the banner list is its own";
}

TEST_F(MetricoveDataTest, AnActiveDayIsCountedOncePerLocalDay) {
    GameData::Install(GameData::CreateGameData());
    MetricoveData& data = Metricove::Data();
    data.CheckActiveDay();
    data.CheckActiveDay();
    EXPECT_EQ(data.ActiveDay, 0) << "the day the record was made does not count";
    // Raises the count above 0 first, so that the reset on the new day can be seen.
    GameData::Instance()->IncreaseCountUseReviveAdsCurrentDay();
    // 17:30 UTC is 00:30 of the next local day in UTC+7, although the UTC date has not changed.
    DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 17, 30, 0, DateTimeKind::Utc));
    data.CheckActiveDay();
    data.CheckActiveDay();
    EXPECT_EQ(data.ActiveDay, 1);
    EXPECT_EQ(GameData::Instance()->CountUseReviveAdsCurrentDay(), 0) << "a new day starts the revive-ad count again";
    EXPECT_EQ(data.LastActiveDate.Date(), DateTime(2026, 3, 11));
}

TEST_F(MetricoveDataTest, ALoadDropsTheStreakTheSessionAndDuplicateFeaturesAndAddsMissingTypes) {
    MetricoveData& data = Metricove::Data();
    data.AddLevelData(3, PlayResult::lose);
    data.AddLevelData(3, PlayResult::lose);
    // These values differ from the start values that are expected after the restart, so a session
    // state that survived the load would be noticed.
    data.PlayType = PlayType::win_next;
    data.SessionPlayData.ReviveUsed = 2;
    data.SessionPlayData.RecordSimilarColorMiss(4);
    data.IAPCount = 3;
    // The stored list as an older build might leave it: master_pass twice, most types missing.
    FeatureData first(FeatureType::master_pass);
    first.Stage = 4;
    FeatureData second(FeatureType::master_pass);
    second.Stage = 9;
    // Both the kept entry and the dropped one are recognisable by Stage, 4 against 9, and
    // swamp_quest stands between them to show that stored order survives.
    data.ListFeatureData = {first, FeatureData(FeatureType::swamp_quest), second};
    Metricove::SaveData();
    Restart();

    MetricoveData& loaded = Metricove::Data();
    EXPECT_EQ(loaded.StreakCache.STT, 0);
    EXPECT_EQ(loaded.StreakCache.Amount, 1);
    EXPECT_EQ(loaded.PlayType, PlayType::home);
    EXPECT_EQ(loaded.SessionPlayData.ReviveUsed, 0);
    EXPECT_EQ(loaded.SessionPlayData.FirstBoosterPiece, -1);
    EXPECT_EQ(loaded.SessionPlayData.SimilarColorCounts[4], 0);
    EXPECT_EQ(loaded.IAPCount, 3);
    EXPECT_EQ(loaded.GetLevelDataCountResult(3, PlayResult::lose), 2);
    ASSERT_EQ(loaded.ListFeatureData.size(), static_cast<size_t>(FeatureTypeCount));
    EXPECT_EQ(loaded.ListFeatureData[0].FeatureType, FeatureType::master_pass);
    EXPECT_EQ(loaded.ListFeatureData[0].Stage, 4) << "the first of duplicates stays";
    EXPECT_EQ(loaded.ListFeatureData[1].FeatureType, FeatureType::swamp_quest);
    std::vector<FeatureType> appended;
    // Entries 0 and 1 are the stored ones in their stored order; everything from index 2 on was
    // added by the load.
    for (size_t i = 2; i < loaded.ListFeatureData.size(); ++i) appended.push_back(loaded.ListFeatureData[i].FeatureType);
    std::vector<FeatureType> expected;
    for (int32_t t = 0; t < FeatureTypeCount; ++t)
        if (t != static_cast<int32_t>(FeatureType::master_pass) && t != static_cast<int32_t>(FeatureType::swamp_quest))
            expected.push_back(static_cast<FeatureType>(t));
    EXPECT_EQ(appended, expected) << "missing types follow in the enumeration's order";
    // A type added by the load starts with participation index 1 and stage 1.
    EXPECT_EQ(loaded.ListFeatureData[2].ParticipationIndex, 1);
    EXPECT_EQ(loaded.ListFeatureData[2].Stage, 1);
}

TEST_F(MetricoveDataTest, ATextWrittenByTheRecordReadsBackUnchanged) {
    MetricoveData& data = Metricove::Data();
    data.SetResourceEarnPlaceMentNotInvokeAction(ResourceEarnPlacement::RoyalBundle);
    data.CurrentLevel = 212;
    data.RealLevel = 17;
    data.IAPPlacement = IAPPlacement::more_offer;
    data.IAPShowType = IAPShowType::pack;
    data.IP = "203.0.113.9";
    data.AddBannerRevenue(0.000123456789);
    data.AddLevelData(212, PlayResult::play);
    FeatureData* feature = data.GetFeatureData(FeatureType::card_album);
    ASSERT_NE(feature, nullptr);
    feature->IncreaseOpenIndex();
    feature->SetLastFeatureStepTime(DateTime(2026, 1, 2, 3, 4, 5, DateTimeKind::Utc));
    feature->SetPlacement(FeaturePlacement::home_setting);
    feature->SetFirstAction(FeatureAction::proceed);
    const std::string text = data.ToJson();

    MetricoveData read;
    std::string error;
    std::vector<std::string> misfits;
    // Both results matter, because a record with one member of the wrong kind can still load with
    // the rest kept.
    ASSERT_TRUE(MetricoveData::TryFromJson(text, read, error, misfits)) << error;
    EXPECT_TRUE(misfits.empty());
    EXPECT_EQ(read.ToJson(), text);
    // Equal texts cannot reveal a member that both leave out, so two values are also compared
    // directly.
    EXPECT_EQ(read.GetFeatureData(FeatureType::card_album)->StartOpenPopup, feature->StartOpenPopup);
    EXPECT_EQ(read.GetECPMBanner(1), 0.000123456789);
}

// The text is written without a document; it must still be the document's own compact text
// (what a parse and a fresh write give back), with odd strings escaped and odd numbers spelled
// the way the document spells them.
TEST_F(MetricoveDataTest, TheStoredTextIsTheDocumentsCompactText) {
    struct Case {
        const char* name;
        std::string ip;
        float duration;
        double revenue;
    };
    // Each row pairs a string with numbers, most rows with difficult ones. JSON has no notation
    // for infinity and requires control characters, quotes and backslashes to be escaped inside
    // strings, so the directly written text must treat these as the document does.
    const Case cases[] = {
        {"plain", "203.0.113.9", 12.5f, 0.25},
        {"quote and backslash", "a\"b\\c", 0.1f, 1e-9},
        {"control characters", "tab\there\nline\x01", 1e-7f, 123456789.0},
        {"non-ASCII", "\xc4\x91\xc6\xb0\xe1\xbb\x9dng", 3.0f, 5.0},
        {"invalid UTF-8", "bad\xff\xfe!byte", std::numeric_limits<float>::infinity(), 0.000123456789},
        {"empty", "", -0.0f, 1.0 / 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetricoveData data;
        // This record does not come from a load, so the step after loading is run by hand; it
        // fills the feature list whose full size is checked below.
        data.UpdateAffterLoaded();
        data.IP = c.ip;
        data.SessionPlayData.PlayDuration = c.duration;
        data.SessionPlayData.SimilarColorCounts[1] = -7;
        // Two inter values and one banner value cover a list with a separator and one without.
        data.AddInterRevenue(c.revenue);
        data.AddInterRevenue(2.0);
        data.AddBannerRevenue(c.revenue);
        data.AddLevelData(3, PlayResult::lose);
        const std::string text = data.ToJson();
        // With exceptions off, a broken text gives a discarded document, and the assertion can
        // print the text that failed.
        const auto document = platform::OrderedJson::parse(text, nullptr, /*allow_exceptions=*/false);
        ASSERT_FALSE(document.is_discarded()) << text;
        EXPECT_EQ(platform::CompactText(document), text);
        EXPECT_EQ(document["interRevenues"].size(), 2u);
        EXPECT_EQ(document["ListFeatureData"].size(), static_cast<size_t>(FeatureTypeCount));
    }
}

TEST_F(MetricoveDataTest, AnUnreadableRecordIsKeptAsideAndANewOneStarts) {
    struct Case {
        const char* name;
        std::string text;
        int32_t iapCount;  // what the loaded record holds
    };
    const Case cases[] = {
        {"malformed", "{\"IAPCount\":4,", 0},
        {"no object", "[1,2]", 0},
        // One member of the wrong kind: the rest of the record is kept.
        {"wrong kind", "{\"CurrentLevel\":\"7\",\"IAPCount\":4}", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().SetString(Metricove::Key, c.text);
        platform::ScopedLogCapture log;
        Metricove::Reload();
        EXPECT_TRUE(log->Contains(platform::LogType::Warning, "Failed to load metricove data: "));
        // In the third row CurrentLevel is a string, so it keeps the start value 1, while IAPCount
        // 4 is taken.
        EXPECT_EQ(Metricove::Data().IAPCount, c.iapCount);
        EXPECT_EQ(Metricove::Data().CurrentLevel, 1);
        EXPECT_EQ(Metricove::Data().ListFeatureData.size(), static_cast<size_t>(FeatureTypeCount));
        const std::vector<std::string> kept = KeptAside();
        ASSERT_FALSE(kept.empty());
        // The whole original text is set aside, also when part of it could be loaded.
        EXPECT_EQ(Store().GetString(kept.back()), c.text);
        // Removed so that the next row, and the count of exactly one after the loop, see their own
        // key only.
        for (const std::string& key : kept) Store().DeleteKey(key);
    }
    // A row that is no text at all goes aside as it was.
    Store().SetInt(Metricove::Key, 5);
    Metricove::Reload();
    ASSERT_EQ(KeptAside().size(), 1u);
    // The copy keeps its kind: it reads back as an integer.
    EXPECT_EQ(Store().GetInt(KeptAside()[0]), 5);
    EXPECT_EQ(Metricove::Data().IAPCount, 0);
}

TEST_F(MetricoveDataTest, TheRecordIsSavedAtEachAppNotificationAndEachRevenueOnly) {
    struct Case {
        const char* name;
        void (*trigger)(platform::Engine&);
    };
    // Quit stands last because the rows share one engine and the others need it running.
    const Case cases[] = {
        {"pause", [](platform::Engine& e) { e.SetPaused(true); }},
        {"resume", [](platform::Engine& e) { e.SetPaused(false); }},
        {"focus lost", [](platform::Engine& e) { e.SetFocused(false); }},
        {"focus gained", [](platform::Engine& e) { e.SetFocused(true); }},
        {"inter revenue", [](platform::Engine&) { Metricove::AddInterRevenue(0.5); }},
        {"banner revenue", [](platform::Engine&) { Metricove::AddBannerRevenue(0.5); }},
        {"quit", [](platform::Engine& e) { e.Quit(); }},
    };
    int32_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new number per row keeps a text saved by an earlier row from passing; the comma in the
        // search ends the number, so 1 could not match 12.
        Metricove::Data().IAPCount = ++count;
        EXPECT_EQ(Stored().find("\"IAPCount\":" + std::to_string(count) + ","), std::string::npos)
            << "a change alone stays in memory";
        c.trigger(*engine);
        EXPECT_NE(Stored().find("\"IAPCount\":" + std::to_string(count) + ","), std::string::npos);
    }
}

TEST_F(MetricoveDataTest, ARecordMadeWithoutAStoreNeverOverwritesAStoredOne) {
    Metricove::Data().IAPCount = 6;
    Metricove::SaveData();
    engine.reset();
    // No engine: a new record for the moment, which the next engine's store must not lose to.
    Metricove::Data().IAPCount = 1;
    StartEngine();
    platform::ScopedLogCapture log;
    // The record in memory was made while no engine ran, so saving it is refused with an error and
    // the stored 6 survives.
    Metricove::SaveData();
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "not read from this device store"));
    EXPECT_NE(Stored().find("\"IAPCount\":6,"), std::string::npos);
}

}  // namespace
