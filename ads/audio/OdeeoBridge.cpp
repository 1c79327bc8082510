/*
 * Decides whether audio ads may show, relays game events to the audio-ad side and reports paid
 * impressions. The decision is worked out anew on each call from the ads block, remote config and
 * the current level, with fallbacks that keep ads off while config cannot be read. Game events of
 * many shapes are reduced to three stored callbacks, which are set before the hooks are registered
 * and cleared after they are removed. Impressions go to Metricove at once when Firebase is ready
 * and otherwise wait in a capped queue until its init event; the AppsFlyer report does not wait.
 */
#include "ads/audio/OdeeoBridge.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>
#include <vector>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "framework/events/CommonHook.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Scene.h"
#include "remote_config/CampaignSegmentService.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"

namespace {
// As a first level this keeps audio ads off, since the current level would have to equal the
// largest int32 to pass.
constexpr int32_t kUnreachableLevel = 2147483647;
constexpr int32_t kLevelShowInterFallback = 2147483645;  // + 2 stays within int range
constexpr int32_t kDefaultIntervalSeconds = 120;
}  // namespace

// Tests only that a FirebaseManager exists, not whether a fetch has finished.
bool OdeeoBridge::RemoteConfigReady() { return FirebaseManager::Instance() != nullptr; }

// The fallback covers two cases, no FirebaseManager and a read that throws. A read that succeeds
// returns whatever CV_Data gives, even for a key that was never set remotely.
bool OdeeoBridge::SafeGetBool(std::string_view key, bool fallback) {
    if (!RemoteConfigReady()) return fallback;
    try {
        return CV_Data::GetBoolData(key);
    } catch (...) {
        return fallback;
    }
}

int32_t OdeeoBridge::SafeGetInt(std::string_view key, int32_t fallback) {
    if (!RemoteConfigReady()) return fallback;
    try {
        return CV_Data::GetIntData(key);
    } catch (...) {
        return fallback;
    }
}

bool OdeeoBridge::RemoteEnableAudioAd() { return SafeGetBool(OdeeoRcKeys::EnableAudioAd, false); }
bool OdeeoBridge::QcCondition() { return SafeGetBool(OdeeoProjectKeys::HienQc, false); }

// A positive first level is used as it is; 0 or less means two levels after the interstitials'
// own. Example: 5 gives 5, while 0 with a "level_show_inter" of 3 gives 3 + 2 = 5. If the first
// key cannot be read, the unreachable level is returned at once. The sum is made in 64 bits so
// that it cannot overflow before the clamp.
int32_t OdeeoBridge::RemoteFirstAudioAdsLevel() {
    const int32_t first = SafeGetInt(OdeeoRcKeys::FirstAudioAds, kUnreachableLevel);
    if (first > 0) return first;
    const int64_t sum = static_cast<int64_t>(SafeGetInt(OdeeoProjectKeys::LevelShowInter, kLevelShowInterFallback)) + 2;
    // A remote "level_show_inter" near the int limit must not wrap to a low first level.
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, kUnreachableLevel));
}

OdeeoAudioPlacementMode OdeeoBridge::RemoteAudioAdsPlacement() {
    // Only 2 selects the interval mode; 0, 7 or an unreadable key all mean after an interstitial.
    return SafeGetInt(OdeeoRcKeys::AudioAdsPlacement, 1) == 2 ? OdeeoAudioPlacementMode::InGameplayInterval
                                                              : OdeeoAudioPlacementMode::AfterInterstitial;
}

int32_t OdeeoBridge::RemoteAudioAdsInterval() {
    const int32_t seconds = SafeGetInt(OdeeoRcKeys::AudioAdsInterval, 0);
    // Zero and negative values, and the 0 of an unreadable key, become 120 seconds; 1 is kept.
    return seconds < 1 ? kDefaultIntervalSeconds : seconds;
}

// A positive answer from gameLevel wins. Without that callback, or when it gives 0 or less, the
// saved level is used. A callback that throws gives 0 without trying the saved level.
int32_t OdeeoBridge::CurrentLevel() {
    try {
        if (gameLevel)
            if (const int32_t level = gameLevel(); level > 0) return level;
    } catch (...) {
        return 0;
    }
    GameData* data = GameData::Instance();
    return data ? data->level : 0;
}

