/*
 * Checks how a scoring record is saved to the device store as JSON, read back, brought to four
 * entries per list, and replaced when its text cannot be read. The store lies in a temporary
 * folder. Save and InitValue write under one key; Load reads that key and leaves the result as the
 * shared Instance, which TearDown clears again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/level_data/UserScoringData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kNewRecord =
    R"({"totalLevelRetryCountList":[],"totalLoseCountList":[],"totalReviveCountList":[],)"
    R"("totalBoosterUsedCountList":[],"iapPrivilege":0.0,"startLevelIap":0,"endLevelIap":0,"finalScore":0.0,)"
    R"("currentLevelFinal":0,"retryToCaculationAgain":0})";

class UserScoringDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    // Instance is shared by the whole process; without this, a record loaded by one test could
    // break the null check that opens the first one.
    void TearDown() override { UserScoringData::Install(nullptr); }
    platform::DeviceStore& Store() { return *engine->Store(); }
    std::string Stored() { return Store().GetString(UserScoringData::Key, "<none>"); }

    // Declared before engine and so destroyed after it, when the store no longer needs the folder.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

TEST_F(UserScoringDataTest, SavesAndLoadsTheRecordAsItsJson) {
    EXPECT_EQ(UserScoringData::Instance(), nullptr);
    auto record = UserScoringData::CreateUserScoringData();
    EXPECT_EQ(record->ToJson(), kNewRecord);
    record->totalLoseCountList = {0, 1, 2, 3};
    record->iapPrivilege = 4.99f;
    record->startLevelIap = 20;
    record->endLevelIap = 29;
    record->finalScore = 5.5f;
    record->currentLevelFinal = 20;
    record->retryToCaculationAgain = 2;
    UserScoringData::Save(record.get());
    const std::string text = Stored();
    EXPECT_EQ(text, record->ToJson());

    UserScoringData::Load();
    UserScoringData* loaded = UserScoringData::Instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ToJson(), text);
    EXPECT_FLOAT_EQ(loaded->FinialScore(), 5.5f);
    EXPECT_EQ(loaded->totalLoseCountList, (std::vector<int32_t>{0, 1, 2, 3}));

    UserScoringData::Save(nullptr);  // nothing for no record
    EXPECT_EQ(Stored(), text);
}

TEST_F(UserScoringDataTest, LoadWithoutStoredRecordStartsANewOneUnsaved) {
    UserScoringData::Load();
    ASSERT_NE(UserScoringData::Instance(), nullptr);
    EXPECT_EQ(UserScoringData::Instance()->ToJson(), kNewRecord);
    EXPECT_EQ(Stored(), "<none>");
}

TEST_F(UserScoringDataTest, InitValueFillsWindowsAndSavesOnlyWhenOneChanged) {
    struct Case {
        const char* name;
        std::vector<int32_t> retry, lose;
        bool saves;
        std::vector<int32_t> retryAfter, loseAfter;
    };
    const std::vector<int32_t> zeros{0, 0, 0, 0};
    // InitValue keeps the newest entries at the end: {7, 8} gets two zeros in front, {1, 2, 3, 4,
    // 5} loses its leading 1. One list of the wrong length is enough for a save.
    const Case cases[] = {
        {"all empty", {}, {}, true, zeros, zeros},
        {"one empty", {1, 2, 3, 4}, {}, true, {1, 2, 3, 4}, zeros},
        {"all full", {1, 2, 3, 4}, {5, 6, 7, 8}, false, {1, 2, 3, 4}, {5, 6, 7, 8}},
        {"short keeps its latest", {7, 8}, {5, 6, 7, 8}, true, {0, 0, 7, 8}, {5, 6, 7, 8}},
        {"long keeps its last four", {1, 2, 3, 4, 5}, {5, 6, 7, 8}, true, {2, 3, 4, 5}, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        // Removes what the previous case saved, so that HasKey below answers for this InitValue
        // alone.
        Store().DeleteKey(UserScoringData::Key);
        UserScoringData record;
        record.totalLevelRetryCountList = c.retry;
        record.totalLoseCountList = c.lose;
        // These two already hold four entries, so only the retry and lose lists can bring about a
        // save.
        record.totalReviveCountList = zeros;
        record.totalBoosterUsedCountList = zeros;
        record.InitValue();
        EXPECT_EQ(record.totalLevelRetryCountList, c.retryAfter) << c.name;
        EXPECT_EQ(record.totalLoseCountList, c.loseAfter) << c.name;
        EXPECT_EQ(Store().HasKey(UserScoringData::Key), c.saves) << c.name;
        if (c.saves) {
            EXPECT_EQ(Stored(), record.ToJson()) << c.name;
        }
    }
}

TEST_F(UserScoringDataTest, UnreadableTextIsKeptAsideAndANewRecordStarts) {
    // The text breaks off inside the list, after a complete finalScore. The 7.5 must not get
    // through: the new record is expected to equal kNewRecord as a whole.
    const std::string broken = R"({"finalScore": 7.5, "totalLoseCountList": [1, 2)";
    Store().SetString(UserScoringData::Key, broken);
    UserScoringData::Load();
    ASSERT_NE(UserScoringData::Instance(), nullptr);
    EXPECT_EQ(UserScoringData::Instance()->ToJson(), kNewRecord);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "cannot be read"));

    std::vector<std::string> kept;
    for (const auto& key : Store().Keys())
        if (key.rfind(UserScoringData::CorruptKeyPrefix, 0) == 0) kept.push_back(key);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Store().GetString(kept[0]), broken);

    // Saving the new record leaves the kept text alone; a second unreadable load keeps its own copy.
    UserScoringData::Instance()->InitValue();
    // The new record's four lists were empty, so InitValue filled them and saved, which put a
    // fresh text under Key.
    EXPECT_EQ(Store().GetString(kept[0]), broken);
    Store().SetString(UserScoringData::Key, "{");
    UserScoringData::Load();
    int copies = 0;
    for (const auto& key : Store().Keys())
        if (key.rfind(UserScoringData::CorruptKeyPrefix, 0) == 0) ++copies;
    EXPECT_EQ(copies, 2);
}

}  // namespace
