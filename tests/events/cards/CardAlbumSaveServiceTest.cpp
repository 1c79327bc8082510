// The album's cloud record: its rules, batches, the fill before the first save, the sync's
// success, and applying a downloaded record safely.
#include <gtest/gtest.h>

#include "platform/engine/Application.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "CardsFixture.h"
#include "boot/wiring/Wiring.h"
#include "player_data/cloud/CloudSyncService.h"
#include "platform/render/SpriteAtlas.h"
#include "player_data/cloud/PrefEntry.h"
#include <set>

namespace {

using cards_test::CardsFixture;
using platform::LogType;

// Follows the album's cloud record in both directions. On the way out, a changed card, flag or
// pack count updates a pair in the record, whose text is saved to the device store at once or when
// the outermost batch ends, and a change mark stays up until a sync succeeds. On the way in, the
// tests put a text under the record's key as a download would and call ApplyCloudDataToLocal,
// which has to judge the whole text before it resets and refills the album. The last tests cover
// the developer tools, the list of saved entries and the shipped configuration.
TEST(PrefEntryTest, TextFormPutsTheTypeNameBeforeTheKey) {
    struct Case {
        PrefValueType type;
        const char* text;
    };
    for (const Case& c :
         {Case{PrefValueType::String, "String : k"}, Case{PrefValueType::Int, "Int : k"},
          Case{PrefValueType::Float, "Float : k"}, Case{static_cast<PrefValueType>(7), "Unknown : k"}})
        EXPECT_EQ(PrefEntry("k", c.type).ToString(), c.text);
    EXPECT_NE(PrefEntry("a", PrefValueType::Int), PrefEntry("a", PrefValueType::String));
}

// The steps share one record, so their order matters: the second "a" with 1 is a repeat, while "b"
// with 0 counts as a change because the key is new, even though 0 looks like a default.
TEST(CardAlbumCloudDataTest, APairChangesTheRecordOnlyWhenNewOrDifferent) {
    CardAlbumCloudData record;
    struct Step {
        const char* key;
        int32_t value;
        bool changes;
    };
    for (const Step& s : {Step{"a", 1, true}, Step{"a", 1, false}, Step{"b", 0, true}, Step{"a", 2, true}}) {
        // Lowered before each step so that the mark read afterwards can only come from that step.
        record.hasValueChange = false;
        EXPECT_EQ(record.AddIntPair(s.key, s.value), s.changes) << s.key << s.value;
        EXPECT_EQ(record.hasValueChange, s.changes) << s.key << s.value;
    }
    record.AddStringPair("c", "1_0");
    record.hasValueChange = false;
    record.AddStringPair("c", "1_0");
    EXPECT_FALSE(record.hasValueChange);
    // The new value for "a" replaced the old one in place, without a second pair. The spelling of
    // the names matters, since stored records are read back by them.
    EXPECT_EQ(platform::JsonUtility::ToJson(record),
              R"({"hasValueChange":false,"intPairs":[{"Key":"a","Value":2},{"Key":"b","Value":0}],)"
              R"("stringPairs":[{"Key":"c","Value":"1_0"}]})");
}

// The helpers work from the text in the store and not from the service's memory, so a change that
// was never saved is seen as missing.
class SaveServiceTest : public CardsFixture {
  protected:
    // The record as it reached the device.
    CardAlbumCloudData Stored() {
        CardAlbumCloudData record;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. A text that does not read fails the test, and the helper still returns.
        EXPECT_TRUE(CardAlbumSaveService::TryReadRecord(AlbumText(), record, nullptr)) << AlbumText();
        return record;
    }
    // Points into the record passed in, or is null when the key is absent. With a temporary from
    // Stored() the result holds only until the end of that statement.
    static const IntPair* FindInt(const CardAlbumCloudData& r, const std::string& key) {
        for (const IntPair& p : r.intPairs)
            if (p.Key == key) return &p;
        return nullptr;
    }
    static const StringPair* FindText(const CardAlbumCloudData& r, const std::string& key) {
        for (const StringPair& p : r.stringPairs)
            if (p.Key == key) return &p;
        return nullptr;
    }
    // Gathers the texts stored under the prefix for unreadable records. They come in the store's
    // key order, so callers should rely on their number and not their position.
    std::vector<std::string> KeptAside() {
        std::vector<std::string> out;
        for (const auto& key : Store().Keys())
            if (key.rfind(CardAlbumSaveService::CorruptKeyPrefix, 0) == 0) out.push_back(Store().GetString(key));
        return out;
    }
};

// A record holding only the keys changed so far would, once applied on another device, reset
// every key it lacks: the first save of a run carries every album key.
TEST_F(SaveServiceTest, TheFirstSaveOfARunCarriesEveryAlbumKey) {
    Card(0, 0).SetQuantity(2);
    const CardAlbumCloudData record = Stored();
    EXPECT_EQ(record.stringPairs.size(), 6u);
    // Ten numbers in all: four for the collection, one claim flag for each of the two sets and one
    // count for each of the four pack types.
    EXPECT_EQ(record.intPairs.size(), 4u + 2u + 4u);  // flags and counters, two sets, four pack types
    EXPECT_EQ(FindText(record, "c11_CardUnitData")->Value, "1_2");
    EXPECT_EQ(FindText(record, "c23_CardUnitData")->Value, "1_0");
    // No pack was ever added in this test, yet the count is present. Without it, a device applying
    // the record could not tell zero from unknown.
    ASSERT_NE(FindInt(record, "CardPackContainer_7"), nullptr);
    EXPECT_TRUE(record.hasValueChange);

    // A setter writing the value already there changes nothing; a new value rewrites the text.
    CardAlbumSaveService::PrepareForSync();
    CardAlbumSaveService::SaveSuccessData();
    Card(0, 0).SetQuantity(2);
    EXPECT_FALSE(CardAlbumSaveService::HasValueChange());
    Card(0, 0).SetQuantity(3);
    EXPECT_TRUE(CardAlbumSaveService::HasValueChange());
    EXPECT_EQ(FindText(Stored(), "c11_CardUnitData")->Value, "1_3");
}

TEST_F(SaveServiceTest, BatchesNestAndSaveOnceAtTheOutermostEndEvenOnAThrow) {
    Card(0, 0).SetQuantity(1);  // the record exists
    const std::string before = AlbumText();
    CardAlbumSaveService::BatchSave([&] {
        CardAlbumSaveService::BatchSave([&] {
            // A hundred changes to one key inside the inner batch; only the last, 99, may reach
            // the record.
            for (int i = 0; i < 100; ++i) Card(1, 0).SetQuantity(i);
        });
        // The inner batch has ended, but the outer one is still open, so nothing has been written
        // yet.
        EXPECT_EQ(AlbumText(), before);
        EXPECT_TRUE(CardAlbumSaveService::isBatchSaving());
    });
    EXPECT_EQ(FindText(Stored(), "c21_CardUnitData")->Value, "1_99");

    // The exception has to reach the caller, and the batch must still close and save on the way
    // out. A batch left open would hold back every later save.
    EXPECT_THROW(CardAlbumSaveService::BatchSave([&] {
        Card(1, 1).SetQuantity(7);
        throw std::runtime_error("boom");
    }),
                 std::runtime_error);
    EXPECT_FALSE(CardAlbumSaveService::isBatchSaving());
    EXPECT_EQ(FindText(Stored(), "c22_CardUnitData")->Value, "1_7");
}

// A sync that failed must not read as clean: the mark goes only with a completed sync, and not
// when a value changed after the sync took the record.
TEST_F(SaveServiceTest, TheChangedMarkClearsOnlyWhenASyncSucceeded) {
    // Connects the sync service's events to the album's record, so that the calls below reach it.
    // It is undone at the end of the test.
    wiring::Foundation();
    Card(0, 0).SetQuantity(1);
    ASSERT_TRUE(CardAlbumSaveService::HasValueChange());
    struct Case {
        CloudSyncOutcome outcome;
        bool changeDuringSync;
        bool clean;
    };
    // The one case that ends clean comes last, because the others need the mark still raised when
    // they start.
    for (const Case& c : {Case{CloudSyncOutcome::WriteFailed, false, false}, Case{CloudSyncOutcome::NotSignedIn, false, false},
                          Case{CloudSyncOutcome::Completed, true, false}, Case{CloudSyncOutcome::Completed, false, true}}) {
        CloudSyncService::BeforeBackgroundSync();
        // Adds one to the current quantity so that the value really differs; writing the same
        // number would not count as a change.
        if (c.changeDuringSync) Card(0, 1).SetQuantity(Card(0, 1).Quantity() + 1);
        // Raises the finished event by hand in place of a real sync. Only the outcome and the
        // change made in between vary from case to case.
        CloudSyncService::SyncFinished.Invoke(SyncReason::SaveTrigger, CloudSyncResult(CloudDecision::Skip, false, c.outcome));
        EXPECT_EQ(CardAlbumSaveService::HasValueChange(), !c.clean) << CloudSyncOutcomeName(c.outcome);
    }
    // No sync under way: a stray success changes nothing.
    Card(0, 2).SetQuantity(1);
    CardAlbumSaveService::SaveSuccessData();
    EXPECT_TRUE(CardAlbumSaveService::HasValueChange());
    wiring::UnwireFoundation();
}

// Applying starts from a reset album and then writes just the pairs whose key belongs to it and
// whose text reads. The set flag, the owned cards and the level are given other values first, so
// that both a missing reset and a stray write would show.
TEST_F(SaveServiceTest, ApplyingARecordRestoresTheAlbumsOwnKeysOnly) {
    OwnAll();
    Album().cardAlbums[1].SetIsClaimedRewardInt(1);
    Game().level = 30;
    Store().SetInt("level", 1);
    // Mixes good pairs with each kind to refuse: a foreign number, a pack type the album lacks, an
    // empty card text, an unreadable one, a card of no set and a foreign text. One bad pair must
    // not stop the good ones.
    Store().SetString(CardAlbumSaveService::Key,
                      R"({"hasValueChange":true,"intPairs":[{"Key":"level","Value":7},{"Key":"col_CANormal","Value":1},)"
                      R"({"Key":"CardPackContainer_4","Value":3},{"Key":"CardPackContainer_8","Value":9}],)"
                      R"("stringPairs":[{"Key":"c11_CardUnitData","Value":"0_2"},{"Key":"c12_CardUnitData","Value":""},)"
                      R"({"Key":"c13_CardUnitData","Value":"2_x"},{"Key":"other_CardUnitData","Value":"1_1"},)"
                      R"({"Key":"new_game_data","Value":"{}"}]})");
    CardAlbumSaveService::ApplyCloudDataToLocal();
    EXPECT_EQ(Store().GetInt("level", 0), 1) << "not an album key";
    EXPECT_FALSE(Store().HasKey("other_CardUnitData"));
    EXPECT_FALSE(Store().HasKey("CardPackContainer_8")) << "no such pack type in this album";
    EXPECT_EQ(Store().GetInt("CardPackContainer_4", 0), 3);
    EXPECT_EQ(Album().IsClaimNormalRewardInt(), 1);
    EXPECT_EQ(Card(0, 0).KeyUnitCardDataString(), "0_2");
    EXPECT_EQ(Card(0, 1).KeyUnitCardDataString(), "1_0") << "empty text";
    EXPECT_EQ(Card(0, 2).KeyUnitCardDataString(), "1_0") << "unreadable text skipped, reset";
    EXPECT_EQ(Card(1, 0).KeyUnitCardDataString(), "1_0") << "missing from the record: reset";
    // The flag was 1 before and the record has no pair for it, so it falls back to 0.
    EXPECT_EQ(Album().cardAlbums[1].IsClaimedRewardInt(), 0);
    EXPECT_TRUE(logs->Contains(LogType::Warning, "\"level\" is no key of this album"));
    EXPECT_TRUE(logs->Contains(LogType::Warning, "card text of \"c13_CardUnitData\" is unreadable"));

    // Flushed.
    auto reopened = platform::DeviceStore::Open(data.path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString("c11_CardUnitData"), "0_2");
}

// An unreadable download is met before anything is reset: the local album survives.
TEST_F(SaveServiceTest, AnUnreadableDownloadIsKeptAsideAndResetsNothing) {
    Card(0, 0).SetQuantity(2);
    CardConfig::AddCardPackWaitOpen(CardPackType::Silver, 2, "gift", false, false);
    // The texts fail at different depths: no JSON at all, a list at the top, an object where a
    // list belongs and a word where a number belongs. The last is refused whole, although only one
    // value is wrong.
    for (const char* text : {"{not json", "[1,2]", R"({"intPairs":{"Key":"a"}})",
                             R"({"intPairs":[{"Key":"col_CANormal","Value":"one"}]})"}) {
        Store().SetString(CardAlbumSaveService::Key, text);
        // Emptied for each text, so that the error found below belongs to this one.
        logs->Clear();
        CardAlbumSaveService::ApplyCloudDataToLocal();
        EXPECT_TRUE(logs->Contains(LogType::Error, "unreadable \"card_album\"")) << text;
        EXPECT_EQ(Card(0, 0).Quantity(), 2) << text;
        EXPECT_EQ(CardData::WaitingCount(CardPackType::Silver), 2) << text;
    }
    // Each text is kept under its own key, so a later bad download does not overwrite an earlier
    // one.
    EXPECT_EQ(KeptAside().size(), 4u);
    // The next save writes this device's whole album again.
    Card(0, 1).SetQuantity(1);
    // Only the second card was changed, yet the first is in the record too: the save was rebuilt
    // from the whole album and not from the bad text.
    EXPECT_EQ(FindText(Stored(), "c11_CardUnitData")->Value, "1_2");
}

TEST_F(SaveServiceTest, AnAlbumSwitchedOffLeavesTheDownloadForLater) {
    Card(0, 0).SetQuantity(2);
    const std::string cloud = R"({"intPairs":[],"stringPairs":[{"Key":"c11_CardUnitData","Value":"1_5"}]})";
    Store().SetString(CardAlbumSaveService::Key, cloud);
    SetRemote("turn_on_card_album", false);
    CardAlbumSaveService::ApplyCloudDataToLocal();
    EXPECT_EQ(Card(0, 0).Quantity(), 2);
    // The record stays exactly as downloaded, which is what lets the same text be applied once the
    // album is on again.
    EXPECT_EQ(AlbumText(), cloud);
    SetRemote("turn_on_card_album", true);
    CardAlbumSaveService::ApplyCloudDataToLocal();
    EXPECT_EQ(Card(0, 0).Quantity(), 5);

    // Without the configuration: a warning and nothing else.
    std::filesystem::remove(resources.path() / "Configs" / "CardConfigSO.json");
    platform::Resources::UnloadAsset(CardConfig::Config());
    CardConfig::ForgetConfig();
    CardAlbumSaveService::ApplyCloudDataToLocal();
    EXPECT_TRUE(logs->Contains(LogType::Warning, "RewardUtils: missing CardConfigSO"));
}

// The earlier form named its pairs "key"/"value", marked "changed" and carried the pack list.
TEST_F(SaveServiceTest, ARecordOfTheEarlierFormIsReadOnceAndItsPacksWait) {
    // The pack list is JSON inside a JSON string, so it has to be parsed a second time. Its one
    // entry, type 4 with amount 2, becomes two waiting Silver packs.
    Store().SetString(CardAlbumSaveService::Key,
                      R"({"intPairs":[{"key":"s1_CardAlbum","value":1}],"stringPairs":[{"key":"card_pack_wait_open",)"
                      R"("value":"{\"packs\":[{\"type\":4,\"amount\":2}]}"},{"key":"c11_CardUnitData","value":"0_3"}],)"
                      R"("changed":true})");
    CardAlbumSaveService::ApplyCloudDataToLocal();
    EXPECT_EQ(Album().cardAlbums[0].IsClaimedRewardInt(), 1);
    EXPECT_EQ(Card(0, 0).Quantity(), 3);
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Silver), 2);
    // The old list is turned into the count for its pack type and its own key does not stay
    // behind, so the packs cannot be counted twice.
    EXPECT_FALSE(Store().HasKey(CardData::PendingOpenKey));
    // Rewritten in this form, and complete.
    EXPECT_EQ(AlbumText().find("\"key\""), std::string::npos) << AlbumText();
    EXPECT_EQ(FindInt(Stored(), "CardPackContainer_4")->Value, 2);
    // The old record named a single card, and the rewritten one carries all six.
    EXPECT_EQ(Stored().stringPairs.size(), 6u);
}