// A check that throws counts as no block, leaving the decision to the remaining conditions.
bool OdeeoBridge::RemoveAds() {
    try {
        return RuzIRE::IsAdsBlocked();
    } catch (...) {
        return false;
    }
}

bool OdeeoBridge::CanShowAudioAds() {
    // An override replaces every condition below, including the ads block. One that throws is
    // logged and counts as no.
    if (CanShowOverride) {
        try {
            return CanShowOverride();
        } catch (const std::exception& error) {
            platform::Debug::LogException(error);
            return false;
        } catch (...) {
            platform::Debug::LogException(std::current_exception());
            return false;
        }
    }
    // The level test is inclusive: with a first level of 5, level 4 is refused and level 5 passes.
    return !RemoveAds() && QcCondition() && RemoteEnableAudioAd() && CurrentLevel() >= RemoteFirstAudioAdsLevel();
}

// Names the first failing condition, in the order CanShowAudioAds tests them. With an override set
// the text is fixed and the override is not run, so it fits only after CanShowAudioAds has
// answered false.
std::string OdeeoBridge::DescribeBlockReason() {
    if (CanShowOverride) return "CanShowOverride() = false";
    // Tested on its own because a missing FirebaseManager would otherwise show up as 'hien_qc' =
    // false, that key's fallback.
    if (!RemoteConfigReady()) return "FirebaseManager chưa sẵn sàng (remote config chưa fetch)";
    if (RemoveAds()) return "user đã mua RemoveAds hoặc đang có NoAdsTime";
    if (!QcCondition()) return "remote 'hien_qc' = false (quảng cáo đang tắt)";
    if (!RemoteEnableAudioAd()) return "remote 'enable_audio_ad' = false";
    const int32_t level = CurrentLevel();
    const int32_t first = RemoteFirstAudioAdsLevel();
    if (level >= first) return "không bị chặn";
    return fmt::format("level {0} < '{1}' ({2})", level, OdeeoRcKeys::FirstAudioAds, first);
}

// Prints the values in effect, after fallbacks and corrections: a remote interval of 0 is logged
// as 120.
void OdeeoBridge::LogAudioAdsConfig(std::string_view reason) {
    platform::Debug::Log(fmt::format("[Odeeo] Đọc lại config sau khi {}: {}={}, {}={}, {}={}, {}={}", reason,
                                     OdeeoRcKeys::EnableAudioAd, RemoteEnableAudioAd() ? "True" : "False",
                                     OdeeoRcKeys::AudioAdsPlacement, static_cast<int32_t>(RemoteAudioAdsPlacement()),
                                     OdeeoRcKeys::FirstAudioAds, RemoteFirstAudioAdsLevel(),
                                     OdeeoRcKeys::AudioAdsInterval, RemoteAudioAdsInterval()));
}

namespace {

// The hook callbacks: free functions, so each has one identity to remove.
void CallStored(const std::function<void()>& callback) {
    // Calling an empty std::function throws, and the stored callbacks are empty whenever nothing
    // is subscribed.
    if (callback) callback();
}
// Adapts the differing event signatures to three signals. A change of the active scene counts as a
// level end, and ads-block, config and segment events all ask for the same state refresh.
struct Hooks {
    static void LevelStarted();
    static void LevelEnded();
    static void AdsStateChanged();
    static void SceneChanged(platform::Scene, platform::Scene) { LevelEnded(); }
    static void RemoveAds(RemoveAdsArgs) { AdsStateChanged(); }
    static void NoAdsTime(NoAdsTimeChangedArgs) { AdsStateChanged(); }
    static void RemoteFetched(bool success) {
        OdeeoBridge::LogAudioAdsConfig(fmt::format("remote config fetch xong (success={0})", success ? "True" : "False"));
        AdsStateChanged();
    }
    static void SegmentResolved(const CampaignSegmentMatch& match) {
        OdeeoBridge::LogAudioAdsConfig("campaign segment '" + match.Id + "' được chốt");
        AdsStateChanged();
    }
};

}  // namespace

