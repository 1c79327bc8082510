/*
 * Keeps the player's season pass record and answers which skin it runs as, what the pass is called
 * and what it gives access to. A new record is built from the joined event cycle and a supported
 * skin, stored through the event service, and then counted as one more participation in analytics.
 * Two skin ids are in play: the one stored in the record, and the effective one, which the cycle
 * dates may override. Callers must pick deliberately, since names, counters and checks differ in
 * which they use. The held record and the per-skin counters are shared by the whole process.
 */
#include "events/streaks/season_pass/MasterPassService.h"

#include <exception>
#include <map>
#include <memory>
#include <string>

#include "analytics/Metricove.h"
#include "events/CycleSchedule.h"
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

// The stored record last handed out, held so its pointer stays valid for the callers.
std::shared_ptr<MasterPassPayload>& HeldPayload() {
    // Holds one record at a time: the next FindPayload or SavePayload replaces it, so a raw
    // pointer should not be kept across those calls.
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
    // Indexing the map inserts an empty pointer for a new skin, hence the check. Entries are not
    // erased, so returned references stay valid.
    if (!counter) counter = std::make_unique<KitInt>(MasterPassService::MasterPassCountKey(eventId));
    return *counter;
}

// The shown name of a skin; the Halloween Pass has no translation of its own.
std::string LocalizedPassName(int32_t eventId) {
    switch (eventId) {
        case 3:
            return "Halloween Pass";
        case 2:
            return TMPLocalizeUtils::GetLocalizedString("SUMMER_PASS");
        case 1:
            return TMPLocalizeUtils::GetLocalizedString("FESTIVE_PASS");
        // Skin 0 and any unknown id share the main pass's name, so a missing record, passed as 0,
        // still gets a text.
        default:
            return TMPLocalizeUtils::GetLocalizedString("MASTER_PASS_RUVI_PASS");
    }
}

}  // namespace

std::string MasterPassService::GetPassNameEnglish(const MasterPassPayload* payload) {
    return GetPassNameEnglish(payload ? payload->eventId : 0);
}

// Fixed English names that bypass translation, so the result does not change with the player's
// language.
std::string MasterPassService::GetPassNameEnglish(int32_t eventId) {
    switch (eventId) {
        case 1:
            return "Festive Pass";
        case 2:
            return "Summer Pass";
        case 3:
            return "Halloween Pass";
        default:
            return "Ruvi Pass";
    }
}

std::string MasterPassService::GetPassName() {
    const MasterPassPayload* payload = FindPayload();
    // Reads the stored skin, whereas LocalizePass and LocalizePassTerm use the effective one; the
    // two can differ when the cycle dates resolve to another skin.
    const int32_t eventId = payload ? payload->eventId : 0;
    // The Festive Pass shows the main pass's name here.
    return LocalizedPassName(eventId == 1 ? 0 : eventId);
}

void MasterPassService::LocalizePass(platform::LocalizedText* text) {
    if (!text) return;
    const std::string name = LocalizedPassName(GetEffectiveEventId(FindPayload()));
    platform::Debug::Log("pass name = " + name);
    TMPLocalizeUtils::SetParamLocalize(text, name);
}

// Takes the skin stored in the given record, without consulting the cycle dates, so the name
// matches content that was also chosen by the stored skin.
void MasterPassService::LocalizePassForPayloadEventId(platform::LocalizedText* text, const MasterPassPayload* payload) {
    if (!text) return;
    TMPLocalizeUtils::SetParamLocalize(text, LocalizedPassName(payload ? payload->eventId : 0));
}

std::string MasterPassService::LocalizePassTerm(const std::string& term) {
    return TMPLocalizeUtils::GetLocalizedString(term, LocalizedPassName(GetEffectiveEventId(FindPayload())));
}

// Fetches again on each call and returns null when there is no record. The service keeps shared
// ownership; callers must not delete the pointer.
MasterPassPayload* MasterPassService::FindPayload() {
    HeldPayload() = EventService::FindPayload<MasterPassPayload>(EventId);
    return HeldPayload().get();
}