// Sets the kind of build for a test and puts the earlier one back.
struct BuildKind {
    // The earlier kind is read in the initializer, before the body replaces it; the destructor
    // depends on that order.
    explicit BuildKind(bool development) : was(platform::Application::isDevelopmentBuild()) {
        platform::Application::SetDevelopmentBuild(development);
    }
    ~BuildKind() { platform::Application::SetDevelopmentBuild(was); }
    bool was;
};

TEST_F(SaveServiceTest, ClearingForTheDeveloperPanelThenApplyingResetsTheAlbum) {
    const BuildKind development(true);
    OwnAll();
    CardConfig::AddCardPackWaitOpen(CardPackType::Ruby, 1, "gift", false, false);
    CardAlbumSaveService::ClearDataForDevTool();
    EXPECT_EQ(AlbumText(), "<none>");
    // Unlike an unreadable record, an absent one does not protect the local album: cards and
    // waiting packs are all zero after this.
    CardAlbumSaveService::ApplyCloudDataToLocal();
    EXPECT_EQ(Album().CountCardAchieve(), 0);
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Ruby), 0);
}

// Outside development builds the developer panel's clear and grant change nothing.
TEST_F(SaveServiceTest, TheDeveloperClearAndGrantDoNothingOutsideDevelopmentBuilds) {
    OwnAll();
    CardConfig::AddCardPackWaitOpen(CardPackType::Ruby, 1, "gift", false, false);
    const std::string before = AlbumText();
    {
        const BuildKind release(false);
        CardAlbumSaveService::ClearDataForDevTool();
        CardConfig::AddDebugCardPack(CardPackType::Ruby, 5);
    }
    EXPECT_EQ(AlbumText(), before);
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Ruby), 1);
    const BuildKind development(true);
    CardConfig::AddDebugCardPack(CardPackType::Ruby, 5);
    // The one pack from before plus the five granted now; the five asked for in the release build
    // never arrived.
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Ruby), 6) << "granted in a development build";
}

