// The two card rush managers on the small album's season (1 August to 30 September 2026) in a
// device zone of +07:00: sessions opened, kept and closed by home-start refreshes and by the
// session timer, the clock guard, the More flag held back until the announcement, the birthday
// override, and the day read on the device's clock whatever offset the trusted time answers in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "events/EventPayloadStorage.h"
#include "events/cards/CardsFixture.h"
#include "events/cards/MoreCardPackManager.h"
#include "events/cards/card_rush/CardRushBirthdayManager.h"
#include "events/cards/card_rush/CardRushLifecycleSchedule.h"
#include "events/cards/card_rush/CardRushManager.h"
#include "events/cards/card_rush/CardRushService.h"
#include "framework/events/CommonHook.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/TimeZoneInfo.h"
#include "remote_config/FirebaseManager.h"

namespace cards_test {
namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

class CardRushManagerTest : public CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        EventPayloadStorage::ForgetAll();
        CardRushLifecycleSchedule::ClearCache();
        MoreCardPackManager::Reset();
        SetRemote("card_rush_event", true);
        SetRemote("card_rush_bd_event", true);
        normal = Make<CardRushManager>("CardRushManager");
        birthday = Make<CardRushBirthdayManager>("CardRushBirthdayManager");
        normal->OnSessionEndAction.Add(onEnd);
        normal->OnTimerTickAction.Add(onTick);
    }
    void TearDown() override {
        normal->OnSessionEndAction.Remove(onEnd);
        normal->OnTimerTickAction.Remove(onTick);
        CardRushLifecycleSchedule::ClearCache();
        MoreCardPackManager::Reset();
        CardsFixture::TearDown();
    }
    template <class M>
    static M* Make(const char* name) {
        auto* object = platform::GameObject::Create(name);
        object->SetActive(false);
        M* manager = object->AddComponent<M>();
        manager->enableSystem = true;
        object->SetActive(true);
        return manager;
    }
    // Device-local wall time (+07:00).
    static void SetLocal(int month, int day, int hour, int minute = 0, int second = 0) {
        platform::DeviceClock::SetUtcNow(DateTime(2026, month, day, hour, minute, second, DateTimeKind::Local));
    }
    void HomeStart() { CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::PrePopup); }
    std::shared_ptr<CardRushPayload> Saved() { return normal->Payload(); }
    bool More() { return MoreCardPackManager::IsFlagEnabled(); }

    platform::ScopedLocalTimeZone zone{TimeSpan::FromHours(7)};
    CardRushManager* normal = nullptr;
    CardRushBirthdayManager* birthday = nullptr;
    int ends = 0;
    int ticks = 0;
    platform::Delegate<> onEnd{[this] { ++ends; }};
    platform::Delegate<> onTick{[this] { ++ticks; }};
};

