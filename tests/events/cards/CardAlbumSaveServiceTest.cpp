#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "player_data/cloud/PrefEntry.h"
#include "support/TempDir.h"

namespace {

using platform::LogType;

class CardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        CardConfig::ResetCloudSave();
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        CardAlbumSaveService::Forget();
        CardData::Reset();
        CardConfig::ResetCloudSave();
        platform::DeviceClock::Reset();
    }
    void WriteConfig(const std::string& text) {
        auto file = resources.path() / "Configs" / "CardConfigSO.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    std::string AlbumText() { return Store().GetString(CardAlbumSaveService::Key, "<none>"); }
    // Keys holding a kept-aside unreadable text.
    std::vector<std::string> KeysStartingWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& key : Store().Keys())
            if (key.rfind(prefix, 0) == 0) out.push_back(key);
        return out;
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture logs;
};

TEST(PrefEntryTest, TextFormPutsTheTypeNameBeforeTheKey) {
    struct Case {
        PrefValueType type;
        const char* text;
    };
    for (const Case& c :
         {Case{PrefValueType::String, "String : k"}, Case{PrefValueType::Int, "Int : k"},
          Case{PrefValueType::Float, "Float : k"}, Case{static_cast<PrefValueType>(7), "Unknown : k"}})
        EXPECT_EQ(PrefEntry("k", c.type).ToString(), c.text);
    EXPECT_EQ(PrefEntry("no_ad", PrefValueType::Int).ToString(), "Int : no_ad");
    EXPECT_EQ(static_cast<int32_t>(PrefValueType::Float), 2);
    EXPECT_NE(PrefEntry("a", PrefValueType::Int), PrefEntry("a", PrefValueType::String));
}

TEST_F(CardsTest, SaveListKeyChangeCollectsUpdatesAndDropsPairsInFirstCollectedOrder) {
    Store().SetInt("album_level", 3);
    Store().SetString("album_set", "red");
    Store().SetInt("album_cards", 9);
    Store().SetFloat("album_ratio", 0.5f);
    CardAlbumSaveService::SaveListKeyChange({{"album_level", PrefValueType::Int},
                                             {"album_set", PrefValueType::String},
                                             {"album_cards", PrefValueType::Int},
                                             {"album_ratio", PrefValueType::Float}});
    EXPECT_EQ(AlbumText(), R"({"intPairs":[{"key":"album_level","value":3},{"key":"album_cards","value":9}],)"
                           R"("stringPairs":[{"key":"album_set","value":"red"}],"changed":true})");
    EXPECT_TRUE(logs->Contains(LogType::Warning, "Float : album_ratio"));

    // A changed value keeps its place; a key gone from the store drops its pair.
    Store().SetInt("album_level", 4);
    Store().DeleteKey("album_cards");
    CardAlbumSaveService::SaveListKeyChange(
        {{"album_cards", PrefValueType::Int}, {"album_level", PrefValueType::Int}});
    EXPECT_EQ(AlbumText(), R"({"intPairs":[{"key":"album_level","value":4}],)"
                           R"("stringPairs":[{"key":"album_set","value":"red"}],"changed":true})");

    // Flushed: a second store on the same directory reads it.
    auto reopened = platform::DeviceStore::Open(data.path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString(CardAlbumSaveService::Key), AlbumText());
}

TEST_F(CardsTest, SaveListKeyChangeExtendsTheStoredRecordAndKeepsAnUnreadableOneAside) {
    Store().SetString(CardAlbumSaveService::Key, R"({"intPairs":[{"key":"old","value":1}],"changed":false})");
    Store().SetInt("new", 2);
    CardAlbumSaveService::SaveListKeyChange({{"new", PrefValueType::Int}});
    EXPECT_EQ(
        AlbumText(),
        R"({"intPairs":[{"key":"old","value":1},{"key":"new","value":2}],"stringPairs":[],"changed":true})");

    CardAlbumSaveService::Forget();
    Store().SetString(CardAlbumSaveService::Key, "{not json");
    CardAlbumSaveService::SaveListKeyChange({{"new", PrefValueType::Int}});
    EXPECT_EQ(AlbumText(), R"({"intPairs":[{"key":"new","value":2}],"stringPairs":[],"changed":true})");
    auto kept = KeysStartingWith("card_album_corrupt_");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Store().GetString(kept[0]), "{not json");
    EXPECT_EQ(logs->Count(LogType::Error), 1);
}

