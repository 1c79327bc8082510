#include "events/seasonal/umbrella/UmbrellaStepSO.h"

#include <string>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/umbrella/UmbrellaCardHooks.h"
#include "events/seasonal/umbrella/UmbrellaServiceOps.h"
#include "events/seasonal/umbrella/ui/UmbrellaPopup.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

const std::string& Id() {
    static const std::string id = EventIds::Umbrella;
    return id;
}

// The local calendar day of a time (a UTC time is read in the device's zone).
platform::DateTime LocalDate(platform::DateTime time) {
    if (time == platform::DateTime::MinValue()) return time;
    if (time.Kind() == platform::DateTimeKind::Utc) time = time.ToLocalTime();
    return time.Date();
}

}  // namespace

bool UmbrellaStepSO::OnCanExecute() {
    UmbrellaServiceOps& ops = UmbrellaServiceOps::Current();
    if (!ops.IsActive()) return false;
    GameData* data = GameData::Instance();
    // The card season's start popup goes first.
    if (UmbrellaCardHooks::IsInEvent() && !(data && data->IsClaimFreeStartSeason())) return false;
    if (ops.IsBlockedByTimeCheat()) return false;
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (cycles && cycles->HasJustStartedFlag(Id()) && !(data && data->IsShowedUmbrellaTutorial())) {
        platform::Debug::Log(FirstTimeLog);
        return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    }
    UserEventCycleSnapshot snapshot;
    if (!cycles || !cycles->TryGetJoinedSnapshot(Id(), snapshot) || snapshot.isFinishedByTime) return false;
    // Against the last time the popup was shown from anywhere: a home visit after midnight of the
    // event's clock shows it again.
    const platform::DateTime lastShown = data ? data->LastShowUmbrellaDate() : platform::DateTime::MinValue();
    if (LocalDate(ops.Now()) > LocalDate(lastShown)) {
        platform::Debug::Log(DailyReminderLog);
        return SetResultOk(static_cast<int32_t>(Reason::DailyReminder));
    }
    return false;
}

platform::Routine UmbrellaStepSO::OnExecute() {
    UmbrellaServiceOps& ops = UmbrellaServiceOps::Current();
    const int32_t reason = GetReason();
    if (reason == static_cast<int32_t>(Reason::FirstTime)) {
        // The event went away between the check and the run: the flag waits for a later visit.
        if (!ops.CanOpen()) co_return;
        if (EventCycleManager* cycles = EventCycleManager::Instance()) cycles->ConsumeJustStartedFlag(Id());
    } else if (reason == static_cast<int32_t>(Reason::DailyReminder)) {
        if (!ops.CanOpen()) co_return;
    } else {
        co_return;
    }
    if (Metricove::Exists())
        if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::party_duties))
            feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    // Without the popup's template nothing is pushed and the wait ends at once.
    co_await frames->PushAndWait<UmbrellaPopup>();
}