TEST_F(SaveServiceTest, SetDataCloudSaveHandsEveryEntryOverOncePerRunWhileTheAlbumIsOn) {
    SetRemote("turn_on_card_album", false);
    // A refusal while the album is off must not use up the single hand-over of the run, or the
    // next call would fail as well.
    EXPECT_FALSE(CardConfig::SetDataCloudSave());
    SetRemote("turn_on_card_album", true);
    EXPECT_TRUE(CardConfig::SetDataCloudSave());
    EXPECT_FALSE(CardConfig::SetDataCloudSave());
    const std::vector<PrefEntry> entries = CardConfig::CloudSaveEntries();
    // Sixteen entries: four for the collection, then for each of the two sets its claim flag and
    // three cards, then the four pack counts. The positions checked below follow that order.
    ASSERT_EQ(entries.size(), 4u + 2u * 4u + 4u);
    EXPECT_EQ(entries[0].Key(), "col_CANormal");
    EXPECT_EQ(entries[4].Key(), "s1_CardAlbum");
    EXPECT_EQ(entries[5].Key(), "c11_CardUnitData");
    EXPECT_EQ(entries.back().Key(), "CardPackContainer_7");
    // Only the ending is compared, so an id that no card has still passes, while one extra letter
    // after the ending fails.
    EXPECT_TRUE(CardAlbumSaveService::IsCardUnitData("abc_CardUnitData"));
    EXPECT_FALSE(CardAlbumSaveService::IsCardUnitData("abc_CardUnitDatas"));
}

