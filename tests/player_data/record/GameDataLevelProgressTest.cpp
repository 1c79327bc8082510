#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "GameDataTestSupport.h"
#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"

namespace {

// The shipped catalogue serves as the level table; the record's own catalogue size (kept below the
// shipped one) decides where its loop starts, so every position used here has a real level.
class GameDataLevelProgressTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        data = &Loaded();
        // The level catalogue and the level order reach the record through the boot's wiring.
        wiring::Foundation();
        ASSERT_GE(GameData::InstanceGC()->TotalLevel(), 120);
    }
    void TearDown() override {
        Metricove::Data().CurrentLevel = 0;
        Metricove::Data().RealLevel = 0;
        wiring::UnwireFoundation();
        platform::DeviceClock::Reset();
        GameDataTest::TearDown();
    }
    static int32_t Id(int32_t position) { return GameData::InstanceGC()->GetRealLevelByOrder(position); }
    // What a fresh load of the stored text holds: the state reached storage, not just memory.
    GameData& Reloaded() {
        GameData::Load();
        data = GameData::Instance();
        return *data;
    }

    GameData* data = nullptr;
    platform::ScopedLogCapture log;  // the catalogue may report that it plays its built-in table
};

TEST_F(GameDataLevelProgressTest, SetLevelMovesTheLoopStateAndThePassedIds) {
    constexpr int32_t kOldOne = 777, kOldTwo = 888;
    struct Case {
        const char* name;
        int32_t level, offset, notLoop, loop;
        bool lastVer;
        int32_t wantNotLoop, wantLoop, wantTwo, wantOne;
    };
    // A catalogue of 100 positions: the loop runs over 50 .. 100.
    const Case cases[] = {
        {"no loop data: only the level", 10, 1, 0, 0, false, 0, 0, kOldTwo, kOldOne},
        {"one level inside", 10, 1, 10, -1, false, 11, -1, kOldOne, Id(10)},
        {"one past the catalogue's end", 100, 1, 100, -1, false, 101, 0, kOldOne, Id(100)},
        {"one more inside the loop", 130, 1, 101, 29, false, 101, 30, kOldOne, Id(79)},
        // Passed-two is the level one ahead of the old one, passed-one two ahead (the loop's start).
        {"a skip of three across the end", 99, 3, 99, -1, false, 101, 1, Id(100), Id(50)},
        {"first level after an update only clears the flag", 200, 1, 101, 5, true, 101, 5, kOldOne, Id(55)},
        {"a skip of three after an update moves two", 200, 3, 60, 5, true, 62, 5, Id(60), Id(61)},
        {"position already ahead of the level", 10, 2, 40, -1, false, 40, -1, Id(40), Id(40)},
        {"a level set back moves nothing", 10, -2, 10, -1, false, 10, -1, kOldTwo, kOldOne},
    };
    for (const Case& c : cases) {
        data->level = c.level;
        data->maxLevelCurrentVer = 100;
        data->currentLevelNotLoop = c.notLoop;
        data->loopLevel = c.loop;
        data->isPlayingLoopLastVer = c.lastVer;
        data->passedOneDisplayLevelId = kOldOne;
        data->passedTwoDisplayLevelId = kOldTwo;
        data->SetLevel(c.level + c.offset);

        GameData& stored = Reloaded();
        EXPECT_EQ(stored.level, c.level + c.offset) << c.name;
        EXPECT_EQ(stored.currentLevelNotLoop, c.wantNotLoop) << c.name;
        EXPECT_EQ(stored.loopLevel, c.wantLoop) << c.name;
        EXPECT_EQ(stored.isPlayingLoopLastVer, c.lastVer && c.offset <= 0) << c.name;
        EXPECT_EQ(stored.passedTwoDisplayLevelId, c.wantTwo) << c.name;
        EXPECT_EQ(stored.passedOneDisplayLevelId, c.wantOne) << c.name;
    }
}