TEST_F(CardsTest, BatchesHoldTheStoreBackUntilTheOutermostEnd) {
    Store().SetInt("a", 1);
    CardAlbumSaveService::BeginBatch();
    CardAlbumSaveService::BeginBatch();
    CardAlbumSaveService::SaveListKeyChange({{"a", PrefValueType::Int}});
    CardAlbumSaveService::SaveSuccessData();
    CardAlbumSaveService::SaveListKeyChange({{"a", PrefValueType::Int}});
    CardAlbumSaveService::EndBatch();
    EXPECT_EQ(AlbumText(), "<none>");
    ASSERT_NE(CardAlbumSaveService::HeldRecord(), nullptr);
    EXPECT_TRUE(CardAlbumSaveService::HeldRecord()->changed);
    CardAlbumSaveService::EndBatch();
    EXPECT_EQ(AlbumText(), R"({"intPairs":[{"key":"a","value":1}],"stringPairs":[],"changed":true})");

    // A batch with no collection stores nothing; a stray end is only a warning.
    Store().DeleteKey(CardAlbumSaveService::Key);
    CardAlbumSaveService::BeginBatch();
    CardAlbumSaveService::EndBatch();
    EXPECT_EQ(AlbumText(), "<none>");
    CardAlbumSaveService::EndBatch();
    EXPECT_TRUE(logs->Contains(LogType::Warning, "EndBatch without an open batch"));
    EXPECT_FALSE(CardAlbumSaveService::IsBatchOpen());
}

TEST_F(CardsTest, SaveSuccessDataClearsTheHeldMarkAndDoesNothingWithoutARecord) {
    Store().SetString(CardAlbumSaveService::Key, R"({"changed":true})");
    CardAlbumSaveService::SaveSuccessData();
    EXPECT_EQ(CardAlbumSaveService::HeldRecord(), nullptr);
    EXPECT_EQ(AlbumText(), R"({"changed":true})");

    Store().SetString("s", "x");
    CardAlbumSaveService::SaveListKeyChange({{"s", PrefValueType::String}});
    CardAlbumSaveService::SaveSuccessData();
    EXPECT_FALSE(CardAlbumSaveService::HeldRecord()->changed);
    EXPECT_EQ(AlbumText(), R"({"intPairs":[],"stringPairs":[{"key":"s","value":"x"}],"changed":false})");
}

TEST_F(CardsTest, ApplyCloudDataToLocalNeedsTheConfigAndTheEventSwitch) {
    const std::string album = R"({"intPairs":[{"key":"i","value":5}],"stringPairs":[],"changed":true})";
    Store().SetString(CardAlbumSaveService::Key, album);

    CardAlbumSaveService::ApplyCloudDataToLocal();
    EXPECT_TRUE(logs->Contains(LogType::Warning, "RewardUtils: missing CardConfigSO"));
    EXPECT_FALSE(Store().HasKey("i"));

    WriteConfig(R"({"isCardEventEnabled":false})");
    logs->Clear();
    CardAlbumSaveService::ApplyCloudDataToLocal();
    EXPECT_FALSE(logs->Contains("RewardUtils: missing CardConfigSO"));
    EXPECT_FALSE(Store().HasKey("i"));
    EXPECT_EQ(CardAlbumSaveService::HeldRecord(), nullptr);

    CardConfig::Config()->SetCardEventEnabled(true);
    CardAlbumSaveService::ApplyCloudDataToLocal();
    EXPECT_EQ(Store().GetInt("i", -1), 5);
    EXPECT_EQ(AlbumText(), album);
}

