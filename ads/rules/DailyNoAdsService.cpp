/*
 * Ties the remote switch and schedule to the daily progress held in the player record, keeping no
 * state of its own. Each operation fetches the record again and does nothing without one. Displays
 * are counted through RecordInterstitial; CanShowPendingOffer then decides whether an offer
 * stands, and ConsumePendingOffer uses it up.
 */
#include "ads/rules/DailyNoAdsService.h"

#include <limits>
#include <optional>
#include <string>

#include "ads/RuzIRE.h"
#include "framework/util/SaturatingMath.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"

bool DailyNoAdsService::IsEnabled() {
    return CV_Data::GetBoolData(EnabledKey);
}

DailyNoAdsSchedule DailyNoAdsService::GetSchedule() {
    const std::optional<std::string> text = CV_Data::GetStringData(ScheduleKey);
    // Only an absent value takes this path; a stored text, even an empty one, goes to the parser.
    if (!text) return DailyNoAdsSchedule::Default();
    return DailyNoAdsSchedule::ParseOrDefault(std::string_view(*text));
}

void DailyNoAdsService::SynchronizeDeviceDate() {
    GameData* record = GameData::Instance();
    if (!record) return;
    // Runs without asking IsEnabled, so the date keeps rolling while the rule is off.
    record->RefreshDailyNoAdsState(platform::DateTime::Now(), GetSchedule());
}

void DailyNoAdsService::RecordInterstitial() {
    GameData* record = GameData::Instance();
    if (!record || !IsEnabled()) return;
    record->RecordDailyNoAdsInterstitial(platform::DateTime::Now(), GetSchedule());
}

bool DailyNoAdsService::CanShowPendingOffer() {
    GameData* record = GameData::Instance();
    if (!record) return false;
    // Must precede the pending test, which would otherwise judge progress not yet brought to the
    // current date.
    record->RefreshDailyNoAdsState(platform::DateTime::Now(), GetSchedule());
    if (IsEnabled() && !RuzIRE::IsNoAds() && record->HasPendingDailyNoAdsOffer()) return true;
    // A refusal has a lasting effect: an offer dropped while the rule is off does not return when
    // it is switched on.
    record->ClearPendingDailyNoAdsOffer();
    return false;
}

void DailyNoAdsService::ConsumePendingOffer() {
    if (GameData* record = GameData::Instance()) record->ConsumePendingDailyNoAdsOffer(GetSchedule());
}

bool DailyNoAdsService::RecordSuccessfulInterstitialsForDev(int32_t amount) {
    GameData* record = GameData::Instance();
    if (!record || amount <= 0) return false;
    const DailyNoAdsSchedule schedule = GetSchedule();
    const platform::DateTime now = platform::DateTime::Now();
    // Counted in the record and saved once. One by one only until an offer is pending: after
    // that an interstitial only adds to the count, so a huge amount costs no more than a small one.
    DailyNoAdsProgress& progress = record->GetDailyNoAdsProgress();
    int32_t left = amount;
    constexpr int32_t saturated = std::numeric_limits<int32_t>::max();
    // With amount 10 and an offer falling due on the third pass, left is 7 here and is added in
    // one step below.
    for (; left > 0 && !progress.Pending() && progress.Count() < saturated; --left)
        progress.RecordSuccessfulInterstitial(now, schedule);
    if (left > 0) {
        progress.EnsureDate(now, schedule);
        progress.count = SaturatingAdd(progress.count, left);
    }
    // The progress was changed directly through the reference, so the save is made here.
    GameData::Save(true);
    return true;
}

bool DailyNoAdsService::ResetProgressForDev() {
    GameData* record = GameData::Instance();
    if (!record) return false;
    record->ResetDailyNoAdsProgress(platform::DateTime::Now(), GetSchedule());
    return true;
}
