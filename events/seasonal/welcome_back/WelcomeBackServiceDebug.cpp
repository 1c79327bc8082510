// The developer panel's shortcuts into a ready-to-claim or just-returned state, so the gift can be
// tried without waiting days. They exist in developer builds only: in a release build every one
// answers false and leaves the player record alone.
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "events/seasonal/welcome_back/WelcomeBackRules.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "platform/json/Record.h"
#include "player_data/record/GameData.h"

namespace {

constexpr int64_t kDay = WelcomeBackRules::SecondsPerDay;
// Eight days: a short absence with the default settings.
constexpr int64_t kShortAbsence = 8 * kDay;
constexpr int32_t kMaxDaysAgo = 36500;

// What both shapes set alike: a visit already begun, nothing pending, the lapse counted today.
platform::OrderedJson CommonShape(int64_t lastActive, bool trusted, int64_t now) {
    platform::OrderedJson shape;
    shape["version"] = 1;
    shape["lastActiveUtc"] = lastActive;
    shape["lastActiveTrusted"] = trusted;
    shape["pendingPreviousUtc"] = 0;
    shape["pendingReturnUtc"] = 0;
    shape["pendingReturnLocalUtc"] = 0;
    shape["pendingReturnTrusted"] = false;
    shape["laterOfflineReturns"] = platform::OrderedJson::array();
    shape["lapseInitialized"] = true;
    shape["lapseDayUtc"] = WelcomeBackRules::UtcDay(now);
    return shape;
}

// The long cycle as it stands on the day step `day` can be claimed: the earlier steps claimed one
// per UTC day, the last of them yesterday.
platform::OrderedJson LongClaimShape(int32_t day, int64_t now, bool trusted) {
    if (day < 1 || day > 3) throw std::out_of_range("day");
    if (now <= 3 * kDay - 1) throw std::out_of_range("now");
    const bool first = day == 1;
    platform::OrderedJson shape = CommonShape(now, trusted, now);
    shape["cycleId"] = "qa-welcome-back-day" + std::to_string(day) + "-" + std::to_string(now);
    shape["tier"] = static_cast<int32_t>(WelcomeBackTier::Long);
    shape["offlineDays"] = first ? 15 : 1;
    shape["claimedSteps"] = day - 1;
    shape["lastClaimUtc"] = first ? 0 : now - kDay;
    shape["firstShownUtc"] = first ? 0 : now - (day - 1) * kDay;
    shape["lapseDays"] = first ? 15 : 1;
    return shape;
}

// A fresh short cycle opened by an eight-day absence that ended now.
platform::OrderedJson ShortReturnShape(int64_t now, bool trusted) {
    if (now < kShortAbsence) throw std::out_of_range("now");
    platform::OrderedJson shape = CommonShape(now - kShortAbsence, trusted, now);
    shape["cycleId"] = "qa-welcome-back-short-" + std::to_string(now);
    shape["tier"] = static_cast<int32_t>(WelcomeBackTier::Short);
    shape["offlineDays"] = 8;
    shape["claimedSteps"] = 0;
    shape["lastClaimUtc"] = 0;
    shape["firstShownUtc"] = 0;
    shape["lapseDays"] = 8;
    return shape;
}

// Field by field through the record reader: whatever the shape does not name keeps its value
// (the tracking counters above all, so analytics keeps counting on).
void ApplyShape(WelcomeBackState* state, const platform::OrderedJson& shape) {
    if (!state) throw std::invalid_argument("state");
    platform::JsonUtility::FromJsonOverwrite(platform::CompactText(shape), *state);
    WelcomeBackRules::EnsureTrackingCycle(*state);
}

void Warn(const std::exception& e) { platform::Debug::LogWarning(std::string("[WelcomeBack debug] ") + e.what()); }

}  // namespace

bool WelcomeBackService::CanPrepareDebugClaim() const {
    return platform::Application::isDevelopmentBuild() && config_ && GameData::Instance() && !presentation_ &&
           !claiming_;
}

bool WelcomeBackService::DebugPrepareLongClaim(int32_t day) {
    if (!CanPrepareDebugClaim() || day < 1 || day > 3) return false;
    GameData* data = GameData::Instance();
    try {
        ApplyShape(&data->WelcomeBack(), LongClaimShape(day, Now(), WelcomeBackService::IsTimeTrusted()));
    } catch (const std::exception& e) {
        Warn(e);
        return false;
    }
    GameData::Save(true);
    return true;
}

bool WelcomeBackService::DebugSetLastLoginDaysAgo(int32_t days) {
    if (!CanPrepareDebugClaim() || days < 0 || days > kMaxDaysAgo) return false;
    WelcomeBackState& state = GameData::Instance()->WelcomeBack();
    // Only the last activity moves: the absence is found by the next app start's visit.
    state.lastActiveUtc = Now() - static_cast<int64_t>(days) * kDay;
    if (state.version < 1) state.version = 1;
    GameData::Save(true);
    return true;
}

bool WelcomeBackService::DebugPrepareShortReturn() {
    if (!CanPrepareDebugClaim()) return false;
    GameData* data = GameData::Instance();
    const int64_t now = Now();
    try {
        ApplyShape(&data->WelcomeBack(), ShortReturnShape(now, WelcomeBackService::IsTimeTrusted()));
    } catch (const std::exception& e) {
        Warn(e);
        return false;
    }
    data->lastLoginUnixTime = now - kShortAbsence;
    GameData::Save(true);
    return true;
}