void MasterPassService::SavePayload(const MasterPassPayload* payload) {
    if (!payload) return;
    std::shared_ptr<MasterPassPayload> stored = EventService::FindPayload<MasterPassPayload>(EventId);
    // A record that is not the stored object, such as the local one in InitPayload, is copied, so
    // the caller's object may go away afterwards.
    if (!stored || stored.get() != payload) stored = std::make_shared<MasterPassPayload>(*payload);
    // Must follow the copy above: replacing the held record may free the very object the argument
    // points to. It also precedes the move below, which empties the local pointer.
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
    // The skin comes from the joined cycle's own dates, not from the current time, so joining late
    // in a cycle does not change it.
    const int32_t eventId = config->GetEventIdByDateTime(snapshot.cycleStartLocal, snapshot.cycleEndLocal);
    if (!CanInitializeResolvedEventId(eventId)) {
        platform::Debug::LogError(
            platform::Format("Init payload data (false): unsupported eventId {0}", std::to_string(eventId)));
        return;
    }
    // Starts from a blank record, so nothing from the previous participation carries over.
    MasterPassPayload payload;
    payload.eventId = eventId;
    payload.isInitialized = true;
    payload.joinedSession = true;
    payload.lastLoginUnixTime = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    // The cycle end is local time; it is converted to UTC because the access checks compare it
    // with Unix seconds.
    payload.endEventUnixTime = snapshot.cycleEndLocal.ToUniversalTime().ToUnixTimeSeconds();
    SavePayload(&payload);

    // A new participation of the skin: its analytics start over from its first stage.
    KitInt& counter = Counter(eventId);
    // Raised only after the record is saved, so a refused start is not counted. The first
    // participation makes it 1, which IsFirstTimeEvent relies on.
    counter.Set(counter.Get() + 1);
    if (FeatureData* feature = Metricove::Data().GetFeatureData(ConvertEventIdToFeatureType(eventId))) {
        feature->ParticipationIndex = counter.Get();
        feature->ResetLastStage();
        feature->ResetTimeTaken();
        feature->ResetFeatureStepTracking();
        Metricove::SaveData();
    }
    platform::Debug::Log("master_pass: init payload data with eventId=" + std::to_string(eventId));
}

std::string MasterPassService::MasterPassCountKey(int32_t eventId) {
    return "master_pass_event_" + std::to_string(eventId) + "_count";
}

int32_t MasterPassService::GetMasterPassCount(int32_t eventId) { return Counter(eventId).Get(); }

bool MasterPassService::IsFirstTimeEvent() {
    const MasterPassPayload* payload = FindPayload();
    // InitPayload has already counted the running participation, so the first one reads 1 and
    // passes, while the second reads 2 and does not.
    return payload && GetMasterPassCount(GetEffectiveEventId(payload)) < 2;
}

void MasterPassService::TriggerLoginGame() {
    const MasterPassPayload* payload = FindPayload();
    if (!payload || payload->lastLoginUnixTime <= 0) return;
    try {
        const platform::DateTime lastLogin =
            platform::DateTime::FromUnixTimeSeconds(payload->lastLoginUnixTime).ToLocalTime();
        // Compares local calendar days, not elapsed hours: a login at 23:50 followed by one at
        // 00:10 counts as a new day. A login on the same day leaves the flag untouched.
        if (lastLogin.Date() < platform::DateTime::Now().Date()) _isNewLoginDay = true;
    } catch (const std::exception& e) {
        // A stored time beyond the calendar is no login day; the login goes on.
        platform::Debug::LogWarning(std::string("[MasterPass] last login time cannot be read: ") + e.what());
    }
}

// True between the end of the event time and the moment the session is marked ended, and only for
// a session that was started.
bool MasterPassService::IsPendingEndSessionSettlement(const MasterPassPayload* payload) {
    return payload && payload->startedSession && !payload->endedSession && payload->IsRealtimeEndSession();
}

bool MasterPassService::CanInitializeResolvedEventId(int32_t eventId) {
    const MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
    return config && config->IsSupportedEventId(eventId);
}

int32_t MasterPassService::GetEffectiveEventId(const MasterPassPayload* payload, platform::DateTime cycleStartLocal,
                                               platform::DateTime cycleEndLocal) {
    if (!payload) return -1;
    const MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
    const int32_t resolved = config ? config->GetEventIdByDateTime(cycleStartLocal, cycleEndLocal) : -1;
    // The cycle dates win when they resolve to a skin: stored 1 with resolved 2 gives 2, while
    // resolved -1 falls back to 1.
    return resolved >= 0 ? resolved : payload->eventId;
}