// The level, the loop state and the passed ids of one advance reach the file in one flush, so a
// kill leaves the record before or after the advance, never halfway.
TEST_F(GameDataLevelProgressTest, AnAdvanceIsSavedInOneFlush) {
    data->level = 99;
    data->maxLevelCurrentVer = 100;
    data->currentLevelNotLoop = 99;
    data->loopLevel = -1;
    int flushes = 0;
    Store().SetFlushObserver([&](bool, const std::string&) { ++flushes; });
    data->SetLevel(102);
    Store().SetFlushObserver(nullptr);
    EXPECT_EQ(flushes, 1);
    GameData& stored = Reloaded();
    EXPECT_EQ(stored.level, 102);
    EXPECT_EQ(stored.currentLevelNotLoop, 101);
    EXPECT_EQ(stored.loopLevel, 1);
    EXPECT_EQ(stored.passedOneDisplayLevelId, Id(50));
}

// One level at a time from inside the catalogue: the position climbs to one past the end, then
// the loop counts instead.
TEST_F(GameDataLevelProgressTest, SingleStepsCrossTheCatalogueEndIntoTheLoop) {
    data->level = 98;
    data->maxLevelCurrentVer = 100;
    data->currentLevelNotLoop = 98;
    data->loopLevel = -1;
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (int step = 0; step < 5; ++step) {
        data->SetLevel(data->level + 1);
        seen.emplace_back(data->currentLevelNotLoop, data->loopLevel);
    }
    const std::vector<std::pair<int32_t, int32_t>> want = {{99, -1}, {100, -1}, {101, 0}, {101, 1}, {101, 2}};
    EXPECT_EQ(seen, want);
}

// A player past the end of an older, bigger catalogue (235 positions, looping over 50 .. 234) at
// level 300 on position 114: the old size is found from the level and its position, and the
// player finishes that level of the old loop before the new catalogue's positions.
TEST_F(GameDataLevelProgressTest, LoopCreationForAPlayerAlreadyLoopingAnOlderCatalogue) {
    const int32_t total = GameData::InstanceGC()->TotalLevel();
    ASSERT_NE(total, 235);
    data->level = 300;
    Metricove::Data().CurrentLevel = 300;
    Metricove::Data().RealLevel = Id(114);
    data->OnCreateLevelLoopData();

    GameData& stored = Reloaded();
    EXPECT_EQ(stored.maxLevelLastVer, 235);
    EXPECT_EQ(stored.maxLevelCurrentVer, total);
    EXPECT_EQ(stored.currentLevelNotLoop, std::min(236, total));
    EXPECT_TRUE(stored.isPlayingLoopLastVer);
    EXPECT_EQ(stored.loopLevel, 64);
    EXPECT_EQ(stored.oldStartLoopLevel, 64);
    EXPECT_EQ(stored.passedOneDisplayLevelId, Id(113));
    EXPECT_EQ(stored.passedTwoDisplayLevelId, Id(112));
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "First time set MaxLevel: 235"));
}

TEST_F(GameDataLevelProgressTest, DeveloperSkipSetsTheLoopStateStraight) {
    struct Case {
        const char* name;
        int32_t size, value;
        int32_t wantLevel, wantNotLoop, wantLoop, wantOne, wantTwo;
    };
    // A catalogue of 100 positions loops over 51 positions, 50 .. 100.
    const Case cases[] = {
        {"inside the catalogue", 100, 40, 40, 40, -1, Id(39), Id(38)},
        {"onto the last position", 100, 100, 100, 100, -1, Id(99), Id(98)},
        {"one past the end", 100, 101, 101, 101, 0, Id(100), Id(99)},
        {"two turns into the loop", 100, 205, 205, 101, 2, Id(51), Id(50)},
        {"below level 1", 100, -4, 1, 1, -1, Id(1), Id(1)},
        // No loop region: past the end the last position is played again, never a division by 0.
        {"a catalogue too small to loop", 30, 40, 40, 31, 0, Id(30), Id(30)},
    };
    for (const Case& c : cases) {
        data->level = 5;
        data->maxLevelCurrentVer = c.size;
        data->currentLevelNotLoop = 5;
        data->loopLevel = data->oldStartLoopLevel = 7;
        data->isPlayingLoopLastVer = true;
        data->DevSetLevel(c.value);

        GameData& stored = Reloaded();
        EXPECT_EQ(stored.level, c.wantLevel) << c.name;
        EXPECT_EQ(stored.currentLevelNotLoop, c.wantNotLoop) << c.name;
        EXPECT_EQ(stored.loopLevel, c.wantLoop) << c.name;
        EXPECT_EQ(stored.oldStartLoopLevel, c.wantLoop) << c.name;
        EXPECT_FALSE(stored.isPlayingLoopLastVer) << c.name;
        EXPECT_EQ(stored.passedOneDisplayLevelId, c.wantOne) << c.name;
        EXPECT_EQ(stored.passedTwoDisplayLevelId, c.wantTwo) << c.name;
    }

    // Without loop data it is a plain level change.
    data->level = 5;
    data->currentLevelNotLoop = 0;
    data->loopLevel = 7;
    data->DevSetLevel(60);
    EXPECT_EQ(Reloaded().level, 60);
    EXPECT_EQ(data->currentLevelNotLoop, 0);
    EXPECT_EQ(data->loopLevel, 7);
}

