#include "events/streaks/season_pass/MasterPassService.h"

#include <exception>
#include <map>
#include <memory>
#include <string>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "framework/kit/KitInt.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "platform/time/DateTime.h"

namespace {

// A record a test installed stands in for the stored one.
std::optional<MasterPassPayload>& InstalledPayload() {
    static std::optional<MasterPassPayload> payload;
    return payload;
}

// The stored record last handed out, held so its pointer stays valid for the callers.
std::shared_ptr<MasterPassPayload>& HeldPayload() {
    static std::shared_ptr<MasterPassPayload> payload;
    return payload;
}

std::map<int32_t, std::unique_ptr<KitInt>>& Counters() {
    static std::map<int32_t, std::unique_ptr<KitInt>> counters;
    return counters;
}

KitInt& Counter(int32_t eventId) {
    // One kit value per skin, made on first use and kept for the run (the registry lists it).
    auto& counter = Counters()[eventId];
    if (!counter) counter = std::make_unique<KitInt>(MasterPassService::MasterPassCountKey(eventId));
    return *counter;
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
    if (auto& installed = InstalledPayload()) return &*installed;
    HeldPayload() = EventService::FindPayload<MasterPassPayload>(EventId);
    return HeldPayload().get();
}

void MasterPassService::SavePayload(const MasterPassPayload* payload) {
    if (!payload) return;
    if (auto& installed = InstalledPayload()) {
        if (&*installed != payload) *installed = *payload;
        return;
    }
    std::shared_ptr<MasterPassPayload> stored = EventService::FindPayload<MasterPassPayload>(EventId);
    if (!stored || stored.get() != payload) stored = std::make_shared<MasterPassPayload>(*payload);
    HeldPayload() = stored;
    EventService::SavePayload(EventId, std::move(stored));
}

void MasterPassService::InitPayload(const std::vector<std::string>& allEventsActivate) {
    MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
    if (!config || !config->FindEventByRemoteConfig(allEventsActivate)) {
        platform::Debug::Log("master_pass: init payload data (false)");
        return;
    }
    UserEventCycleSnapshot snapshot;
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles || !cycles->TryGetJoinedSnapshot(EventId, snapshot)) {
        platform::Debug::Log("master_pass: init payload data (false)");
        return;
    }
    const int32_t eventId = config->GetEventIdByDateTime(snapshot.cycleStartLocal, snapshot.cycleEndLocal);
    if (!config->IsSupportedEventId(eventId)) {
        platform::Debug::LogError(
            platform::Format("Init payload data (false): unsupported eventId {0}", std::to_string(eventId)));
        return;
    }
    MasterPassPayload payload;
    payload.eventId = eventId;
    payload.isInitialized = true;
    payload.joinedSession = true;
    payload.lastLoginUnixTime = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    payload.endEventUnixTime = snapshot.cycleEndLocal.ToUniversalTime().ToUnixTimeSeconds();
    SavePayload(&payload);

    KitInt& counter = Counter(eventId);
    counter.Set(counter.Get() + 1);
    platform::Debug::Log("master_pass: init payload data with eventId=" + std::to_string(eventId));
}

std::string MasterPassService::MasterPassCountKey(int32_t eventId) {
    return "master_pass_event_" + std::to_string(eventId) + "_count";
}

int32_t MasterPassService::GetMasterPassCount(int32_t eventId) { return Counter(eventId).Get(); }

bool MasterPassService::IsFirstTimeEvent() {
    const MasterPassPayload* payload = FindPayload();
    return payload && GetMasterPassCount(GetEffectiveEventId(payload)) < 2;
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
    InstalledPayload() = std::move(payload);
    HeldPayload().reset();
}

bool MasterPassService::IsPendingEndSessionSettlement(const MasterPassPayload* payload) {
    return payload && payload->startedSession && !payload->endedSession &&
           platform::DateTime::UtcNow().ToUnixTimeSeconds() >= payload->endEventUnixTime;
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
