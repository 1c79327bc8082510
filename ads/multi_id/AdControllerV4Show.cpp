// The show side of the multi-id controller: the two show entry points (with the rule that lets a
// better-paying interstitial replace a rewarded ad), the readiness answers, the ad-unit id lists,
// the "maxsdk_ad_status" event and the pass-through read-outs of the units and the shown-ad record.
#include <algorithm>
#include <cctype>
#include <memory>

#include "ads/multi_id/AdConfigV4.h"
#include "ads/multi_id/AdControllerV4.h"
#include "ads/multi_id/InterV4.h"
#include "ads/multi_id/RewardV4.h"
#include "ads/rules/AdsIntervalResolver.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/text/Format.h"
#include "platform/time/DateTime.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CV_Utils.h"
#include "remote_config/FirebaseManager.h"

namespace NewSDKV4 {

namespace {

// Both show entry points run the same gates: the unit must be initialized, no show may be pending,
// then the call time is stamped and the unit starts with a callback wrapped by TrackPending. A
// refused request answers its callback with false and sends a call event; an accepted one keeps
// its pending flag set until the unit answers. ShowRewarded can hand its request to
// ShowInterstitial, and IsRewardedReady follows the same rule so that the two agree. Ready pairs
// and their loaded eCPM come from the state shared with the loading side, while the read-outs at
// the end hold no state of their own.
constexpr const char* kCallInterEvent = "maxsdk_ad_call_inter";
constexpr const char* kCallRewardedEvent = "maxsdk_ad_call_rewarded";
constexpr const char* kStatusEvent = "maxsdk_ad_status";

// Used here only on the refusal paths, which is why is_show and show_time are fixed at zero.
void SendCallEvent(const char* eventName) {
    FirebaseManager::LogEvent(eventName, {{"is_show", 0}, {"show_time", 0.0}});
}

// "ID1" .. "ID4".
std::string UpperIdName(AdIdV4 adId) {
    std::string name = AdIdV4Name(adId);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string UtcNowText() {
    return platform::DateTime::UtcNow().ToString("yyyy-MM-dd HH:mm:ss");
}

}  // namespace

// Sets the flag at once, before the unit's show method is entered, so a unit that answers
// synchronously still clears it afterwards. The flag must be a member of this controller, because
// the returned function keeps a pointer to it.
std::function<void(bool)> AdControllerV4::TrackPending(bool& pending, std::function<void(bool)> callback) {
    pending = true;
    platform::Ref<AdControllerV4> self(this);
    bool* flag = &pending;
    // Shared so that a copy the unit makes and later drops does not count as the answer.
    auto answered = std::make_shared<bool>(false);
    return [self, flag, answered, callback = std::move(callback)](bool result) {
        // Only the first answer counts. A second one, from this function or a copy of it, must
        // neither reach the caller again nor clear the flag of a newer show.
        if (*answered) return;
        *answered = true;
        // The flag lives inside the controller, so it is written only while the reference still
        // holds. It is cleared before the callback runs, which lets the callback ask for the next
        // show without being refused.
        if (self) *flag = false;
        if (callback) callback(result);
    };
}

// ---- show entry points ----

void AdControllerV4::ShowInterstitial(const std::string& placement, bool isResume,
                                      std::function<void(bool)> callback, bool isSwapRw, int32_t currentLevel,
                                      bool isAdsBreak) {
    // Also the path of a swapped rewarded request, which arrives with isSwapRw true. The callback
    // may be empty, and on a refusal it runs before the event is sent.
    InterV4* inter = Inter();
    if (!_isInitialized || !inter || !inter->IsInitialized()) {
        if (callback) callback(false);
        SendCallEvent(kCallInterEvent);
        return;
    }
    // The unit keeps one callback per show: a second request would take the place of the first,
    // whose caller would then never hear back.
    if (_interShowPending) {
        platform::Debug::LogWarning("[NewSDKV4] [Inter] show refused: another show is still pending");
        if (callback) callback(false);
        SendCallEvent(kCallInterEvent);
        return;
    }
    // Stamped only after the pending check, so a refused request cannot overwrite the call time of
    // the show still running.
    inter->SetTimeCall(platform::Time::realtimeSinceStartup());
    inter->ShowInterstitial(placement, isResume, TrackPending(_interShowPending, std::move(callback)), isSwapRw,
                            currentLevel, isAdsBreak);
}

// Picks between a rewarded ad and a better-paying interstitial when swapping is enabled. A swapped
// show sets the interstitial pending flag, not the rewarded one, so both flags have to be checked
// before a new rewarded show.
void AdControllerV4::ShowRewarded(const std::string& placement, std::function<void(bool)> callback) {
    RewardV4* reward = Reward();
    if (!_isInitialized || !reward || !reward->IsInitialized()) {
        if (callback) callback(false);
        SendCallEvent(kCallRewardedEvent);
        return;
    }
    // Also refused while a swapped interstitial plays for an earlier rewarded request: a new
    // show would reset the reward flag of the ad on screen.
    if (_rewardShowPending || _interShowPending) {
        platform::Debug::LogWarning("[NewSDKV4] [Reward] show refused: another show is still pending");
        if (callback) callback(false);
        SendCallEvent(kCallRewardedEvent);
        return;
    }
    // Runs only once the request is past the refusals, and before the candidates are chosen.
    CheckOverloadIds(AdPlacementV4::Reward);

    if (AdConfigV4::SwapEcpmRw()) {
        // Picking a candidate also drops stale cache entries, so both picks come before any eCPM
        // is read and compared.
        const std::optional<AdIdV4> rewardCandidate = GetBestShowCandidate(AdPlacementV4::Reward);
        InterV4* inter = Inter();
        const std::optional<AdIdV4> interCandidate = inter && inter->IsInitialized()
                                                         ? GetBestShowCandidate(AdPlacementV4::Inter)
                                                         : std::nullopt;
        if (interCandidate) {
            const double interEcpm = _state.GetLoadedEcpm(AdPlacementV4::Inter, *interCandidate);
            const double rewardEcpm =
                rewardCandidate ? _state.GetLoadedEcpm(AdPlacementV4::Reward, *rewardCandidate) : 0.0;
            // With no rewarded candidate the interstitial wins whatever it pays. Otherwise it must
            // pay strictly more: 8.4 against 6.0 swaps, while 6.0 against 6.0 stays with the
            // rewarded ad.
            if (!rewardCandidate || interEcpm > rewardEcpm) {
                const std::string rewardText =
                    rewardCandidate ? platform::Format("{0} {1:0.##}", AdIdV4Name(*rewardCandidate), rewardEcpm)
                                    : std::string("chua fill");
                CV_Utils::Log(std::string("[SwapRW] reward -> inter (nhanh trong AdControllerV4) | ") +
                              platform::Format("inter = {0} {1:0.##} | reward = {2}", AdIdV4Name(*interCandidate),
                                               interEcpm, rewardText));
                // The raw callback is passed on because ShowInterstitial does its own wrapping and
                // pending check. Returning here matters, since the callback has been moved away.
                ShowInterstitial(placement, false, std::move(callback), true, 1, false);
                return;
            }
        }
    }
    reward->SetTimeCall(platform::Time::realtimeSinceStartup());
    reward->ShowRewarded(placement, TrackPending(_rewardShowPending, std::move(callback)));
}

// ---- readiness ----

bool AdControllerV4::IsInterstitialReady(bool isResume, int32_t currentLevel) {
    // The ad check comes first and may drop stale entries even when a cooldown then says no. A
    // resume show skips both cooldowns; any other must pass the reward-to-interstitial cooldown
    // and the interval for the level. With an interval of 30, an elapsed time of 30 is enough and
    // 29.9 is not.
    InterV4* inter = Inter();
    if (!inter || !inter->IsInitialized()) return false;
    const bool showable = HasShowableAd(AdPlacementV4::Inter);
    if (!showable || isResume) return showable;
    if (!inter->IsRewardInterCooldownReached()) return false;
    return inter->InterstitialCooldownElapsed() >= static_cast<float>(AdsIntervalResolver::GetCurrentInterval(currentLevel));
}

bool AdControllerV4::IsRewardedReady() {
    RewardV4* reward = Reward();
    if (!reward || !reward->IsInitialized()) return false;
    if (HasShowableAd(AdPlacementV4::Reward)) return true;
    InterV4* inter = Inter();
    // An interstitial counts as a rewarded fill here because ShowRewarded would play it when no
    // rewarded ad is available.
    if (AdConfigV4::SwapEcpmRw() && inter && inter->IsInitialized()) return HasShowableAd(AdPlacementV4::Inter);
    return false;
}

// ---- ad-unit ids ----

std::vector<std::string> AdControllerV4::GetAdUnitIds(AdPlacementV4 placement) const {
    // The first occurrence keeps its place: ids A, empty, A, B give A, B.
    std::vector<std::string> ids;
    for (AdIdV4 adId : AdIdHelperV4::All) {
        const std::string id = _adUnitIds.GetAdUnitId(placement, adId);
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

void AdControllerV4::AppendAdUnitIds(std::vector<std::string>* list) const {
    if (!list) return;
    for (AdPlacementV4 placement : {AdPlacementV4::Inter, AdPlacementV4::Reward}) {
        for (AdIdV4 adId : AdIdHelperV4::All) {
            const std::string id = _adUnitIds.GetAdUnitId(placement, adId);
            // The search covers what the caller already had in the list, so an ad-unit id shared
            // by both placements is added once.
            if (!id.empty() && std::find(list->begin(), list->end(), id) == list->end()) list->push_back(id);
        }
    }
}

std::string AdControllerV4::GetAdUnitId(AdPlacementV4 placement, AdIdV4 adId) const {
    return _adUnitIds.GetAdUnitId(placement, adId);
}

bool AdControllerV4::TryGetAdId(AdPlacementV4 placement, const std::string& adUnitId, AdIdV4& adId) const {
    return _adUnitIds.TryGetAdId(placement, adUnitId, adId);
}

// ---- status event ----

platform::AnalyticsParameter AdControllerV4::BuildIdStatusParameter(AdPlacementV4 placement, AdIdV4 adId,
                                                                    const std::string& key) {
    // This is the controller's own record of the pair. The value is a number when an ad is ready
    // and the text "null" otherwise, so an eCPM of 0 stays distinct from no ad.
    if (_state.HasReady(placement, adId)) return {key, _state.GetLoadedEcpm(placement, adId)};
    return {key, "null"};
}

platform::AnalyticsParameter AdControllerV4::BuildIdReadyParameter(AdPlacementV4 placement, AdIdV4 adId,
                                                                   const std::string& key, bool isInter) {
    // Asks the mediation service directly instead of the controller's record, so the two can
    // differ in one event, such as id2_status 4.2 beside id2_ready 0. An id without an ad-unit id
    // reports 0 and the service is not asked.
    const std::string adUnitId = _adUnitIds.GetAdUnitId(placement, adId);
    bool ready = false;
    if (!adUnitId.empty()) {
        auto& service = platform::Services::Mediation();
        ready = isInter ? service.IsInterstitialReady(adUnitId) : service.IsRewardedAdReady(adUnitId);
    }
    return {key, ready ? 1 : 0};
}

void AdControllerV4::OnAdStatus(AdPlacementV4 placement, const std::string& adUnitId) {
    // Only a starting value for the out parameter: an ad-unit id that does not resolve for this
    // placement sends no event.
    AdIdV4 shown = AdIdV4::Id3;
    if (!TryGetAdId(placement, adUnitId, shown)) return;
    const bool isInter = placement == AdPlacementV4::Inter;
    // Every field is read at the moment of the call, so the shown pair must still be recorded as
    // ready, or its own status would read "null".
    LogFirebaseEvent(kStatusEvent,
                     {
                         BuildIdStatusParameter(placement, AdIdV4::Id1, "id1_status"),
                         BuildIdStatusParameter(placement, AdIdV4::Id2, "id2_status"),
                         BuildIdStatusParameter(placement, AdIdV4::Id3, "id3_status"),
                         BuildIdStatusParameter(placement, AdIdV4::Id4, "id4_status"),
                         BuildIdReadyParameter(placement, AdIdV4::Id1, "id1_ready", isInter),
                         BuildIdReadyParameter(placement, AdIdV4::Id2, "id2_ready", isInter),
                         BuildIdReadyParameter(placement, AdIdV4::Id3, "id3_ready", isInter),
                         BuildIdReadyParameter(placement, AdIdV4::Id4, "id4_ready", isInter),
                         {"imp_timestamp", UtcNowText()},
                         {"uecpm", static_cast<double>(_uecpmStore.GetUecpm(placement))},
                         {"id_type", UpperIdName(shown)},
                         {"value", _state.GetLoadedEcpm(placement, shown)},
                         {"ad_format", std::string(isInter ? "INTER" : "REWARDED")},
                         {"ad_platform", "AppLovin"},
                     });
}

void AdControllerV4::LogFirebaseEvent(const std::string& eventName,
                                      const std::vector<platform::AnalyticsParameter>& parameters) {
    if (eventName.empty()) return;
    FirebaseManager::LogEvent(eventName, parameters);
}

// ---- pass-through read-outs ----

std::string AdControllerV4::CurrentInterPlacement() const {
    return Inter() ? Inter()->CurrentPlacement() : std::string();
}

std::string AdControllerV4::CurrentRewardPlacement() const {
    return Reward() ? Reward()->CurrentPlacement() : std::string();
}

bool AdControllerV4::IsAdsBreak() const {
    return Inter() && Inter()->IsAdsBreak();
}

bool AdControllerV4::IsInterstitialInitialized() const {
    return Inter() && Inter()->IsInitialized();
}

float AdControllerV4::TimeRewardInterCooldown() const {
    return Reward() ? Reward()->TimeRewardInterCooldown() : 0.0f;
}

float AdControllerV4::InterstitialCooldownElapsed() const {
    // A negative elapsed time from the unit is reported as 0.
    return Inter() ? std::max(0.0f, Inter()->InterstitialCooldownElapsed()) : 0.0f;
}

void AdControllerV4::ForceResetInterTime() {
    if (Inter()) Inter()->ForceResetInterTime();
}

// Covers the level interval only; the reward-to-interstitial cooldown is a separate condition.
// With an interval of 45, 30 elapsed leaves 15 and 60 elapsed gives 0. A missing unit also gives
// 0, so 0 alone does not mean an interstitial can be shown.
float AdControllerV4::GetInterstitialCooldownRemaining(int32_t currentLevel) const {
    if (!Inter()) return 0.0f;
    const float interval = static_cast<float>(AdsIntervalResolver::GetCurrentInterval(currentLevel));
    return std::max(0.0f, interval - Inter()->InterstitialCooldownElapsed());
}

float AdControllerV4::GetRewardInterstitialCooldownRemaining() const {
    return Inter() ? Inter()->GetRewardInterstitialCooldownRemaining() : 0.0f;
}

// The shown-ad records are written and read back by the same placement and ad-unit id pair, so a
// reader must pass the pair the writer used.
void AdControllerV4::TrackShownRequestedEcpm(AdPlacementV4 placement, const std::string& adUnitId, double value) {
    _tracking.TrackShownRequestedEcpm(placement, adUnitId, value);
}

void AdControllerV4::TrackShownTimestamps(AdPlacementV4 placement, const std::string& adUnitId,
                                          const std::string& request, const std::string& success) {
    _tracking.TrackShownTimestamps(placement, adUnitId, request, success);
}

void AdControllerV4::TrackShownRetryCount(AdPlacementV4 placement, const std::string& adUnitId, int32_t value) {
    _tracking.TrackShownRetryCount(placement, adUnitId, value);
}

double AdControllerV4::GetLastShownRequestedEcpm(AdPlacementV4 placement, const std::string& adUnitId) const {
    return _tracking.GetLastShownRequestedEcpm(placement, adUnitId);
}

std::string AdControllerV4::GetLastShownRequestTimestamp(AdPlacementV4 placement,
                                                         const std::string& adUnitId) const {
    return _tracking.GetLastShownRequestTimestamp(placement, adUnitId);
}

std::string AdControllerV4::GetLastShownSuccessTimestamp(AdPlacementV4 placement,
                                                         const std::string& adUnitId) const {
    return _tracking.GetLastShownSuccessTimestamp(placement, adUnitId);
}

int32_t AdControllerV4::GetLastShownRetryCount(AdPlacementV4 placement, const std::string& adUnitId) const {
    return _tracking.GetLastShownRetryCount(placement, adUnitId);
}

}  // namespace NewSDKV4