TEST_F(GameDataLevelProgressTest, DevIndexOfLevelMapsPastTheEndIntoTheLoop) {
    struct Case {
        int32_t value, maxLevel, loopSize, want;
    };
    const Case cases[] = {
        {100, 100, 51, 100}, {101, 100, 51, 50}, {152, 100, 51, 50}, {153, 100, 51, 51}, {105, 100, 0, 54}};
    for (const Case& c : cases)
        EXPECT_EQ(GameData::DevIndexOfLevel(c.value, c.maxLevel, c.loopSize), c.want)
            << c.value << " over " << c.maxLevel << " loop " << c.loopSize;
}

TEST_F(GameDataLevelProgressTest, WinsOfThisRunAreKeptInTimeOrder) {
    platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 12, 27, 8, 0, 0, platform::DateTimeKind::Utc));
    const platform::DateTime first = platform::DateTime::Now();
    data->UpdateLevelHistory(12);
    data->UpdateLevelHistory(99);  // the same moment: the first win stays
    EXPECT_EQ(data->FirstLevelWinInNewSession(), 12);
    EXPECT_EQ(data->SecondLevelWinInNewSession(), -1);

    platform::DeviceClock::Advance(platform::TimeSpan::FromMinutes(5));
    const platform::DateTime second = platform::DateTime::Now();
    data->UpdateLevelHistory(13);

    EXPECT_EQ(data->GetLevelPlayInSession(1), 12);
    EXPECT_EQ(data->GetLevelPlayInSession(2), 13);
    EXPECT_EQ(data->GetLevelPlayInSession(3), -1);
    EXPECT_EQ(data->GetLevelPlayInSession(0), -1);
    EXPECT_EQ(data->GetFirstLevelUserPlayFrom(first), 12);  // at the moment counts
    EXPECT_EQ(data->GetFirstLevelUserPlayFrom(first + platform::TimeSpan::FromSeconds(1)), 13);
    EXPECT_TRUE(data->CheckPlayerPlayAnyLevelFrom(second));
    const platform::DateTime later = second + platform::TimeSpan::FromSeconds(1);
    EXPECT_FALSE(data->CheckPlayerPlayAnyLevelFrom(later));
    EXPECT_EQ(data->GetFirstLevelUserPlayFrom(later), -1);
}

TEST_F(GameDataLevelProgressTest, StreakCountsEqualResultsAndZeroIsNoStreak) {
    EXPECT_EQ(data->STT, 0);
    EXPECT_EQ(data->Amount, 1);
    for (int i = 0; i < 3; ++i) data->AddSTTStreak(1);
    EXPECT_EQ(data->WinStreak(), 3);
    data->AddSTTStreak(2);
    EXPECT_EQ(data->LoseStreak(), 1);
    EXPECT_EQ(data->WinStreak(), 0);
    // "None" never lengthens: twice in a row is still none of length 1.
    data->AddSTTStreak(0);
    data->AddSTTStreak(0);
    EXPECT_EQ(data->STT, 0);
    EXPECT_EQ(data->Amount, 1);
    EXPECT_EQ(data->WinStreak(), 0);
    EXPECT_EQ(data->LoseStreak(), 0);
}

}  // namespace