TEST_F(CardRushManagerTest, ASessionStartsOnACardRushDayAndTheMoreFlagWaitsForTheAnnouncement) {
    SetLocal(8, 8, 10);  // Saturday of week 2
    HomeStart();
    ASSERT_TRUE(normal->IsCardRushAvailable());
    EXPECT_EQ(normal->CurrentState().WeekNumber, 2);
    const int64_t start = DateTime(2026, 8, 7, 17, 0, 0, DateTimeKind::Utc).Ticks();
    const int64_t end = DateTime(2026, 8, 8, 16, 59, 59, DateTimeKind::Utc).Ticks();
    const std::string key = "card_rush_" + std::to_string(start) + "_" + std::to_string(end);
    EXPECT_EQ(Store().GetString("event_card_rush", ""),
              "{\"sessionActive\":true,\"sessionJustStarted\":true,\"sessionWindowKey\":\"" + key +
                  "\",\"sessionStartUtcTicks\":" + std::to_string(start) +
                  ",\"sessionEndUtcTicks\":" + std::to_string(end) + ",\"weekNumber\":2,\"lastValidLoginUnixTime\":" +
                  std::to_string(DateTime::UtcNow().ToUnixTimeSeconds()) + "}");
    EXPECT_TRUE(normal->IsJustStartedSession());
    EXPECT_TRUE(normal->IsTimerRunning());
    EXPECT_FALSE(More()) << "nothing may be More before the player saw the announcement";
    EXPECT_TRUE(normal->PrepareHomePopupSession(false));
    TimeSpan remaining;
    EXPECT_TRUE(normal->TryGetTimeRemaining(remaining));
    EXPECT_EQ(remaining, TimeSpan::FromSeconds(14 * 3600 - 1));

    // Later the same day: the record keeps its flag and key.
    SetLocal(8, 8, 20);
    HomeStart();
    EXPECT_TRUE(Saved()->sessionJustStarted);
    EXPECT_EQ(Saved()->sessionWindowKey, key);
    EXPECT_FALSE(More());

    // The announcement was shown: the next refresh turns More on, and only entering the app offers it again.
    normal->ConsumeJustStartFlag();
    HomeStart();
    EXPECT_TRUE(More());
    EXPECT_TRUE(Game().MoreCardPack());
    EXPECT_FALSE(normal->PrepareHomePopupSession(false));
    EXPECT_TRUE(normal->PrepareHomePopupSession(true));

    // Monday: no card rush; the session closes once and More goes off.
    SetLocal(8, 10, 9);
    HomeStart();
    HomeStart();
    EXPECT_FALSE(normal->IsCardRushAvailable());
    EXPECT_FALSE(Saved()->sessionActive);
    EXPECT_FALSE(normal->IsTimerRunning());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(More());

    // The next Saturday is a new session, announced again.
    SetLocal(8, 15, 9);
    HomeStart();
    EXPECT_TRUE(Saved()->sessionJustStarted);
    EXPECT_NE(Saved()->sessionWindowKey, key);
    EXPECT_EQ(Saved()->weekNumber, 3);
    EXPECT_FALSE(More());

    // Switched off remotely: the session is no longer live and More stays off.
    normal->ConsumeJustStartFlag();
    HomeStart();
    ASSERT_TRUE(More());
    normal->EnableSystem(false);
    EXPECT_FALSE(More());
    normal->RefreshActiveState();
    EXPECT_FALSE(Saved()->sessionActive);
    EXPECT_FALSE(More());
}

TEST_F(CardRushManagerTest, TheTimerEndsTheSessionAtTheEndOfTheDay) {
    SetLocal(8, 8, 23, 59, 58);
    HomeStart();
    normal->ConsumeJustStartFlag();
    HomeStart();
    ASSERT_TRUE(More());
    engine->RunSeconds(1.5);
    EXPECT_TRUE(Saved()->sessionActive);
    EXPECT_GE(ticks, 2);
    SetLocal(8, 9, 0, 0, 1);
    engine->RunSeconds(1.5);
    EXPECT_FALSE(Saved()->sessionActive);
    EXPECT_FALSE(normal->IsTimerRunning());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(More());
    EXPECT_FALSE(normal->IsCardRushAvailable());
}

TEST_F(CardRushManagerTest, AClockSetBackHoldsTheSessionUntilItPassesTheGuardAgain) {
    SetLocal(8, 8, 12);
    HomeStart();
    const int64_t guard = Saved()->lastValidLoginUnixTime;
    SetLocal(8, 8, 11);
    EXPECT_FALSE(normal->IsValidLoginTime());
    EXPECT_FALSE(normal->PrepareHomePopupSession(true)) << "no announcement on a clock set back";
    ticks = 0;
    engine->RunSeconds(3.5);
    EXPECT_GE(ticks, 3) << "the countdown keeps ticking";
    EXPECT_TRUE(Saved()->sessionActive) << "the session is not ended";
    EXPECT_EQ(Saved()->lastValidLoginUnixTime, guard);
    EXPECT_EQ(ends, 0);
    SetLocal(8, 8, 12, 0, 5);
    EXPECT_TRUE(normal->PrepareHomePopupSession(true));
    engine->RunSeconds(1.5);
    EXPECT_EQ(Saved()->lastValidLoginUnixTime, guard + 5);
}