TEST_F(CardsTest, ApplyCloudDataToLocalWritesEveryPairBackAndFlushes) {
    WriteConfig(R"({"isCardEventEnabled":true})");
    Store().SetInt("level", 1);
    Store().SetString(CardAlbumSaveService::Key,
                      R"({"intPairs":[{"key":"level","value":7},{"key":"stars","value":-2}],)"
                      R"("stringPairs":[{"key":"set","value":"blue \"x\""}],"changed":false})");
    CardAlbumSaveService::ApplyCloudDataToLocal();
    auto reopened = platform::DeviceStore::Open(data.path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("level", 0), 7);
    EXPECT_EQ(reopened->GetInt("stars", 0), -2);
    EXPECT_EQ(reopened->GetString("set"), "blue \"x\"");
    ASSERT_NE(CardAlbumSaveService::HeldRecord(), nullptr);
    EXPECT_EQ(CardAlbumSaveService::HeldRecord()->intPairs.size(), 2u);
}

TEST_F(CardsTest, ApplyCloudDataToLocalWithAnAbsentOrUnreadableRecordChangesNoEntry) {
    WriteConfig(R"({"isCardEventEnabled":true})");
    Store().SetInt("level", 3);
    CardAlbumSaveService::ApplyCloudDataToLocal();
    EXPECT_EQ(Store().GetInt("level", 0), 3);
    ASSERT_NE(CardAlbumSaveService::HeldRecord(), nullptr);
    EXPECT_TRUE(CardAlbumSaveService::HeldRecord()->intPairs.empty());

    Store().SetString(CardAlbumSaveService::Key, "[1,2]");
    CardAlbumSaveService::ApplyCloudDataToLocal();
    EXPECT_EQ(Store().GetInt("level", 0), 3);
    auto kept = KeysStartingWith("card_album_corrupt_");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Store().GetString(kept[0]), "[1,2]");
    EXPECT_TRUE(logs->Contains(LogType::Error, "unreadable \"card_album\""));
}

TEST_F(CardsTest, GrantedPacksWaitInTheCardDataAndTravelInTheAlbumRecord) {
    CardConfig::AddCardPackWaitOpen(CardPackType::Gold, 2, "iap_pack", true, true);
    CardConfig::AddCardPackWaitOpen(CardPackType::Bronze, 1, "level_win", false, true);
    ASSERT_EQ(CardData::Current().PendingOpen().size(), 2u);
    const CardPackWaitOpen& gold = CardData::Current().PendingOpen()[0];
    EXPECT_EQ(gold.type, CardPackType::Gold);
    EXPECT_EQ(gold.amount, 2);
    EXPECT_EQ(gold.reason, "iap_pack");
    EXPECT_TRUE(gold.participatesInStampCard);
    EXPECT_GT(LocalSaveClock::Get(), 0);

    const std::string pending = Store().GetString(CardData::PendingOpenKey);
    EXPECT_EQ(pending, R"({"packs":[{"type":8,"amount":2,"reason":"iap_pack","participatesInStampCard":true,)"
                       R"("showStampCardPopup":true},{"type":0,"amount":1,"reason":"level_win",)"
                       R"("participatesInStampCard":false,"showStampCardPopup":true}]})");
    ASSERT_NE(CardAlbumSaveService::HeldRecord(), nullptr);
    ASSERT_EQ(CardAlbumSaveService::HeldRecord()->stringPairs.size(), 1u);
    EXPECT_EQ(CardAlbumSaveService::HeldRecord()->stringPairs[0].value, pending);

    // A wiped device gets the pending packs back from the album record, and the card data
    // re-reads them (here the cloud copy knows only the first grant).
    WriteConfig(R"({"isCardEventEnabled":true})");
    const std::string cloudPending = R"({"packs":[{"type":8,"amount":2,"reason":"iap_pack"}]})";
    CardAlbumCloudRecord cloud;
    cloud.stringPairs.push_back({CardData::PendingOpenKey, cloudPending});
    Store().SetString(CardAlbumSaveService::Key, platform::JsonUtility::ToJson(cloud));
    Store().DeleteKey(CardData::PendingOpenKey);

    CardAlbumSaveService::ApplyCloudDataToLocal();
    EXPECT_EQ(Store().GetString(CardData::PendingOpenKey), cloudPending);
    ASSERT_EQ(CardData::Current().PendingOpen().size(), 1u);
    EXPECT_EQ(CardData::Current().PendingOpen()[0].type, CardPackType::Gold);
}

