/*
 * Checks the mini game's record, a single shared instance kept as one JSON text under its own key
 * in the store. Load fills the instance from that text, and most tests then change it through its
 * methods and compare the stored text, which shows which changes save themselves and which wait
 * for a later save. Other tests put a number, broken JSON or a wrongly typed value under the key
 * and expect the old content under a side key that ends in the device time. The instance and the
 * clock are shared by the whole process, so the fixture resets both after each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameDataTestSupport.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Debug.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/MiniGameData1.h"

namespace {

class MiniGameData1Test : public test::GameDataTest {
  protected:
    // Builds the exact text the record is expected to store, with its members in saving order and
    // no spaces, so a plain string comparison covers the whole record. The lists are passed as
    // ready JSON such as "[3,7]". The key "layot" is spelled as the stored records spell it;
    // changing it on one side alone would break the match.
    static std::string StoredWith(const char* blocks, const char* items, int32_t pickaxes, int32_t layoutSet,
                                  int32_t layout, const char* claimed) {
        return std::string("{\"blockIdLeft\":") + blocks + ",\"itemRewardType\":" + items +
               ",\"pickaxes\":" + std::to_string(pickaxes) + ",\"layoutSet\":" + std::to_string(layoutSet) +
               ",\"layot\":" + std::to_string(layout) + ",\"claimed\":" + claimed + "}";
    }
    void TearDown() override {
        // The instance outlives a test unless it is dropped, and the next test would then start
        // with this one's counts.
        MiniGameData1::SetInstance(nullptr);
        platform::DeviceClock::Reset();
        GameDataTest::TearDown();
    }
};

// A number under the record's key is no record; it goes aside before a save can replace it.
TEST_F(MiniGameData1Test, ARowThatIsNoTextIsKeptAsideAndANewRecordStarts) {
    // An int under a key that normally holds text, so the load meets a value of another store
    // type, not just text it cannot parse.
    Store().SetInt(MiniGameData1::Key, 7);
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1790000000));
    const std::string sideKey = std::string(MiniGameData1::CorruptKeyPrefix) + "1790000000";
    {
        platform::ScopedLogCapture log;
        MiniGameData1::Load();
        EXPECT_TRUE(
            log->Contains(platform::LogType::Error,
                          "cannot be read (it holds an int, not a text); kept it under \"" + sideKey + "\""));
    }
    EXPECT_EQ(MiniGameData1::Instance()->Pickaxes(), 0);
    MiniGameData1::Save();
    // The value moved with its type: it is read back as an int, and the fallback -1 would tell a
    // missing key from the stored 7.
    EXPECT_EQ(Store().GetInt(sideKey, -1), 7);
    EXPECT_FALSE(Store().GetString(MiniGameData1::Key).empty());
}

// Nothing keeps the count at 0: a spend beyond the stock goes below it. Only the int range stops
// the count (a wrapped count would turn a big stock into a debt).
TEST_F(MiniGameData1Test, PickaxesAreNotClampedButStopAtTheIntRange) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    MiniGameData1::Load();
    MiniGameData1& mini = *MiniGameData1::Instance();
    int changes = 0;
    const test::Subscription onChange(
        GameConst::OnChangeWinterTrinkets,
        platform::Delegate<ChangeWinterTrinketsArgs>([&](ChangeWinterTrinketsArgs) { ++changes; }));

    // Starting from 0, a grant of -1 leaves -1. It counts as a change, so it returns true, saves
    // at once and raises the event.
    EXPECT_TRUE(mini.GrandPickaxes(-1));
    EXPECT_EQ(mini.Pickaxes(), -1);
    EXPECT_EQ(Store().GetString(MiniGameData1::Key), StoredWith("[]", "[]", -1, 0, 0, "[]"));
    EXPECT_EQ(changes, 1);

    // The field is set directly to get next to the limit without a save or an event.
    mini.pickaxes = kMax - 1;
    // Only 1 of the 3 fits below the limit, which is still a change. The same grant once more
    // changes nothing, so it returns false and raises no event, and the number of changes stays at
    // 2.
    EXPECT_TRUE(mini.GrandPickaxes(3));
    EXPECT_EQ(mini.Pickaxes(), kMax);
    EXPECT_FALSE(mini.GrandPickaxes(3));
    EXPECT_EQ(changes, 2);
    // Going down by the full limit from the limit gives exactly 0, so the count did not wrap on
    // the way up.
    EXPECT_TRUE(mini.GrandPickaxes(-kMax));
    EXPECT_EQ(mini.Pickaxes(), 0);
}

// A listener that throws must not leave the new count unsaved.
TEST_F(MiniGameData1Test, PickaxesAreSavedBeforeTheHubHearsOfThem) {
    MiniGameData1::Load();
    const test::Subscription onChange(
        GameConst::OnChangeWinterTrinkets,
        platform::Delegate<ChangeWinterTrinketsArgs>(
            [](ChangeWinterTrinketsArgs) { throw std::runtime_error("listener broke"); }));
    // The listener's exception passes through GrandPickaxes to its caller.
    EXPECT_THROW(MiniGameData1::Instance()->GrandPickaxes(4), std::runtime_error);
    // Loading again reads the store, so the 4 below can only come from what was saved before the
    // throw.
    MiniGameData1::Load();
    EXPECT_EQ(MiniGameData1::Instance()->Pickaxes(), 4);
}

TEST_F(MiniGameData1Test, BoardMutatorsSaveAtOnceAndRemoveOnlyTheFirstOccurrence) {
    MiniGameData1::Load();
    MiniGameData1& mini = *MiniGameData1::Instance();
    auto stored = [&] { return Store().GetString(MiniGameData1::Key); };

    // Removing 7 from 7, 3, 7 takes the first one and keeps the order of the others, which leaves
    // 3, 7, so 7 still counts as present.
    mini.SetBlockLeft({7, 3, 7});
    mini.RemoveBlockLeftId(7);
    EXPECT_EQ(mini.GetBlockIdLeft(), (std::vector<int32_t>{3, 7}));
    EXPECT_TRUE(mini.IsBlockIdLeftExist(7));
    mini.RemoveBlockLeftId(42);  // not there: nothing removed
    // Rewards may repeat: the same id added twice is stored twice, as [5,5].
    mini.AddItemReward(5);
    mini.AddItemReward(5);
    EXPECT_TRUE(mini.IsItemExist(5));
    EXPECT_FALSE(mini.IsItemExist(6));
    mini.ClamedStage(0);
    mini.ClamedStage(1);
    EXPECT_TRUE(mini.IsClaimedStage(1));
    // With stages 0 and 1 claimed the current stage is 2; with none claimed it is 0, as checked
    // after the resets.
    EXPECT_EQ(mini.CurrentStage(), 2);
    EXPECT_EQ(stored(), StoredWith("[3,7]", "[5,5]", 0, 0, 0, "[0,1]"));

    // The layout setters wait for the next save, which carries them along.
    mini.SetLayoutSet(2);
    mini.SetLayout(1);
    EXPECT_EQ(stored(), StoredWith("[3,7]", "[5,5]", 0, 0, 0, "[0,1]"));
    // The pickaxes are 0 already, yet the reset saves the whole record, and layout set 2 and
    // layout 1 reach the store with it.
    mini.ResetPickaxes();
    EXPECT_EQ(stored(), StoredWith("[3,7]", "[5,5]", 0, 2, 1, "[0,1]"));

    mini.ResetBlockIdLeft();
    mini.ResetItemReward();
    mini.ResetClaimedStage();
    EXPECT_EQ(mini.CurrentStage(), 0);
    // The three resets above saved themselves and left the layout values as they were.
    EXPECT_EQ(stored(), StoredWith("[]", "[]", 0, 2, 1, "[]"));
}

// The boot and a cloud restore load this record: an unreadable text must neither stop them nor
// be lost.
TEST_F(MiniGameData1Test, AnUnreadableTextIsKeptAsideInsteadOfFailingTheLoad) {
    struct Case {
        const char* name;
        const char* text;
        int32_t wantPickaxes;
        std::vector<int32_t> wantClaimed;
        const char* wantLog;
    };
    // Broken JSON loses the whole record and a new one starts. A single misfit loses just that
    // value: pickaxes falls back to 0 while claimed keeps its 4. Unlike the coins and level of
    // GameData, "3" given as text is not read as a number here.
    const Case cases[] = {
        {"not JSON", "{\"pickaxes\":3,", 0, {}, "and started a new record."},
        {"one value of the wrong kind",
         R"({"blockIdLeft":[1],"pickaxes":"3","layot":2,"claimed":[4]})",
         0,
         {4},
         "a value of the wrong type at /pickaxes"},
    };
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1790000000));
    int n = 0;
    for (const Case& c : cases) {
        Store().SetString(MiniGameData1::Key, c.text);
        // The clock moves on 10 seconds per case, so the side keys end in 1790000000 and
        // 1790000010 and one case cannot pass on the copy left by another.
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1790000000 + 10 * n++));
        const std::string sideKey = std::string(MiniGameData1::CorruptKeyPrefix) +
                                    std::to_string(platform::DeviceClock::UtcNow().ToUnixTimeSeconds());
        platform::ScopedLogCapture log;
        ASSERT_NO_THROW(MiniGameData1::Load()) << c.name;
        EXPECT_TRUE(log->Contains(platform::LogType::Error, c.wantLog)) << c.name;
        EXPECT_EQ(Store().GetString(sideKey), c.text) << c.name;
        EXPECT_EQ(MiniGameData1::Instance()->Pickaxes(), c.wantPickaxes) << c.name;
        EXPECT_EQ(MiniGameData1::Instance()->claimed, c.wantClaimed) << c.name;
        // What was loaded replaced the text, so the next start does not put it aside again.
        platform::ScopedLogCapture again;
        MiniGameData1::Load();
        EXPECT_FALSE(again->Contains(platform::LogType::Error, "cannot be read")) << c.name;
        EXPECT_EQ(MiniGameData1::Instance()->claimed, c.wantClaimed) << c.name;
    }
}

}  // namespace
