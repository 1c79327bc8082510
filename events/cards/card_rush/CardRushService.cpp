/*
 * Holds the rules behind a card rush session: which clock to read, whether a saved window is open,
 * how the clock guard moves and what the More flag should be. Window bounds and the current time
 * are turned into UTC ticks before they are compared, so device-local and UTC windows go through
 * the same code. The managers pass in their saved values and save the session record themselves;
 * the guard is changed through a reference, with a bool telling whether it moved. The timer
 * routine knows a manager only through the steps it is given.
 */
#include "events/cards/card_rush/CardRushService.h"

#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/MoreCardPackManager.h"
#include "events/cards/card_rush/CardRushBirthdayManager.h"
#include "events/cards/card_rush/CardRushManager.h"
#include "events/cards/card_rush/CardRushPayload.h"
#include "events/cards/card_rush/CardRushSchedule.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/GameObject.h"
#include "player_data/record/GameData.h"

using platform::DateTime;
using platform::DateTimeKind;
using platform::DateTimeOffset;
using platform::TimeSpan;

namespace {

TrustTimeProvider* Provider() { return CardRushService::FindTrustTimeProvider(); }

template <class Manager>
bool IsAvailable(const Manager* manager) {
    // CurrentState is the result of the manager's last refresh, so a manager must refresh before
    // the flag rules read it. A missing manager counts as not available.
    return manager && manager->IsEnabledSystem() && manager->CurrentState().IsActive();
}

}  // namespace

bool CardRushService::ShouldEnableMoreCardPack() {
    return ShouldEnableMoreCardPack(IsAvailable(CardRushManager::Find()), IsAvailable(CardRushBirthdayManager::Find()));
}

// Looks at availability alone, so unlike the home-start rule it does not wait for a just-started
// session to be announced.
void CardRushService::ActivateMoreCardPack() { MoreCardPackManager::SetFlag(ShouldEnableMoreCardPack()); }

bool CardRushService::ShouldEnableMoreCardPackAtHomeStart() {
    const CardRushManager* normal = CardRushManager::Find();
    const CardRushBirthdayManager* birthday = CardRushBirthdayManager::Find();
    return ShouldEnableMoreCardPackAtHomeStart(IsAvailable(normal), normal && normal->IsSessionJustStartFlagSet(),
                                               IsAvailable(birthday),
                                               birthday && birthday->IsSessionJustStartFlagSet());
}

bool CardRushService::ShouldEnableMoreCardPackAtHomeStart(bool normalAvailable, bool normalJustStarted,
                                                          bool birthdayAvailable, bool birthdayJustStarted) {
    // Each variant is held back only by its own just-started flag: a normal session already
    // announced turns the flag on even while a birthday session still waits.
    if (normalAvailable && !normalJustStarted) return true;
    return birthdayAvailable && !birthdayJustStarted;
}

void CardRushService::SyncMoreCardPackState() {
    const bool target = ShouldEnableMoreCardPackAtHomeStart();
    // The flag's setter saves the player record: a home start that changes nothing writes nothing.
    const GameData* data = GameData::Instance();
    const bool stored = data && data->MoreCardPack();
    // Skipping needs all three: a loaded record, the stored value at its target, and the manager's
    // own two readings in agreement. Without a record the setter is called on each sync.
    if (data && stored == target && MoreCardPackManager::MoreCardPack() == MoreCardPackManager::IsFlagEnabled())
        return;
    MoreCardPackManager::SetFlag(target);
}

bool CardRushService::TryGetActiveState(const CardConfigSO* cardConfig, CardRushState& state) {
    return TryGetActiveStateAt(cardConfig, NormalNow(), state);
}

bool CardRushService::TryGetActiveStateAt(const CardConfigSO* cardConfig, DateTime now, CardRushState& state) {
    state = {};
    if (!cardConfig || !cardConfig->IsCardCollectionFeature() || !EventService::IsCardRushEnabled()) return false;
    CardRushActiveWindow window;
    if (!CardRushSchedule::TryGetNormalActiveWindow(cardConfig->GetStartTimeEvent(), cardConfig->GetEndTimeEvent(), now,
                                                    window))
        return false;
    state = {CardRushVariant::Normal, window.Start, window.End, window.WeekNumber};
    return true;
}

bool CardRushService::IsSameSessionWindow(int64_t savedStartUtcTicks, int64_t savedEndUtcTicks, DateTime start,
                                          DateTime end) {
    // Both bounds must match to the tick. A new record's zeros match no real window, so its first
    // session counts as started; a change of the device's time zone shifts the UTC ticks of a
    // local day, so that day counts as a new window too.
    return savedStartUtcTicks == ToUtcTicks(start) && savedEndUtcTicks == ToUtcTicks(end);
}

std::string CardRushService::BuildSessionKey(std::string_view eventId, DateTime start, DateTime end) {
    return std::string(eventId) + "_" + std::to_string(ToUtcTicks(start)) + "_" + std::to_string(ToUtcTicks(end));
}