TEST_F(CardsTest, AddCardPackWaitOpenRefusesKindsAndAmountsItCannotGrant) {
    struct Case {
        CardPackType type;
        int32_t amount;
    };
    for (const Case& c : {Case{CardPackType::None, 1}, Case{static_cast<CardPackType>(10), 1},
                          Case{CardPackType::Ruby, 0}, Case{CardPackType::Ruby, -3}}) {
        CardConfig::AddCardPackWaitOpen(c.type, c.amount, "bad", true, true);
    }
    EXPECT_EQ(logs->Count(LogType::Error), 4);
    EXPECT_TRUE(CardData::Current().PendingOpen().empty());
    EXPECT_FALSE(Store().HasKey(CardData::PendingOpenKey));
    EXPECT_EQ(LocalSaveClock::Get(), 0);
}

TEST_F(CardsTest, AnUnreadablePendingListIsKeptAsideBeforeTheNextGrantReplacesIt) {
    Store().SetString(CardData::PendingOpenKey, "oops");
    CardConfig::AddCardPackWaitOpen(CardPackType::Silver, 1, "gift", true, true);
    EXPECT_EQ(CardData::Current().PendingOpen().size(), 1u);
    auto kept = KeysStartingWith(CardData::CorruptKeyPrefix);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Store().GetString(kept[0]), "oops");
}

TEST(CardConfigAssetTest, TheShippedAssetLoadsWithTheCardEventOn) {
    platform::Engine engine;  // the source tree's resource folder
    CardConfigSO* config = CardConfig::Config();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->IsCardEventEnabled());
}

// The settings popups call this on every enable: only the first call with the album on hands the
// entries over; an album still off (or no asset) leaves the call for later.
TEST_F(CardsTest, SetDataCloudSaveHandsThePackEntriesOverOncePerRun) {
    EXPECT_FALSE(CardConfig::SetDataCloudSave());  // no asset
    WriteConfig(R"({"isCardEventEnabled":false})");
    EXPECT_FALSE(CardConfig::SetDataCloudSave());
    EXPECT_EQ(AlbumText(), "<none>");

    CardConfig::Config()->SetCardEventEnabled(true);
    Store().SetString(CardData::PendingOpenKey, R"({"packs":[]})");
    EXPECT_TRUE(CardConfig::SetDataCloudSave());
    const CardAlbumCloudRecord* record = CardAlbumSaveService::HeldRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->stringPairs.size(), 1u);
    EXPECT_EQ(record->stringPairs[0].key, CardData::PendingOpenKey);
    EXPECT_NE(AlbumText(), "<none>");

    // Later calls change nothing, even after the value moved on.
    CardAlbumSaveService::SaveSuccessData();
    Store().SetString(CardData::PendingOpenKey, "later");
    EXPECT_FALSE(CardConfig::SetDataCloudSave());
    EXPECT_FALSE(CardAlbumSaveService::HeldRecord()->changed);
    EXPECT_EQ(CardAlbumSaveService::HeldRecord()->stringPairs[0].value, R"({"packs":[]})");
}

TEST_F(CardsTest, IsStartEventComparesEachSeasonsStartWithTheDeviceClock) {
    EXPECT_FALSE(CardConfig::IsStartEvent(true));  // no asset
    WriteConfig(R"({"isCardEventEnabled":true,"seasonOldStartText":"10/03/2026","seasonNewStartText":"oops"})");
    struct Case {
        const char* now;
        bool oldStarted;
    };
    for (const Case& c : {Case{"2026-03-09T12:00:00Z", false}, Case{"2026-03-10T12:00:00Z", true},
                          Case{"2027-01-01T00:00:00Z", true}}) {
        platform::DateTime now;
        ASSERT_TRUE(platform::DateTime::TryParse(c.now, now)) << c.now;
        platform::DeviceClock::SetUtcNow(now);
        EXPECT_EQ(CardConfig::IsStartEvent(true), c.oldStarted) << c.now;
        EXPECT_FALSE(CardConfig::IsStartEvent(false)) << "an unreadable start never begins";
    }
}

}  // namespace
