/*
 * Checks the reward transaction of the player's record, in which a group of changes is either
 * saved together or undone together. CommitRewardMutation runs the given function with saves and
 * reward effects held back; if it returns, the record is saved once and the effects run in the
 * order they were queued, and if it throws, the stored fields go back and the exception reaches
 * the caller. The fixture writes each event and callback into one list, so a test can compare the
 * order and also see that nothing was sent. The starting count of 200 coins is the base for the
 * numbers below.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "GameDataTestSupport.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "player_data/record/ResourceEvents.h"

namespace {

class RewardTransactionTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        coinsCollected = [this](int32_t) { order.push_back("thanksgiving"); };
        GameData::Load();
        // The forced save puts a complete record into the store, the baseline that later
        // comparisons with the stored text rely on.
        GameData::Save(true);
        data = GameData::Instance();
    }

    // Borrowed from GameData. The tests go on reading through this pointer after a failed
    // mutation, so a rollback has to restore the record in place and not put a new object there.
    GameData* data = nullptr;
    // Declared before the subscriptions that write to it. Members are destroyed in reverse order,
    // so the listeners are gone before the list is.
    std::vector<std::string> order;
    test::Subscription<decltype(ResourceEvents::OnResource), platform::Delegate<const ResourceEvent&>>
        resources{ResourceEvents::OnResource,
                  platform::Delegate<const ResourceEvent&>([this](const ResourceEvent& e) {
                      order.push_back((e.earn ? "earn " : "spend ") + e.name);
                  })};
    test::Subscription<decltype(GameConst::OnChangeCoin), platform::Delegate<ChangeCoinArgs>> coins{
        GameConst::OnChangeCoin, platform::Delegate<ChangeCoinArgs>([this](ChangeCoinArgs e) {
            order.push_back("coin " + std::to_string(e.CurrentCoin));
        })};
};

TEST_F(RewardTransactionTest, AFailingMutationRestoresTheRecordAndSendsNothing) {
    const std::string before = StoredText();
    data->STT = 1;
    EXPECT_THROW(data->CommitRewardMutation([&] {
        data->AddCoin(100, "gift", "welcome_back");
        data->SetPlayerName("Lan");  // a saving setter: held back
        data->STT = 2;               // not stored: kept as it is
        EXPECT_EQ(StoredText(), before);
        throw std::runtime_error("grant failed");
    }),
                 std::runtime_error);
    // The stored fields are back at 200 coins and an empty name, while STT, which is not part of
    // the stored record, keeps the 2 it was given inside.
    EXPECT_EQ(data->Coin(), 200);
    EXPECT_EQ(data->PlayerName(), "");
    EXPECT_EQ(data->STT, 2);
    EXPECT_EQ(StoredText(), before);
    EXPECT_TRUE(order.empty());
    // The transaction must close on failure too, or later saves would go on being held back.
    EXPECT_FALSE(data->IsRewardTransactionOpen());
}

TEST_F(RewardTransactionTest, ASuccessfulMutationSavesOnceThenRunsTheEffectsInOrder) {
    const std::string before = StoredText();
    std::vector<std::string> atSave;
    data->CommitRewardMutation([&] {
        data->AddCoin(100, "gift", "vip");
        data->DispatchRewardEffect([&] { order.push_back("custom"); });
        data->AddCoin(5, "gift", "vip");
        EXPECT_EQ(StoredText(), before);
        EXPECT_TRUE(order.empty());
    });
    // 200 + 100 + 5 = 305, written by the one save at the end.
    EXPECT_NE(StoredText().find("\"coin\":305"), std::string::npos);
    // The first coin event says 300 although the record already holds 305 when it is sent: each
    // effect carries the count from the time of its grant. The custom effect keeps its place
    // between the two grants.
    EXPECT_EQ(order, (std::vector<std::string>{"earn coin", "coin 300", "thanksgiving", "custom", "earn coin",
                                               "coin 305", "thanksgiving"}));
}

TEST_F(RewardTransactionTest, DirectEventsInsideTheMutationHappenAtOnce) {
    data->CommitRewardMutation([&] {
        // Since these events go out immediately, a later failure of the mutation could not take
        // them back.
        EXPECT_TRUE(data->ConsumeCoin(20, "r", "p"));  // its spend and change events are not deferred
        EXPECT_EQ(order, (std::vector<std::string>{"spend coin", "coin 180"}));
        data->AddCoin(1, "r", "p");
        EXPECT_EQ(order.size(), 2u);
    });
    // The two immediate events, then the three that AddCoin queued: earn, coin change and the
    // coins callback.
    EXPECT_EQ(order.size(), 5u);
}

TEST_F(RewardTransactionTest, ANestedCallFailsAndRollsTheOuterBack) {
    const std::string before = StoredText();
    try {
        data->CommitRewardMutation([&] {
            data->AddCoin(50, "r", "p");
            // The inner call throws, and as the outer function does not catch it, the outer
            // transaction fails as well and its own 50 coins are undone.
            data->CommitRewardMutation([&] { data->AddCoin(1, "r", "p"); });
        });
        FAIL() << "expected the nested call to fail";
    } catch (const platform::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Nested reward transaction.");
    }
    EXPECT_EQ(data->Coin(), 200);
    EXPECT_EQ(StoredText(), before);
    EXPECT_TRUE(order.empty());
}

TEST_F(RewardTransactionTest, AFailingEffectIsLoggedAndTheOthersStillRun) {
    platform::ScopedLogCapture log;
    data->CommitRewardMutation([&] {
        // By the time this throws the record is saved, so the commit neither fails nor rolls back:
        // the error is logged, the next effects run and 210 stays stored.
        data->DispatchRewardEffect([] { throw std::runtime_error("hook broke"); });
        data->AddCoin(10, "r", "p");
    });
    EXPECT_TRUE(log->Contains(platform::LogType::Exception, "hook broke"));
    EXPECT_EQ(order, (std::vector<std::string>{"earn coin", "coin 210", "thanksgiving"}));
    EXPECT_NE(StoredText().find("\"coin\":210"), std::string::npos);
}

TEST_F(RewardTransactionTest, OutsideATransactionEffectsRunAtOnceAndReachTheCaller) {
    bool ran = false;
    data->DispatchRewardEffect([&] { ran = true; });
    EXPECT_TRUE(ran);
    // With no transaction open the effect is a plain call, so its exception goes to the caller
    // instead of the log.
    EXPECT_THROW(data->DispatchRewardEffect([] { throw std::runtime_error("now"); }), std::runtime_error);
}

TEST_F(RewardTransactionTest, SavesAreHeldBackWhileOpen) {
    const std::string before = StoredText();
    data->CommitRewardMutation([&] {
        // Three ways to save are held back alike: a forced save, an unforced one and a setter that
        // saves by itself.
        GameData::Save(true);
        GameData::Save(data, false);
        data->SetCurrentPackIndex(3);
        EXPECT_EQ(StoredText(), before);
    });
    EXPECT_NE(StoredText().find("\"currentPackIndex\":3"), std::string::npos);
}

// What other writers save inside the transaction (a feature's own record, flushed at once outside
// one) reaches the file in the record's one save, so no kill can keep one without the other; after
// a failed mutation it stays pending and goes with the next flush.
TEST_F(RewardTransactionTest, OtherWritersFlushesWaitForTheRecordsSave) {
    int flushes = 0;
    // The observer holds a reference to the local counter, so it is removed before the test ends.
    Store().SetFlushObserver([&flushes](bool, const std::string&) { ++flushes; });
    data->CommitRewardMutation([&] {
        Store().SetString("event_feature", "bought");
        // Reports success although nothing has been written yet; the writer cannot tell that its
        // flush was put off.
        EXPECT_TRUE(Store().Flush());
        data->AddCoin(10, "r", "p");
        EXPECT_EQ(flushes, 0);
    });
    EXPECT_EQ(flushes, 1);

    EXPECT_THROW(data->CommitRewardMutation([&] {
        Store().SetString("event_feature", "again");
        Store().Flush();
        throw std::runtime_error("grant failed");
    }),
                 std::runtime_error);
    // The failed commit makes no flush of its own, so the count stays at 1 until the next save.
    EXPECT_EQ(flushes, 1);
    GameData::Save(true);  // the next save takes it, as after any failed one
    EXPECT_EQ(flushes, 2);
    Store().SetFlushObserver(nullptr);
}

}  // namespace