std::string CardRushService::GetSessionKey(const CardRushState& state) {
    return BuildSessionKey(CardRushPayload::PayloadId, state.Start, state.End);
}

bool CardRushService::IsSessionWindowActive(bool sessionActive, int64_t startUtcTicks, int64_t endUtcTicks,
                                            DateTime now) {
    if (!sessionActive) return false;
    const int64_t at = ToUtcTicks(now);
    // Both ends belong to the window, matching the schedule's inclusive 23:59:59.
    return startUtcTicks <= at && at <= endUtcTicks;
}

bool CardRushService::TryGetSessionTimeRemaining(bool sessionActive, int64_t endUtcTicks, DateTime now,
                                                 TimeSpan& remaining) {
    remaining = TimeSpan::Zero();
    if (!sessionActive) return false;
    // At the exact end tick the window is still active but the remaining time is zero, so this
    // returns false. Past the end the span is negative, so callers must check the result before
    // using it.
    remaining = TimeSpan(endUtcTicks - ToUtcTicks(now));
    return remaining > TimeSpan::Zero();
}

bool CardRushService::IsValidLoginTime(int64_t lastValidLoginUnixTime, DateTime now) {
    // A guard below 1 has never been set and accepts any clock. With a guard of 1000, a clock at
    // 999 is refused and one at 1000 passes.
    if (lastValidLoginUnixTime < 1) return true;
    return now.ToUnixTimeSeconds() >= lastValidLoginUnixTime;
}

bool CardRushService::RefreshLastValidLoginTimeWhenTrusted(int64_t& lastValidLoginUnixTime, bool isTrusted,
                                                           DateTimeOffset trustedNow) {
    if (!isTrusted) return false;
    const int64_t now = trustedNow.ToUnixTimeSeconds();
    // Trusted time may also move the guard backwards, which frees a session held by a device clock
    // that once ran ahead. An equal second returns false so that the caller skips its save.
    if (now == lastValidLoginUnixTime) return false;
    lastValidLoginUnixTime = now;
    return true;
}

bool CardRushService::TouchLastSeenLocalTime(int64_t& lastValidLoginUnixTime, DateTime now) {
    const int64_t seconds = now.ToUnixTimeSeconds();
    // The untrusted clock can only push the guard forward: from 1000, a clock at 990 leaves it and
    // 1001 moves it. Otherwise setting the device clock back would pull the guard along and the
    // check would never refuse it.
    if (seconds <= lastValidLoginUnixTime) return false;
    lastValidLoginUnixTime = seconds;
    return true;
}

bool CardRushService::UpdateLastValidLoginTime(int64_t& lastValidLoginUnixTime) {
    if (IsTrusted()) return RefreshLastValidLoginTimeWhenTrusted(lastValidLoginUnixTime, true, TrustedNow());
    return TouchLastSeenLocalTime(lastValidLoginUnixTime, DateTime::UtcNow());
}

TrustTimeProvider* CardRushService::FindTrustTimeProvider() {
    // Looked for, never made: the provider is the boot's to start.
    if (TrustTimeProvider::Exists()) return TrustTimeProvider::Instance();
    return platform::FindObjectOfType<TrustTimeProvider>();
}

DateTimeOffset CardRushService::TrustedNow() {
    if (TrustTimeProvider* provider = Provider()) return provider->Now();
    // Before the provider exists, the device clock at offset zero, as the provider answers while untrusted.
    return DateTimeOffset::UtcNow();
}

bool CardRushService::IsTrusted() {
    const TrustTimeProvider* provider = Provider();
    return provider && provider->IsTrusted();
}

// Local time, because the weekly schedule reads the weekday and midnight from the value as it
// stands.
DateTime CardRushService::NormalNow() { return TrustedNow().LocalDateTime(); }

DateTime CardRushService::BirthdayNow() { return TrustedNow().UtcDateTime(); }

DateTime CardRushService::LoginValidationNow() {
    if (IsTrusted()) return TrustedNow().UtcDateTime();
    return DateTime::UtcNow();
}

int64_t CardRushService::ToUtcTicks(DateTime value) { return value.ToUniversalTime().Ticks(); }

// The steps are taken by value because the routine keeps using them after the caller's temporary
// is gone. The first check comes before any wait.
platform::Routine CardRushService::SessionTimer(SessionTimerSteps steps, float waitSeconds) {
    for (;;) {
        // While the clock is behind the guard, both the keep test and the guard update are
        // skipped, so a clock set back cannot end the session; the tick still runs and the clock
        // is tested again after the wait.
        if (steps.isValidLoginTime()) {
            if (!steps.shouldKeepSession()) {
                steps.endSession();
                // Leaves without a last tick, so listeners learn of the end from endSession alone.
                co_return;
            }
            steps.touchLastSeen();
        }
        steps.tick();
        co_await platform::WaitForSeconds{waitSeconds};
    }
}
