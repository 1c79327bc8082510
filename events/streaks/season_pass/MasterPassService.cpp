#include "events/streaks/season_pass/MasterPassService.h"

#include <exception>
#include <map>
#include <memory>
#include <string>

#include "framework/kit/KitInt.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"

namespace {

std::optional<MasterPassPayload>& StoredPayload() {
    static std::optional<MasterPassPayload> payload;
    return payload;
}

}  // namespace

void MasterPassService::LocalizePassForPayloadEventId(platform::LocalizedText* text, const MasterPassPayload* payload) {
    if (!text) return;
    switch (payload ? payload->eventId : 0) {
        case 3: TMPLocalizeUtils::SetParamLocalize(text, "Halloween Pass"); break;
        case 2: TMPLocalizeUtils::SetParamLocalize(text, TMPLocalizeUtils::GetLocalizedString("SUMMER_PASS")); break;
        case 1: TMPLocalizeUtils::SetParamLocalize(text, TMPLocalizeUtils::GetLocalizedString("FESTIVE_PASS")); break;
        default:
            TMPLocalizeUtils::SetParamLocalize(text, TMPLocalizeUtils::GetLocalizedString("MASTER_PASS_RUVI_PASS"));
            break;
    }
}

MasterPassPayload* MasterPassService::FindPayload() {
    auto& stored = StoredPayload();
    return stored ? &*stored : nullptr;
}

std::string MasterPassService::MasterPassCountKey(int32_t eventId) {
    return "master_pass_event_" + std::to_string(eventId) + "_count";
}

int32_t MasterPassService::GetMasterPassCount(int32_t eventId) {
    // One kit value per skin, made on first use and kept for the run (the registry lists it).
    static std::map<int32_t, std::unique_ptr<KitInt>> counters;
    auto& counter = counters[eventId];
    if (!counter) counter = std::make_unique<KitInt>(MasterPassCountKey(eventId));
    return counter->Get();
}

void MasterPassService::TriggerLoginGame() {
    const MasterPassPayload* payload = FindPayload();
    if (!payload || payload->lastLoginUnixTime <= 0) return;
    try {
        const platform::DateTime lastLogin =
            platform::DateTime::FromUnixTimeSeconds(payload->lastLoginUnixTime).ToLocalTime();
        if (lastLogin.Date() < platform::DateTime::Now().Date()) _isNewLoginDay = true;
    } catch (const std::exception& e) {
        // A stored time beyond the calendar is no login day; the login goes on.
        platform::Debug::LogWarning(std::string("[MasterPass] last login time cannot be read: ") + e.what());
    }
}

void MasterPassService::InstallPayloadForTests(std::optional<MasterPassPayload> payload) {
    StoredPayload() = std::move(payload);
}

bool MasterPassAccessPolicy::HasLivePremiumSession(const MasterPassPayload* payload, int64_t nowUnix) {
    return payload && payload->startedSession && payload->purchasePremiumPass && !payload->endedSession &&
           nowUnix < payload->endEventUnixTime;
}

bool MasterPassAccessPolicy::HasGoldenAccess(const MasterPassPayload* payload, int64_t nowUnix) {
    return payload && payload->eventId >= 0 && payload->eventId <= 3 &&
           HasLivePremiumSession(payload, nowUnix);
}

bool MasterPassAccessPolicy::HasMaxLivesAccess(const MasterPassPayload* payload, int64_t nowUnix) {
    return HasGoldenAccess(payload, nowUnix);
}
