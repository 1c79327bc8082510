/*
 * Checks how the player record sells, trims, spends and clears a timed pass with daily gifts. Each
 * test puts the record into a known state, runs an operation with an explicit time in seconds,
 * then compares the stored fields with the result. The fixture also gathers saves and changed
 * notifications in one shared log, so a test can tell that a change was stored before it was
 * announced, or that a refused operation did neither. The log has to be emptied between steps,
 * which the state helper does as its last act.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "GameDataTestSupport.h"
#include "platform/bus/Event.h"
#include "platform/engine/Exceptions.h"
#include "shop/vip/NoAdsVipPass.h"
#include "player_data/record/NoAdsVipPassRules.h"

namespace {

constexpr int64_t kDay = NoAdsVipPassRules::DaySeconds;
// An exact multiple of a day, so its day number is kToday, while one second earlier already
// belongs to day 19,999.
constexpr int64_t kMidnight = 20'000 * kDay;  // 00:00:00 UTC
constexpr int64_t kToday = 20'000;

// The pass record of a fresh player record; every save and every changed notification lands in
// one list, in order.
class GameDataVipPassTest : public test::GameDataTest {
  protected:
    // The base runs first because Store() needs its engine. The observer goes on last, so a save
    // made during setup does not reach the log.
    void SetUp() override {
        GameDataTest::SetUp();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        Store().SetFlushObserver([this](bool, const std::string&) { log.push_back("save"); });
    }
    // The observer writes to log, which is destroyed before the base's engine, so it must be off
    // before the base takes anything down.
    void TearDown() override {
        Store().SetFlushObserver(nullptr);
        GameDataTest::TearDown();
    }
    GameData& Data() { return *GameData::Instance(); }
    // A recorded pass, as a purchase left it.
    void Recorded(int32_t pack, int64_t expiry, int64_t granted, int64_t claimDay, int32_t gifts) {
        // The slot holds the pack index plus one: pack 0 is stored as 1, and passing -1 gives slot
        // 0, the state without an earlier pass.
        Data().vipPassSlot = pack + 1;
        Data().vipPassExpiryUtc = expiry;
        Data().vipPassLastGrantSeconds = granted;
        Data().vipPassLastClaimDay = claimDay;
        Data().vipPassGiftsRemaining = gifts;
        // Drops the entries of an earlier case or step, so later checks see only what the
        // operation under test caused.
        log.clear();
    }

    // Declared before the subscription so that it is destroyed after it; the callback appends here
    // for as long as it is attached.
    std::vector<std::string> log;
    test::Subscription<platform::Event<>, platform::Delegate<>> changed{NoAdsVipPass::Changed,
                                                                        [this] { log.push_back("changed"); }};
};

TEST_F(GameDataVipPassTest, APurchaseExtendsARunningPassAndKeepsItsGiftsElseStartsAfresh) {
    struct Case {
        const char* name;
        int32_t slot;  // recorded before the purchase
        int64_t expiry;
        int32_t gifts;
        int32_t pack, days;
        int64_t now;
        int64_t expectedExpiry;
        int32_t expectedGifts;
    };
    const int64_t lateEvening = kMidnight - 600;  // 23:50 UTC
    // The purchase's own day earns no gift, so 7 days bring 6. On a running pass both parts add
    // up: 2 + 30 days make 32, and 1 + 29 gifts make 30. The pass that ended one second before the
    // purchase counts as over although its slot is still set, so its 4 gifts are dropped.
    const Case cases[] = {
        {"7 days at 23:50 UTC", 0, 0, 0, 1, 7, lateEvening, lateEvening + 7 * kDay, 6},
        {"a 1-day pack leaves no gift", 0, 0, 0, 0, 1, kMidnight, kMidnight + kDay, 0},
        {"30 days onto a pass with 2 days and 1 gift left", 2, kMidnight + 2 * kDay, 1, 2, 30, kMidnight,
         kMidnight + 32 * kDay, 30},
        {"after the pass ran out, before its expiry was consumed", 2, kMidnight - 1, 4, 1, 7, kMidnight,
         kMidnight + 7 * kDay, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded(c.slot - 1, c.expiry, 0, 0, c.gifts);
        // Recorded() leaves the purchase count alone, so it grows from case to case and is
        // compared with its value just before the purchase.
        const int32_t count = Data().VipPassPurchaseCount();
        Data().RecordVipPassPurchase(c.pack, c.days, c.now);
        EXPECT_EQ(Data().VipPassExpiryUtc(), c.expectedExpiry);
        // The grant length spans all the time left, carried-over days included: 32 days in the
        // third case. The clamp measures against this value, so a shorter one would let it cut off
        // time already paid for.
        EXPECT_EQ(Data().VipPassLastGrantSeconds(), c.expectedExpiry - c.now);
        EXPECT_EQ(Data().VipPassGiftsRemaining(), c.expectedGifts);
        EXPECT_EQ(Data().VipPassLastClaimDay(), NoAdsVipPassRules::Day(c.now))
            << "no gift on the purchase's day";
        EXPECT_EQ(Data().VipPassPack(), c.pack);
        EXPECT_EQ(Data().VipPassPurchaseCount(), count + 1);
        EXPECT_EQ(log, (std::vector<std::string>{"save", "changed"}));
    }
}

TEST_F(GameDataVipPassTest, APurchaseThatCannotBeRecordedChangesNothing) {
    Recorded(0, kMidnight + kDay, kDay, kToday, 1);
    // A negative pack or zero days is ignored without an exception, unlike the overflow below.
    Data().RecordVipPassPurchase(-1, 7, kMidnight);
    Data().RecordVipPassPurchase(1, 0, kMidnight);
    EXPECT_TRUE(log.empty());
    // The pass is still running, so the new day is added to its expiry, and only 10 seconds fit
    // below the maximum. The throw has to come before any field is written.
    Recorded(0, std::numeric_limits<int64_t>::max() - 10, kDay, kToday, 1);
    EXPECT_THROW(Data().RecordVipPassPurchase(1, 1, kMidnight), platform::OverflowException);
    EXPECT_EQ(Data().VipPassPack(), 0);
    EXPECT_EQ(Data().VipPassGiftsRemaining(), 1);
    EXPECT_EQ(Data().VipPassPurchaseCount(), 0);
    EXPECT_TRUE(log.empty()) << "nothing saved or announced";
}

TEST_F(GameDataVipPassTest, TheClampPullsAPassBackToItsGrantedLengthFromTrustedNow) {
    struct Case {
        const char* name;
        int64_t expiry, granted, claimDay, trustedNow;
        bool changes;
        int64_t expectedExpiry, expectedClaimDay;
    };
    // The limit is trusted now plus the granted length. In the first case 10 days exceed 7 days
    // and 100 seconds, so the expiry drops to that limit and the claim day, 3 days ahead, drops to
    // today. A zero grant gives no limit, so even a future claim day stays. In the last case the
    // sum would overflow, and the pass is left as it is.
    const Case cases[] = {
        {"bought with the clock 3 days ahead", kMidnight + 10 * kDay, 7 * kDay, kToday + 3, kMidnight + 100,
         true, kMidnight + 100 + 7 * kDay, kToday},
        {"a past claim day stays", kMidnight + 10 * kDay, 7 * kDay, kToday - 2, kMidnight, true,
         kMidnight + 7 * kDay, kToday - 2},
        {"within its length", kMidnight + 7 * kDay, 7 * kDay, kToday, kMidnight, false, kMidnight + 7 * kDay,
         kToday},
        {"no grant length recorded", kMidnight + 10 * kDay, 0, kToday + 3, kMidnight, false,
         kMidnight + 10 * kDay, kToday + 3},
        {"a trusted now near the end of time", kMidnight, 7 * kDay, kToday,
         std::numeric_limits<int64_t>::max() - 5, false, kMidnight, kToday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded(0, c.expiry, c.granted, c.claimDay, 3);
        EXPECT_EQ(Data().ClampVipPass(c.trustedNow), c.changes);
        EXPECT_EQ(Data().VipPassExpiryUtc(), c.expectedExpiry);
        EXPECT_EQ(Data().VipPassLastClaimDay(), c.expectedClaimDay);
        const std::vector<std::string> expected =
            c.changes ? std::vector<std::string>{"save", "changed"} : std::vector<std::string>{};
        EXPECT_EQ(log, expected);
    }
}

TEST_F(GameDataVipPassTest, GiftClaimsAndClearing) {
    Recorded(1, kMidnight + 5 * kDay, 7 * kDay, kToday - 1, 1);
    // Thirty seconds past midnight is enough for a gift after yesterday's claim, because days are
    // compared by number and not by elapsed time.
    Data().ClaimVipPassGift(kMidnight + 30);
    EXPECT_EQ(Data().VipPassGiftsRemaining(), 0);
    EXPECT_EQ(Data().VipPassLastClaimDay(), kToday);
    Data().ClaimVipPassGift(kMidnight + kDay);
    EXPECT_EQ(Data().VipPassLastClaimDay(), kToday) << "no gift left: nothing changes";
    EXPECT_EQ(log, (std::vector<std::string>{"save", "changed"}));

    Recorded(1, kMidnight, 7 * kDay, kToday, 2);
    // Set directly because Recorded() does not touch the count, which must outlast the clearing.
    Data().vipPassPurchaseCount = 4;
    Data().ClearVipPassPack();
    EXPECT_EQ(Data().VipPassPack(), NoAdsVipPassRules::NoPack);
    EXPECT_EQ(Data().VipPassGiftsRemaining(), 0);
    EXPECT_EQ(Data().VipPassExpiryUtc(), kMidnight) << "history stays";
    EXPECT_EQ(Data().VipPassPurchaseCount(), 4);
}

TEST_F(GameDataVipPassTest, InsideARewardTransactionTheChangeIsAnnouncedAfterTheCommit) {
    Recorded(0, kMidnight + 5 * kDay, 7 * kDay, kToday - 1, 2);
    // The claim changes the record at once, but its save and notification wait for the commit, so
    // listeners never hear of a gift that is later rolled back.
    Data().CommitRewardMutation([&] {
        Data().ClaimVipPassGift(kMidnight);
        EXPECT_TRUE(log.empty()) << "neither saved nor announced while the transaction is open";
    });
    EXPECT_EQ(log, (std::vector<std::string>{"save", "changed"}));

    log.clear();
    // The claim would take the gifts from 1 to 0 and the day to tomorrow; the exception restores
    // both and still reaches the caller.
    EXPECT_ANY_THROW(Data().CommitRewardMutation([&] {
        Data().ClaimVipPassGift(kMidnight + kDay);
        throw std::runtime_error("grant failed");
    }));
    EXPECT_EQ(Data().VipPassGiftsRemaining(), 1) << "the gift is given back";
    EXPECT_EQ(Data().VipPassLastClaimDay(), kToday);
    EXPECT_TRUE(log.empty());
}

// Trusted time moves forward only, but a claim made with a time behind the last claim (a caller on
// the device clock after it was set back) must not reopen a day already claimed.
TEST_F(GameDataVipPassTest, AClaimNeverMovesTheClaimDayBack) {
    Recorded(0, kMidnight + 5 * kDay, 7 * kDay, kToday, 3);
    // The gift is still spent, 3 to 2, but the claim day keeps the later of the two days.
    Data().ClaimVipPassGift(kMidnight - 2 * kDay);
    EXPECT_EQ(Data().VipPassGiftsRemaining(), 2);
    EXPECT_EQ(Data().VipPassLastClaimDay(), kToday);
}

TEST_F(GameDataVipPassTest, TheDeveloperOperationsAnnounceAtOnce) {
    Recorded(1, kMidnight + 5 * kDay, 7 * kDay, kToday, 3);
    Data().vipPassPurchaseCount = 2;
    Data().CommitRewardMutation([&] {
        // Unlike a gift claim, the shift notifies even with the transaction open. Five days less a
        // day and an hour leave 4 days minus 3600 seconds.
        Data().DebugShiftVipPass(kDay + 3600);  // a day and an hour: one whole day off the claim day
        EXPECT_EQ(log, (std::vector<std::string>{"changed"}));
    });
    EXPECT_EQ(Data().VipPassExpiryUtc(), kMidnight + 4 * kDay - 3600);
    EXPECT_EQ(Data().VipPassLastClaimDay(), kToday - 1);

    // Raises the flag so that the clearing below has something to reset; the log is emptied
    // afterwards to leave out whatever this call adds.
    Data().MarkVipPassFirstPopupShown();
    EXPECT_TRUE(Data().VipPassFirstPopupShown());
    log.clear();
    // Goes further than ClearVipPassPack(), which keeps the expiry: here the expiry, grant length,
    // claim day and popup flag are reset too.
    Data().DebugClearVipPass();
    EXPECT_EQ(log, (std::vector<std::string>{"save", "changed"}));
    EXPECT_EQ(Data().VipPassPack(), NoAdsVipPassRules::NoPack);
    EXPECT_EQ(Data().VipPassExpiryUtc(), 0);
    EXPECT_EQ(Data().VipPassLastGrantSeconds(), 0);
    EXPECT_EQ(Data().VipPassLastClaimDay(), 0);
    EXPECT_EQ(Data().VipPassGiftsRemaining(), 0);
    EXPECT_FALSE(Data().VipPassFirstPopupShown());
    EXPECT_EQ(Data().VipPassPurchaseCount(), 2) << "the purchases stay counted";
}

TEST_F(GameDataVipPassTest, ThePassRecordSurvivesASaveAndLoad) {
    // No save is requested here, so the load finds the pass only if the purchase itself wrote the
    // record to the store.
    Data().RecordVipPassPurchase(2, 30, kMidnight);
    GameData& loaded = Loaded();
    EXPECT_EQ(loaded.VipPassPack(), 2);
    EXPECT_EQ(loaded.VipPassExpiryUtc(), kMidnight + 30 * kDay);
    EXPECT_EQ(loaded.VipPassGiftsRemaining(), 29);
    EXPECT_EQ(loaded.VipPassPurchaseCount(), 1);
}

}  // namespace