// Trusted time that answers an hour ahead of the device's zone (+08:00 against +07:00) must not
// move the card rush day: the day is the device's.
TEST_F(CardRushManagerTest, ATrustedClockAnHourOffTheDeviceKeepsTheDay) {
    struct Case {
        const char* what;
        DateTime deviceLocal;
        bool session;
    };
    const Case cases[] = {
        // Earlier first: the provider's stored mark never lets its clock go back.
        {"Friday 23:30 on the device, already Saturday at +08:00", DateTime(2026, 8, 7, 23, 30, 0, DateTimeKind::Local),
         false},
        {"Saturday 23:30 on the device, already Sunday at +08:00", DateTime(2026, 8, 8, 23, 30, 0, DateTimeKind::Local),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::DeviceClock::SetUtcNow(c.deviceLocal);
        auto* object = platform::GameObject::Create("TrustTime");
        auto* provider = object->AddComponent<TrustTimeProvider>();
        provider->HandleSuccess(platform::DateTimeOffset(c.deviceLocal.ToUniversalTime()).ToOffset(TimeSpan::FromHours(8)));
        ASSERT_TRUE(CardRushService::IsTrusted());
        ASSERT_EQ(CardRushService::TrustedNow().Offset(), TimeSpan::FromHours(8));
        HomeStart();
        EXPECT_EQ(normal->IsCardRushAvailable(), c.session);
        if (c.session) {
            EXPECT_EQ(normal->CurrentState().Start, DateTime(2026, 8, 8, 0, 0, 0, DateTimeKind::Local));
            EXPECT_TRUE(normal->HasActiveSession());
            TimeSpan remaining;
            EXPECT_TRUE(normal->TryGetTimeRemaining(remaining));
            EXPECT_EQ(remaining, TimeSpan::FromSeconds(29 * 60 + 59));
        }
        platform::Object::DestroyImmediate(object);
    }
}

TEST_F(CardRushManagerTest, TheBirthdayCardRushOverridesTheNormalOneForTheWholeBox) {
    // Birthday days inside the album's season, the box around them.
    Store().SetString("card_rush_bd_lifecycle",
                      R"({"eventId":"card_rush_bd","cycles":[{"startEventTime":"8-18","endEventTime":"8-18"},)"
                      R"({"startEventTime":"8-20","endEventTime":"8-20"}]})");
    Store().SetString("birthday_box_lifecycle", R"({"eventId":"birthday_box","startEventTime":"8-16","endEventTime":"8-23"})");
    struct Case {
        int day;
        CardRushVariant running;
    };
    const Case cases[] = {{15, CardRushVariant::Normal}, {18, CardRushVariant::Birthday}, {19, CardRushVariant::None},
                          {20, CardRushVariant::Birthday}, {22, CardRushVariant::None}, {29, CardRushVariant::Normal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        // Noon UTC; birthday days are UTC days, handed back on the device's clock.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 8, c.day, 12, 0, 0, DateTimeKind::Utc));
        HomeStart();
        EXPECT_EQ(normal->CurrentState().Variant, c.running == CardRushVariant::Normal ? c.running : CardRushVariant::None);
        EXPECT_EQ(birthday->CurrentState().Variant,
                  c.running == CardRushVariant::Birthday ? c.running : CardRushVariant::None);
        if (c.running == CardRushVariant::Birthday) {
            EXPECT_EQ(birthday->CurrentState().Start, DateTime(2026, 8, c.day, 0, 0, 0, DateTimeKind::Utc).ToLocalTime());
            EXPECT_EQ(birthday->CurrentState().End,
                      DateTime(2026, 8, c.day, 23, 59, 59, DateTimeKind::Utc).ToLocalTime());
            EXPECT_TRUE(birthday->IsJustStartedSession());
            EXPECT_FALSE(More());
            birthday->ConsumeJustStartFlag();
            HomeStart();
            EXPECT_TRUE(More());
        }
    }
    // With the birthday variant switched off, the box no longer suppresses the normal Saturday.
    birthday->EnableSystem(false);
    platform::DeviceClock::SetUtcNow(DateTime(2026, 8, 22, 12, 0, 0, DateTimeKind::Utc));
    HomeStart();
    EXPECT_EQ(normal->CurrentState().Variant, CardRushVariant::Normal);
}

// A More flag stored by an earlier run is put right at the first remote fetch, before any home start.
TEST_F(CardRushManagerTest, AStaleMoreFlagGoesOffAtTheFirstFetch) {
    SetLocal(8, 10, 9);
    Game().SetMoreCardPack(true);
    MoreCardPackManager::RestoreFromGameData();
    ASSERT_TRUE(More());
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_FALSE(More());
    EXPECT_FALSE(Game().MoreCardPack());
}

}  // namespace
}  // namespace cards_test