// Stands at global scope so that OdeeoBridge can name it; Hooks lives in the unnamed namespace and
// is known only within this source file.
struct OdeeoBridgeHookAccess {
    static void LevelStarted() { CallStored(OdeeoBridge::onLevelStarted_); }
    static void LevelEnded() { CallStored(OdeeoBridge::onLevelEnded_); }
    static void AdsStateChanged() { CallStored(OdeeoBridge::onAdsStateChanged_); }
};

namespace {
void Hooks::LevelStarted() { OdeeoBridgeHookAccess::LevelStarted(); }
void Hooks::LevelEnded() { OdeeoBridgeHookAccess::LevelEnded(); }
void Hooks::AdsStateChanged() { OdeeoBridgeHookAccess::AdsStateChanged(); }
}  // namespace

void OdeeoBridge::SubscribeGameHooks(std::function<void()> onLevelStarted, std::function<void()> onLevelEnded,
                                     std::function<void()> onAdsStateChanged) {
    // While subscribed, a second call is ignored and its callbacks are dropped; unsubscribe first
    // to replace them.
    if (hooked_) return;
    // Stored before any hook is registered, so an event raised during registration already finds
    // its callback.
    onLevelStarted_ = std::move(onLevelStarted);
    onLevelEnded_ = std::move(onLevelEnded);
    onAdsStateChanged_ = std::move(onAdsStateChanged);
    hooked_ = true;
    CommonHook::RegisterOnStartLevel(&Hooks::LevelStarted);
    CommonHook::RegisterOnRetryLevel(&Hooks::LevelStarted);
    CommonHook::RegisterOnLose(&Hooks::LevelEnded);
    platform::SceneManager::activeSceneChanged().Add(&Hooks::SceneChanged);
    GameConst::OnRemoveAds.Add(&Hooks::RemoveAds);
    GameConst::OnNoAdsTimeChanged.Add(&Hooks::NoAdsTime);
    FirebaseManager::OnRemoteConfigFetched.Add(&Hooks::RemoteFetched);
    CampaignSegmentService::OnSegmentResolved.Add(&Hooks::SegmentResolved);
}

// Must mirror SubscribeGameHooks line by line: a hook left registered here would be added a second
// time by the next subscription.
void OdeeoBridge::UnsubscribeGameHooks() {
    if (!hooked_) return;
    hooked_ = false;
    CommonHook::UnregisterOnStartLevel(&Hooks::LevelStarted);
    CommonHook::UnregisterOnRetryLevel(&Hooks::LevelStarted);
    CommonHook::UnregisterOnLose(&Hooks::LevelEnded);
    platform::SceneManager::activeSceneChanged().Remove(&Hooks::SceneChanged);
    GameConst::OnRemoveAds.Remove(&Hooks::RemoveAds);
    GameConst::OnNoAdsTimeChanged.Remove(&Hooks::NoAdsTime);
    FirebaseManager::OnRemoteConfigFetched.Remove(&Hooks::RemoteFetched);
    CampaignSegmentService::OnSegmentResolved.Remove(&Hooks::SegmentResolved);
    onLevelStarted_ = nullptr;
    onLevelEnded_ = nullptr;
    onAdsStateChanged_ = nullptr;
}

void OdeeoBridge::MarkSkipResumeAds() {
    MediationManager::IsSkipResumeAds = true;
    platform::Debug::Log("[Odeeo] MediationManager.IsSkipResumeAds = true (user click Odeeo ad)");
}

// An empty type counts as the audio icon. An unknown type is only lowercased, with no underscores
// added: "NewAd" becomes "newad".
std::string OdeeoBridge::ToMetricoveAdFormat(std::string_view placementType) {
    if (placementType.empty() || placementType == "AudioIconAd") return "audio_icon";
    if (placementType == "RewardedAudioIconAd") return "rewarded_audio_icon";
    if (placementType == "AudioBannerAd") return "audio_banner";
    if (placementType == "RewardedAudioBannerAd") return "rewarded_audio_banner";
    if (placementType == "DisplayBannerAd") return "display_banner";
    std::string lower(placementType);
    // The unsigned char parameter matters because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string OdeeoBridge::CurrentPlacement() {
    return RemoteAudioAdsPlacement() == OdeeoAudioPlacementMode::AfterInterstitial ? "after_ads_break"
                                                                                   : "in_gameplay_interval";
}