// Unlike IsPendingEndSessionSettlement, this ignores endedSession, so it stays true after
// settlement.
bool MasterPassService::ShouldResolveFromPersistedCycle(const MasterPassPayload* payload) {
    return payload && payload->startedSession && payload->IsRealtimeEndSession();
}

bool MasterPassService::TryGetPersistedCycleEventId(const MasterPassPayload* payload, int32_t& eventId) {
    // Set first so that a false return leaves -1 rather than the caller's old value.
    eventId = -1;
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (!payload || !cycles || !cycles->TryGetJoinedSnapshot(EventId, snapshot)) return false;
    eventId = GetEffectiveEventId(payload, snapshot.cycleStartLocal, snapshot.cycleEndLocal);
    return true;
}

bool MasterPassService::TryGetConfiguredCycleWindow(platform::DateTime nowLocal, platform::DateTime& startLocal,
                                                    platform::DateTime& endLocal, int32_t& scheduleVersion) {
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles || !cycles->TryGetConfiguredCycleWindowAt(EventId, nowLocal, startLocal, endLocal, scheduleVersion)) {
        // Without the event framework's schedule the pass runs by calendar months.
        const MonthlyFirstDayAtSchedule months;
        try {
            startLocal = months.SnapStartAtOrBefore(nowLocal);
            endLocal = months.GetCycleEnd(startLocal);
        } catch (const std::exception& e) {
            platform::Debug::LogWarning(std::string("[MasterPass] no month window for the time: ") + e.what());
            return false;
        }
        scheduleVersion = 1;
    }
    // Checks windows from both sources: an empty or reversed one is refused. The output values are
    // meaningful only when this returns true.
    return startLocal < endLocal;
}

bool MasterPassService::IsMasterPassEvent(const MasterPassPayload* payload) {
    return payload && GetEffectiveEventId(payload) == 0;
}

bool MasterPassService::IsFestivePassEvent(const MasterPassPayload* payload) {
    return payload && GetEffectiveEventId(payload) == 1;
}

bool MasterPassService::IsSummerPassEvent(const MasterPassPayload* payload) {
    return payload && GetEffectiveEventId(payload) == 2;
}

bool MasterPassService::IsHalloweenPassEvent(const MasterPassPayload* payload) {
    return payload && GetEffectiveEventId(payload) == 3;
}

FeatureType MasterPassService::ConvertEventIdToFeatureType(int32_t eventId) {
    switch (eventId) {
        case 2:
            return FeatureType::summer_pass;
        case 3:
            return FeatureType::halloween_pass;
        default:
            return FeatureType::master_pass;  // the main and the Festive pass report as one feature
    }
}

// Uses the stored skin, as InitPayload does when it resets the feature, so both address the same
// analytics entry.
FeatureType MasterPassService::GetMetricoveFeatureType(const MasterPassPayload* payload) {
    return ConvertEventIdToFeatureType(payload ? payload->eventId : 0);
}

bool MasterPassService::IsUltimatePassAvailable(const MasterPassPayload* payload) {
    const MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
    // Strictly below the last stage: with 30 stages, 29 still qualifies and 30 does not, as no
    // stage is left to skip.
    return payload && config && ConvertToStage(payload, payload->tokens) < config->MaxStage(payload);
}

bool MasterPassAccessPolicy::HasLivePremiumSession(const MasterPassPayload* payload, int64_t nowUnix) {
    // The end second itself is excluded: with an end of 1000, access holds at 999 and is gone at
    // 1000, even before the session is marked ended.
    return payload && payload->startedSession && payload->purchasePremiumPass && !payload->endedSession &&
           nowUnix < payload->endEventUnixTime;
}

bool MasterPassAccessPolicy::HasGoldenAccess(const MasterPassPayload* payload, int64_t nowUnix) {
    // Only the four known skins qualify; a record with another stored id gets no access even with
    // a live premium session.
    return payload && payload->eventId >= 0 && payload->eventId <= 3 &&
           HasLivePremiumSession(payload, nowUnix);
}

bool MasterPassAccessPolicy::HasMaxLivesAccess(const MasterPassPayload* payload, int64_t nowUnix) {
    // Follows golden access exactly, so a change to that rule also changes who gets maximum lives.
    return HasGoldenAccess(payload, nowUnix);
}
