/*
 * Checks the two Black Friday deals at three levels: the unlock rules on hand-built payloads, the
 * payload's own derived answers, and the service on stored data. The unlock tests pass in the time
 * and the switch, so they need no engine. The fixture tests go through InitPayload and FindPayload
 * with a frozen clock, then change the returned payload and watch flags, popups and callbacks.
 * Clock, time zone, payload cache and service flags are static, so SetUp sets what the tests need
 * and TearDown clears it again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "events/EventPayloadStorage.h"
#include "platform/engine/Engine.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "shop/BlackFridayPayload.h"
#include "shop/BlackFridayService.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;

constexpr int64_t T = 1'795'000'000;  // the payload's creation
// Two days (2 × 86400 s), against one day for the streak deal. The storage test expects
// InitPayload to write these same two ends when the clock reads T.
constexpr int64_t kMassiveEnd = T + 172800;
constexpr int64_t kStreakEnd = T + 86400;

// A session under way with nothing bought, no package and no end. lastSeen matters most: the
// unlock calls judge the window on it, not on the current time.
BlackFridayPayload Started(int64_t lastSeen) {
    BlackFridayPayload p;
    p.isInitialized = p.joinedSession = p.startedSession = true;
    p.lastLoginUnixTime = lastSeen;
    p.endBlackFridayDealUnixTime = kMassiveEnd;
    p.endSamePriceBiggerPrizeUnixTime = kStreakEnd;
    return p;
}

// The call judges the old lastLoginUnixTime first and stores now afterwards. With kMassiveEnd - 1
// seen and now at kMassiveEnd + 5 the answer is still true, but the stored time moves past the
// end, so the next call refuses. A count of 1 means the free reward is pending, which outlasts the
// window, the switch and a recorded package; a count of 2 means the deal is finished.
TEST(BlackFridayUnlockTest, TheMassiveDealIsJudgedOnTheTimeSeenBeforeTheCall) {
    struct Case {
        const char* name;
        int64_t lastSeen, now;
        int32_t bought;
        bool enabled, ended, started;
        std::string package;
        bool expected;
        // Tells apart two kinds of refusal. An ended or unstarted session returns before the time
        // is stored, so it stays T; a closed window, a switch that is off or a finished deal still
        // moves it to now. It never goes backwards.
        int64_t expectedLastSeen;
    };
    const Case cases[] = {
        {"inside the window", T, T + 60, 0, true, false, true, "", true, T + 60},
        {"the call after the end was seen inside", kMassiveEnd - 1, kMassiveEnd + 5, 0, true, false, true, "", true,
         kMassiveEnd + 5},
        {"the end already seen", kMassiveEnd + 5, kMassiveEnd + 6, 0, true, false, true, "", false, kMassiveEnd + 6},
        {"free reward past the end", kMassiveEnd + 5, kMassiveEnd + 6, 1, true, false, true, "", true,
         kMassiveEnd + 6},
        {"finished inside the window", T, T + 1, 2, true, false, true, "", false, T + 1},
        {"switch off: only the free reward", T, T + 1, 0, false, false, true, "", false, T + 1},
        {"switch off with the free reward", T, T + 1, 1, false, false, true, "", true, T + 1},
        {"a package recorded: only the free reward", T, T + 1, 0, true, false, true, "pack", false, T + 1},
        {"a package recorded with the free reward", T, T + 1, 1, true, false, true, "pack", true, T + 1},
        {"ended session blocks the free reward", T, T + 1, 1, true, true, true, "", false, T},
        {"not started", T, T + 1, 0, true, false, false, "", false, T},
        {"a clock set back is not recorded", kMassiveEnd + 5, T, 0, true, false, true, "", false, kMassiveEnd + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh payload for each row, because the call writes to it.
        BlackFridayPayload p = Started(c.lastSeen);
        p.blackFridayDealBoughtCount = c.bought;
        p.endedSession = c.ended;
        p.startedSession = c.started;
        p.packagePurchase = c.package;
        EXPECT_EQ(BlackFridayService::IsUnlockBlackFridayIAP(p, c.now, c.enabled), c.expected);
        EXPECT_EQ(p.lastLoginUnixTime, c.expectedLastSeen);
    }
}

// Unlike the massive deal there is no free reward here, so the switch, a recorded package or a
// third purchase closes the deal outright. The end is exclusive: a last seen time equal to
// kStreakEnd is already too late.
TEST(BlackFridayUnlockTest, TheStreakDealRunsItsOwnDayForThreePurchases) {
    struct Case {
        const char* name;
        int64_t lastSeen, now;
        int32_t bought;
        bool enabled, ended;
        std::string package;
        bool expected;
    };
    const Case cases[] = {
        {"inside the window", T, T + 60, 2, true, false, "", true},
        {"bought three times", T, T + 60, 3, true, false, "", false},
        {"the call after the end was seen inside", kStreakEnd - 1, kStreakEnd + 3, 0, true, false, "", true},
        {"the end already seen", kStreakEnd, kStreakEnd + 3, 0, true, false, "", false},
        {"switch off", T, T + 1, 0, false, false, "", false},
        {"a package recorded", T, T + 1, 0, true, false, "pack", false},
        {"ended session", T, T + 1, 0, true, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlackFridayPayload p = Started(c.lastSeen);
        p.samePriceBiggerPrizeBoughtCount = c.bought;
        p.endedSession = c.ended;
        p.packagePurchase = c.package;
        EXPECT_EQ(BlackFridayService::IsUnlockSamePriceBiggerPrizeIAP(p, c.now, c.enabled), c.expected);
    }
    // The second call of the edge case sees the end.
    BlackFridayPayload p = Started(kStreakEnd - 1);
    // This call is judged on kStreakEnd - 1 and stores kStreakEnd + 3; the next one is judged on
    // that stored time and refuses.
    EXPECT_TRUE(BlackFridayService::IsUnlockSamePriceBiggerPrizeIAP(p, kStreakEnd + 3, true));
    EXPECT_FALSE(BlackFridayService::IsUnlockSamePriceBiggerPrizeIAP(p, kStreakEnd + 4, true));
}

// The ByTime answers compare the stored time with the end less ten seconds: kMassiveEnd - 11 is
// still open, kMassiveEnd - 10 is over. The unlock calls have no such margin and accept
// kMassiveEnd - 1.
TEST(BlackFridayPayloadTest, DerivedAnswersEndTenSecondsEarly) {
    BlackFridayPayload p = Started(kMassiveEnd - 11);
    EXPECT_FALSE(p.EndBlackFridayDealSessionByTime());
    p.lastLoginUnixTime = kMassiveEnd - 10;
    EXPECT_TRUE(p.EndBlackFridayDealSessionByTime());
    EXPECT_TRUE(p.EndSamePriceBiggerPrizeSessionByTime());
    EXPECT_FALSE(p.IsValidLoginTime(kMassiveEnd - 11)) << "a clock behind the latest time seen";
    p.blackFridayDealBoughtCount = 1;
    EXPECT_TRUE(p.BlackFridayDealHasFreeReward());
    EXPECT_FALSE(p.IsBlackFridayDealFinished());
}

// The service on the event payload storage of an engine of its own, the device clock frozen at T
// in UTC+7.
class BlackFridayServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed zone keeps the local-day checks independent of the machine that runs them.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(T));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    // The popups bound by RecordingPopups capture this fixture, so a binding used after the test
    // would reach a destroyed object.
    void TearDown() override {
        EventPayloadStorage::ResetCache(EventIds::BlackFriday);
        BlackFridayService::ResetState();
        engine.reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // A stored payload as the home screen leaves it after its first deal-icon check.
    std::shared_ptr<BlackFridayPayload> StartedPayload() {
        BlackFridayService::InitPayload();
        auto payload = BlackFridayService::FindPayload();
        payload->startedSession = true;
        BlackFridayService::SavePayload();
        // Tests change the returned payload without saving it, which works because the service
        // reads the same cached object.
        return payload;
    }
    // Popups that only record what was opened; closing is the test's.
    void RecordingPopups() {
        BlackFridayService::SetDealPopups(
            {[this](std::function<void()> onClose, bool, std::function<void()> onPurchase) {
                 opened.push_back("massive");
                 // Kept rather than called, so a test can check the state while the popup is open
                 // and then play the close itself.
                 closeMassive = std::move(onClose);
                 purchaseMassive = std::move(onPurchase);
                 return true;
             },
             [this](std::function<void()> onClose) {
                 opened.push_back("streak");
                 closeStreak = std::move(onClose);
                 return true;
             }});
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::vector<std::string> opened;
    std::function<void()> closeMassive, purchaseMassive, closeStreak;
};

TEST_F(BlackFridayServiceTest, InitPayloadStoresWindowsFromItsCreation) {
    EXPECT_FALSE(BlackFridayService::FindPayload());
    EXPECT_FALSE(BlackFridayService::IsUnlockBlackFridayIAP()) << "no payload";
    BlackFridayService::CheckFirstOpenBlackFridayDealPopup();  // no payload: nothing
    EXPECT_FALSE(BlackFridayService::FindPayload());

    BlackFridayService::InitPayload();
    EXPECT_TRUE(BlackFridayService::IsNewDayForBlackFridayDealPopup);
    EXPECT_TRUE(BlackFridayService::IsNewDayForSamePriceBiggerPrizePopup);
    // Without this the next FindPayload would answer from the cache and prove nothing about the
    // save.
    EventPayloadStorage::ResetCache(EventIds::BlackFriday);
    const auto stored = BlackFridayService::FindPayload();
    ASSERT_TRUE(stored) << "saved, not only cached";
    EXPECT_TRUE(stored->isInitialized && stored->joinedSession);
    EXPECT_FALSE(stored->startedSession);
    EXPECT_EQ(stored->lastLoginUnixTime, T);
    EXPECT_EQ(stored->endBlackFridayDealUnixTime, kMassiveEnd);
    EXPECT_EQ(stored->endSamePriceBiggerPrizeUnixTime, kStreakEnd);

    BlackFridayService::CheckFirstOpenBlackFridayDealPopup();
    BlackFridayService::CheckFirstSamePriceBiggerPrizePopup();
    EventPayloadStorage::ResetCache(EventIds::BlackFriday);
    EXPECT_TRUE(BlackFridayService::FindPayload()->firstOpenBlackFridayDealPopup);
    EXPECT_TRUE(BlackFridayService::FindPayload()->firstOpenSamePriceBiggerPrizePopup);
}

TEST_F(BlackFridayServiceTest, ANewLocalDayRaisesTheNewDayFlags) {
    struct Case {
        const char* name;
        int64_t lastSeen;
        bool newDay;
    };
    // T is 2026-11-18 18:06:40 local (UTC+7).
    const Case cases[] = {
        {"earlier the same local day", T - 3600, false},
        {"the local day before", T - 86400, true},
        {"a later time seen (clock set back)", T + 86400, false},
    };
    auto payload = StartedPayload();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // InitPayload has already raised both flags, and TriggerLoginGame is expected to leave
        // them alone on the same day, so each row must clear them first.
        BlackFridayService::IsNewDayForBlackFridayDealPopup = false;
        BlackFridayService::IsNewDayForSamePriceBiggerPrizePopup = false;
        payload->lastLoginUnixTime = c.lastSeen;
        BlackFridayService::TriggerLoginGame();
        EXPECT_EQ(BlackFridayService::IsNewDayForBlackFridayDealPopup, c.newDay);
        EXPECT_EQ(BlackFridayService::IsNewDayForSamePriceBiggerPrizePopup, c.newDay);
        EXPECT_EQ(payload->lastLoginUnixTime, c.lastSeen) << "the payload is not changed";
    }
}

TEST_F(BlackFridayServiceTest, TheOutOfCoinChainOpensTheUnlockedDealAndEndsOnItsClose) {
    RecordingPopups();
    int ends = 0;
    const auto end = [&] { ++ends; };
    EXPECT_FALSE(BlackFridayService::ShowBlackFridayPopupChainBeforeOutOfCoin(end)) << "no payload";

    auto payload = StartedPayload();
    // A count of 1 unlocks the massive deal whatever the switch says, so the test need not set the
    // switch.
    payload->blackFridayDealBoughtCount = 1;  // the free reward is pending
    ASSERT_TRUE(BlackFridayService::ShowBlackFridayPopupChainBeforeOutOfCoin(end));
    EXPECT_EQ(opened, std::vector<std::string>{"massive"});
    EXPECT_EQ(ends, 0);
    closeMassive();
    EXPECT_EQ(ends, 1) << "the streak deal is not unlocked: the chain ends";
    EXPECT_EQ(opened.size(), 1u);

    payload->blackFridayDealBoughtCount = 2;
    // False means no popup took over, so the chain must not run the end action too, or it would
    // happen twice.
    EXPECT_FALSE(BlackFridayService::ShowBlackFridayPopupChainBeforeOutOfCoin(end));
    EXPECT_EQ(ends, 1) << "nothing unlocked: the end action is the caller's";

    payload->blackFridayDealBoughtCount = 1;
    // An ended session outranks even the pending free reward.
    payload->endedSession = true;
    EXPECT_FALSE(BlackFridayService::ShowBlackFridayPopupChainBeforeOutOfCoin(end));
}

TEST_F(BlackFridayServiceTest, WithoutBoundPopupsTheChainShowsNothingAndTheCallerGoesOn) {
    auto payload = StartedPayload();
    // The deal is unlocked, so the false below comes from the missing popups and not from the
    // unlock rules.
    payload->blackFridayDealBoughtCount = 1;
    int ends = 0;
    EXPECT_FALSE(BlackFridayService::ShowBlackFridayPopupChainBeforeOutOfCoin([&] { ++ends; }));
    EXPECT_EQ(ends, 0);
}

}  // namespace