// Without switches nothing is reported. Each switch governs its own report, so one can go out
// without the other.
void OdeeoBridge::TrackImpression(const OdeeoImpressionInfo& info, const OdeeoReportSwitches* settings) {
    if (!settings) return;
    if (settings->logImpressionToFirebase) LogAdImpressionMetricove(info);
    if (settings->logAdRevenueToAppsFlyer) LogAdRevenueAppsFlyer(info, *settings);
}

void OdeeoBridge::LogAdImpressionMetricove(const OdeeoImpressionInfo& info) {
    if (FirebaseManager::IsReady()) {
        PushToMetricove(info, CurrentPlacement());
        return;
    }
    // The flag keeps the flush registered once, however many impressions are waiting.
    if (!flushHooked_) {
        FirebaseManager::onFirebaseInitSuccess.Add(&OdeeoBridge::FlushPendingImpressions);
        flushHooked_ = true;
    }
    // The placement is the one this impression was shown under, not the one at readiness.
    if (pending_.size() >= PendingImpressionCap) {
        // A full queue refuses the new impression and keeps the older ones.
        ++dropped_;
        platform::Debug::LogWarning(
            fmt::format("[Odeeo] hàng ad_impression đầy ({}), bỏ impression của '{}'", PendingImpressionCap, info.PlacementId));
        return;
    }
    pending_.push_back({info, CurrentPlacement()});
    platform::Debug::Log("[Odeeo] Firebase chưa ready, xếp hàng ad_impression.");
}

// Takes its own hook off first, so one init event gives one flush; a later queued impression hooks
// it again.
void OdeeoBridge::FlushPendingImpressions() {
    if (flushHooked_) FirebaseManager::onFirebaseInitSuccess.Remove(&OdeeoBridge::FlushPendingImpressions);
    flushHooked_ = false;
    std::deque<PendingImpression> queued;
    // The queue is emptied into a local before sending, so an impression queued during a push goes
    // into the fresh pending_ and does not disturb the loop.
    queued.swap(pending_);
    for (const auto& entry : queued) PushToMetricove(entry.info, entry.placement);
}

// Catches std::exception for each impression, so one failed push does not keep the rest of a flush
// from being sent.
void OdeeoBridge::PushToMetricove(const OdeeoImpressionInfo& info, const std::string& placement) {
    try {
        Metricove::PushAdImpression(ToMetricoveAdFormat(info.PlacementType), AdPlatformType::Odeeo, AdSourceName,
                                    info.PlacementId, placement, true, "USD", info.PayableAmount);
        platform::Debug::Log(
            fmt::format("[Odeeo] ad_impression -> placement: {0}, value: {1}", info.PlacementId, info.PayableAmount));
    } catch (const std::exception& error) {
        platform::Debug::LogWarning(std::string("[Odeeo] PushToMetricove lỗi: ") + error.what());
    }
}

// Sent at once, whatever Firebase's state, so the placement is read now and not taken from a queue
// entry. The network type goes out as decimal text: 3 becomes "3".
void OdeeoBridge::LogAdRevenueAppsFlyer(const OdeeoImpressionInfo& info, const OdeeoReportSwitches& settings) {
    try {
        const std::vector<std::pair<std::string, std::string>> values = {
            {"ad_unit", info.PlacementId},
            {"ad_type", ToMetricoveAdFormat(info.PlacementType)},
            {"placement", CurrentPlacement()},
        };
        MediationManager::LogAdRevenue(AdSourceName, std::to_string(settings.appsFlyerNetworkType), info.PayableAmount,
                                       "USD", &values);
        platform::Debug::Log(fmt::format("[Odeeo] AppsFlyer logAdRevenue -> {0} USD", info.PayableAmount));
    } catch (const std::exception& error) {
        platform::Debug::LogWarning(std::string("[Odeeo] LogAdRevenueAppsFlyer lỗi: ") + error.what());
    }
}

// Waiting impressions are discarded, not sent. The flush hook is removed along with them, so a
// later init event does not call it.
void OdeeoBridge::ResetStatics() {
    UnsubscribeGameHooks();
    if (flushHooked_) FirebaseManager::onFirebaseInitSuccess.Remove(&OdeeoBridge::FlushPendingImpressions);
    flushHooked_ = false;
    pending_.clear();
    dropped_ = 0;
    CanShowOverride = nullptr;
}