TEST(CardConfigAssetTest, TheShippedAlbumLoadsWithEveryPackTypeAndUniqueGuids) {
    platform::Engine engine;  // the source tree's resource folder
    CardConfigSO* config = CardConfig::Config();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->IsCardEventEnabled());
    for (int32_t type = 0; type <= 9; ++type)
        EXPECT_NE(config->GetPackCardData(static_cast<CardPackType>(type)), nullptr) << type;
    // A set drops duplicates while the counter takes in the collection, each set and each card, so
    // the two agree only if no guid is used twice.
    std::set<std::string> guids{config->cardCollectionAlbum.guid};
    size_t count = 1;
    for (const auto& set : config->cardCollectionAlbum.cardAlbums) {
        guids.insert(set.guid);
        ++count;
        EXPECT_NE(platform::SpriteAtlas::Load(set.atlasSetPath), nullptr) << set.atlasSetPath;
        EXPECT_NE(platform::SpriteAtlas::Load(set.atlasSeason2SetPath), nullptr) << set.atlasSeason2SetPath;
        for (const auto& card : set.cardUnitDatas) {
            guids.insert(card.guid);
            ++count;
        }
    }
    EXPECT_EQ(guids.size(), count);
    EXPECT_GE(config->cardCollectionAlbum.cardAlbums.size(), 2u);
    // Drops the remembered configuration while the engine that loaded it still exists, so that a
    // later test loads its own.
    CardConfig::ForgetConfig();
}

}  // namespace
