/*
 * Checks, against a real engine and device store, which preference keys travel to the cloud and
 * how their values go out and come back. The first test rebuilds the whole key list by hand and
 * compares it entry by entry with the registry. The fixture tests then fill the store, build a
 * snapshot document from it, and write values back either one entry at a time or as a whole map.
 * The store and the device clock are the shared state, so the fixture sets both up before each
 * test and releases them after it. Log capture runs beside the data checks, because stored values
 * must not show up in log messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SystemInfo.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/cloud/CloudSnapshotBuilder.h"
#include "player_data/cloud/CloudSyncKeyRegistry.h"
#include "support/TempDir.h"

namespace {

using T = PrefValueType;

using platform::DocumentList;
using platform::DocumentMap;
using platform::DocumentValue;

// The result points into doc. A caller that passes a temporary has to copy the map in the same
// statement, as the tests below do. Find is dereferenced unchecked, so doc must have the data
// field.
const DocumentMap& DataOf(const DocumentMap& doc) {
    return doc.Find(CloudSnapshotBuilder::dataParam)->AsMap();
}

// The synced list is a stored format: an old cloud copy must keep meaning the same keys.
TEST(CloudSyncKeyRegistryTest, EightyFiveEntriesInTheirFixedOrderWithCardAlbumLast) {
    // These 38 entries take indexes 0 to 37. Position matters as much as name and type, so a key
    // inserted here shifts each one after it and fails the comparison.
    const std::vector<PrefEntry> fixed = {
        {"new_game_data", T::String},
        {"event_cycles", T::String},
        {"event_cycle_rollback_journal", T::String},
        {"data_migration_versions", T::String},
        {"ynm_lb_auth_backup", T::String},
        {"new_minigame_data_1", T::String},
        {"anniversary_progress_data", T::String},
        {"new_user_scoring_data", T::String},
        {"piggy_bank_iap_count", T::Int},
        {"christmas_iap_endless_count", T::Int},
        {"christmas_iap_wishlist_count", T::Int},
        {"christmas_iap_bonus_count", T::Int},
        {"christmas_minigame_count", T::Int},
        {"metricove_key", T::String},
        {"user_segment_last_suggest_popup", T::String},
        {"user_segment_last_playing", T::String},
        {"user_segment_count_ad_reward", T::Int},
        {"user_segment_count_ad_inter", T::Int},
        {"user_segment_count_day", T::Int},
        {"user_segment_total_iap", T::Float},
        {"user_segment_highest_iap", T::Float},
        {"user_segment_last_iap", T::Float},
        {"user_segment_count_iap", T::Int},
        {"user_segment_last_purchased_date", T::String},
        {"campaign_segment_resolved", T::Int},
        {"campaign_segment_script", T::Int},
        {"campaign_segment_id", T::String},
        {"campaign_segment_name", T::String},
        {"app_new_game", T::Int},
        {"app_open_count", T::Int},
        {"no_ad", T::Int},
        {"isBuyFailOffer", T::Int},
        {"isBuySpecialDeal", T::Int},
        {"LastCheckTime", T::String},
        {"CheckDailyDay", T::String},
        {"SelectedLanguage", T::String},
        {"trigger_first_opened_ChristmasIapBonus", T::Int},
        {"gift_code_payload", T::String},
    };
    std::vector<PrefEntry> expected = fixed;
    // Stops the test on a wrong count, so front() and back() are not called on an empty list.
    ASSERT_EQ(EventIds::All().size(), 42u);
    EXPECT_EQ(EventIds::All().front(), "token_collection");
    EXPECT_EQ(EventIds::All().back(), "nightmare_iap");
    // The 42 event ids fill indexes 38 to 79, from event_token_collection to event_nightmare_iap.
    // The four master pass counters follow at 80 to 83, and card_album takes 84.
    for (const std::string& id : EventIds::All()) expected.emplace_back("event_" + id, T::String);
    for (const char* key : {"master_pass_event_0_count", "master_pass_event_1_count",
                            "master_pass_event_2_count", "master_pass_event_3_count"})
        expected.emplace_back(key, T::Int);
    expected.emplace_back("card_album", T::String);

    const auto& entries = CloudSyncKeyRegistry::Entries();
    // An assertion rather than an expectation, because the loop indexes entries up to
    // expected.size(), which is 38 + 42 + 4 + 1 = 85.
    ASSERT_EQ(entries.size(), 85u);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(entries[i], expected[i]) << "entry " << i;
    EXPECT_EQ(entries.back().ToString(), "String : card_album");
    EXPECT_EQ(entries[30].ToString(), "Int : no_ad");
}

class CloudSnapshotBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The snapshot test compares the document's ticks with a later clock reading for exact
        // equality, which needs a clock that does not move in between.
        platform::DeviceClock::SetUtcNow(
            platform::DateTime(2026, 5, 4, 3, 2, 1, platform::DateTimeKind::Utc));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override {
        engine.reset();
        // The clock is set through a static call, so the override would outlast this fixture
        // object if it were not taken back here.
        platform::DeviceClock::Reset();
    }
    // Valid only between SetUp and TearDown, while the engine exists.
    platform::DeviceStore& Store() { return *engine->Store(); }
    // Scans the registry and returns a reference to its own entry. A mistyped key in a test row
    // throws here instead of quietly testing nothing.
    static const PrefEntry& EntryOf(const std::string& key) {
        for (const PrefEntry& entry : CloudSyncKeyRegistry::Entries())
            if (entry.Key() == key) return entry;
        throw std::logic_error("not a synced key: " + key);
    }

    // Declared before the engine so that it is destroyed after it; the engine's data directory
    // lies inside.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(CloudSnapshotBuilderTest, AStoreWithoutSyncedKeysGivesTheFiveFieldsAndAnEmptyData) {
    Store().SetString("settings_sound", "off");  // not synced
    const DocumentMap doc = CloudSnapshotBuilder::BuildFirestoreData();

    std::vector<std::string> names;
    // Collects the names in iteration order, so the comparison fixes the order of the fields as
    // well as their presence.
    for (const auto& [name, value] : doc) names.push_back(name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"schema", "deviceId", "versionPlay", "updatedAtUtcTicks", "data"}));
    EXPECT_EQ(doc.Find("schema")->AsInteger(), 1);
    EXPECT_EQ(doc.Find("deviceId")->AsText(), platform::SystemInfo::deviceUniqueIdentifier());
    EXPECT_EQ(doc.Find("versionPlay")->AsText(), platform::Application::version());
    EXPECT_EQ(doc.Find("updatedAtUtcTicks")->AsInteger(), platform::DeviceClock::UtcNow().Ticks());
    EXPECT_TRUE(DataOf(doc).Empty());
}

TEST_F(CloudSnapshotBuilderTest, DataHoldsOnlyStoredSyncedKeysInTheirTypesAndNoValueIsLogged) {
    Store().SetString("new_game_data", "{\"level\":12,\"secret\":\"s3cr3t-record\"}");
    Store().SetString("ynm_lb_auth_backup", "s3cr3t-backup");
    Store().SetInt("no_ad", 1);
    Store().SetFloat("user_segment_total_iap", 12.5f);
    Store().SetString("card_album", "");               // an empty text is still a stored key
    Store().SetString("event_laborday_1plus1", "{}");  // a device-only payload
    // Capture begins after the store is filled, so the lines examined below come from building the
    // snapshot and not from the setup writes.
    platform::ScopedLogCapture log;

    const DocumentMap data = DataOf(CloudSnapshotBuilder::BuildFirestoreData());

    // Six keys were stored and five are synced; event_laborday_1plus1 is the one left out.
    ASSERT_EQ(data.Size(), 5u);
    EXPECT_EQ(data.Find("new_game_data")->AsText(), "{\"level\":12,\"secret\":\"s3cr3t-record\"}");
    EXPECT_EQ(data.Find("no_ad")->AsInteger(), 1);
    // 12.5 has an exact binary form, so widening the stored float to a double allows an exact
    // comparison.
    EXPECT_EQ(data.Find("user_segment_total_iap")->AsDouble(), 12.5);
    EXPECT_EQ(data.Find("card_album")->AsText(), "");
    // A synced key that was never stored is left out of the data, not sent as a default of 0.
    EXPECT_FALSE(data.Contains("app_open_count"));
    EXPECT_FALSE(data.Contains("event_laborday_1plus1"));
    // The search for leaked values would also pass on an empty log. This flag requires at least
    // one message that names the backup key.
    bool namedTheBackup = false;
    for (const auto& line : log->Entries()) {
        EXPECT_EQ(line.message.find("s3cr3t"), std::string::npos) << line.message;
        namedTheBackup |= line.message.find("ynm_lb_auth_backup") != std::string::npos;
    }
    EXPECT_TRUE(namedTheBackup);
}

// One value from the cloud and the result expected for it. Only the field matching the entry's
// registered type is compared; the other two are fillers.
struct WriteBackCase {
    const char* name;
    const char* key;
    DocumentValue value;
    // True means that WriteBack returns without throwing. The null rows count as true although
    // they leave the store as it was.
    bool converts;
    // What the store holds afterwards: the converted value, or the local one kept.
    std::string text;
    int32_t integer;
    float floating;
};

// Every key starts with a local value, so a refused value shows that it left the entry alone.
TEST_F(CloudSnapshotBuilderTest, WriteBackConvertsTheCloudsNumberFormsAndRefusesWhatDoesNotConvert) {
    // The edge rows: 1e300 exceeds the float maximum of about 3.4e38, and 1 << 40 is
    // 1099511627776, beyond int32_t. 2.5 must give 2, where rounding half up would give 3. A text
    // entry that receives a number or a map is not refused: it becomes an empty text, so 5 gives
    // "" and not "5".
    const WriteBackCase cases[] = {
        {"float from an integer", "user_segment_total_iap", 7, true, "", 0, 7.0f},
        {"float from a double", "user_segment_total_iap", 12.5, true, "", 0, 12.5f},
        {"float from a numeric text", "user_segment_total_iap", " 3.25 ", true, "", 0, 3.25f},
        {"float beyond its range", "user_segment_total_iap", 1e300, false, "", 0, -1.0f},
        {"float from a text", "user_segment_total_iap", "abc", false, "", 0, -1.0f},
        {"float from a map", "user_segment_total_iap", DocumentMap{{"a", 1}}, false, "", 0, -1.0f},
        {"int from an integer", "no_ad", 42, true, "", 42, 0},
        {"int from a negative integer", "no_ad", -3, true, "", -3, 0},
        {"int from a double rounds half to even", "no_ad", 2.5, true, "", 2, 0},
        {"int from a boolean", "no_ad", true, true, "", 1, 0},
        {"int from a numeric text", "no_ad", "17", true, "", 17, 0},
        {"int from a text", "no_ad", "abc", false, "", -1, 0},
        {"int from an empty text", "no_ad", "", false, "", -1, 0},
        {"int beyond 32 bits", "no_ad", DocumentValue(int64_t{1} << 40), false, "", -1, 0},
        {"int from a list", "no_ad", DocumentList{1}, false, "", -1, 0},
        {"text from a text", "SelectedLanguage", "vi", true, "vi", 0, 0},
        {"text from an integer", "SelectedLanguage", 5, true, "", 0, 0},
        {"text from a double", "SelectedLanguage", 1.5, true, "", 0, 0},
        {"text from a map", "SelectedLanguage", DocumentMap{{"a", 1}}, true, "", 0, 0},
        {"null leaves a text", "SelectedLanguage", nullptr, true, "local", 0, 0},
        {"null leaves an int", "no_ad", nullptr, true, "", -1, 0},
    };
    for (const WriteBackCase& c : cases) {
        const PrefEntry& entry = EntryOf(c.key);
        // Reset for each row, since an earlier row may have overwritten the same key.
        Store().SetString("SelectedLanguage", "local");
        Store().SetInt("no_ad", -1);
        Store().SetFloat("user_segment_total_iap", -1.0f);

        bool threw = false;
        try {
            CloudSnapshotBuilder::WriteBack(entry, c.value);
        } catch (const std::exception&) {
            threw = true;
        }

        EXPECT_EQ(threw, !c.converts) << c.name;
        switch (entry.Type()) {
            case T::String:
                // The fallbacks here and below (absent, 99) match no expected value, so a key that
                // WriteBack removed cannot pass for one it kept.
                EXPECT_EQ(Store().GetString(c.key, "absent"), c.text) << c.name;
                break;
            case T::Int:
                EXPECT_EQ(Store().GetInt(c.key, 99), c.integer) << c.name;
                break;
            case T::Float:
                EXPECT_EQ(Store().GetFloat(c.key, 99.0f), c.floating) << c.name;
                break;
        }
    }
}

// A restore of a pushed copy gives the device back what it had; one bad value is logged by key
// alone and the keys after it are still written.
TEST_F(CloudSnapshotBuilderTest, WriteBackAllRestoresASnapshotAndGoesOnAfterABadValue) {
    Store().SetString("new_game_data", "{\"level\":8}");
    Store().SetInt("app_open_count", 14);
    Store().SetFloat("user_segment_last_iap", 4.99f);
    Store().SetString("card_album", "{\"cards\":[]}");
    // A separate copy of the snapshot, so it can be edited and outlives the DeleteAll below.
    DocumentMap data = DataOf(CloudSnapshotBuilder::BuildFirestoreData());
    data.Set("no_ad", "s3cr3t-not-a-number");  // refused, before the keys below
    data.Set("campaign_segment_id", nullptr);  // null: left alone
    data.Set("settings_sound", "on");          // not synced: never written
    // Empties the store, so the values found after the restore must have come from the copy or
    // from the three local writes that follow.
    Store().DeleteAll();
    Store().SetInt("no_ad", 1);
    Store().SetString("campaign_segment_id", "seg-local");
    Store().SetString("LastCheckTime", "20260503");  // absent from the copy: kept
    platform::ScopedLogCapture log;

    // Four keys are restored, so the 1 is no count of writes; it matches the single refused value,
    // no_ad.
    EXPECT_EQ(CloudSnapshotBuilder::WriteBackAll(data), 1);

    EXPECT_EQ(Store().GetString("new_game_data"), "{\"level\":8}");
    EXPECT_EQ(Store().GetInt("app_open_count"), 14);
    // 4.99 has no exact binary form, yet the comparison can be exact: float to double loses
    // nothing, and converting back gives the same float.
    EXPECT_EQ(Store().GetFloat("user_segment_last_iap"), 4.99f);
    // In registry order no_ad is entry 30 and card_album entry 84, the only restored key of the
    // four that comes after the bad one.
    EXPECT_EQ(Store().GetString("card_album"), "{\"cards\":[]}");
    EXPECT_EQ(Store().GetInt("no_ad"), 1);
    EXPECT_EQ(Store().GetString("campaign_segment_id"), "seg-local");
    EXPECT_EQ(Store().GetString("LastCheckTime"), "20260503");
    EXPECT_FALSE(Store().HasKey("settings_sound"));
    int warnings = 0;
    for (const auto& line : log->Entries()) {
        EXPECT_EQ(line.message.find("s3cr3t"), std::string::npos) << line.message;
        // rfind with position 0 tests for a prefix, so the message may go on after the type. The
        // check above still bars the value from that remainder.
        if (line.type == platform::LogType::Warning &&
            line.message.rfind("[CloudSync] Apply key fail: no_ad type=Int", 0) == 0)
            ++warnings;
    }
    EXPECT_EQ(warnings, 1);
}

}  // namespace
