/*
 * Forwards audio-ad requests and game notices to the manager, choosing for each call whether a
 * missing manager is created or left missing. Calls by kind first turn the kind into a placement
 * id through the settings, then take the same manager calls as those by id. Notices of covering
 * ads must pass two switches before they reach the manager. Holds wrap such notices in a counter,
 * which also delays the ad-break ticket until the last hold ends. Privacy flags and user ids
 * bypass the manager and go to the audio-ad service or the user-id bridge.
 */
#include "ads/audio/OdeeoAds.h"

#include "ads/audio/OdeeoBridge.h"
#include "ads/audio/OdeeoManager.h"
#include "ads/audio/OdeeoSettings.h"
#include "ads/audio/OdeeoUserIdBridge.h"
#include "platform/services/Services.h"
#include "platform/engine/Debug.h"

namespace {
void Log(const std::string& message) { platform::Debug::Log("[Odeeo] " + message); }
// An empty name becomes "?" for the open and the close notice alike, so the two still carry the
// same source.
std::string SourceOrUnknown(std::string_view source) { return source.empty() ? "?" : std::string(source); }
}  // namespace

OdeeoManager* OdeeoAds::Manager() { return OdeeoManager::Instance(); }
// Exists() is asked first because Instance() would create the missing manager.
OdeeoManager* OdeeoAds::ExistingManager() { return OdeeoManager::Exists() ? OdeeoManager::Instance() : nullptr; }

bool OdeeoAds::IsInitialized() {
    OdeeoManager* manager = ExistingManager();
    return manager && manager->Initialized();
}
bool OdeeoAds::IsAnyAudioAdPlaying() {
    OdeeoManager* manager = ExistingManager();
    return manager && manager->AnyAudioAdPlaying();
}
bool OdeeoAds::CanShowAudioAds() { return OdeeoBridge::CanShowAudioAds(); }
std::string OdeeoAds::BlockReason() { return OdeeoBridge::DescribeBlockReason(); }

void OdeeoAds::Initialize() {
    if (OdeeoManager* manager = Manager()) manager->BeginInitialize();
}

std::string OdeeoAds::Diagnose() {
    OdeeoManager* manager = Manager();
    return manager ? manager->Diagnose() : "OdeeoManager chưa tồn tại";
}

void OdeeoAds::NotifyLevelStarted() {
    if (OdeeoManager* manager = Manager()) manager->NotifyLevelStarted();
}
// Leaves a missing manager missing, whereas NotifyLevelStarted creates one.
void OdeeoAds::NotifyLevelEnded() {
    if (OdeeoManager* manager = ExistingManager()) manager->NotifyLevelEnded();
}
void OdeeoAds::NotifyLevelExitRequested() {
    // Counted before the manager is fetched, so the count rises even when there is none to tell.
    ++exitRequested_;
    if (OdeeoManager* manager = Manager()) manager->NotifyLevelExitRequested();
}
void OdeeoAds::NotifyLevelExitCancelled() {
    ++exitCancelled_;
    if (OdeeoManager* manager = ExistingManager()) manager->NotifyLevelExitCancelled();
}
void OdeeoAds::NotifyLevelResultShown() {
    if (OdeeoManager* manager = Manager()) manager->NotifyLevelResultShown();
}

// Reads the settings only. The static AutoSuspendOnOtherFullscreenAd comes in later, through
// CoversObeyed(), when the expansion is reported as a covering ad.
bool OdeeoAds::SuspendOnBannerExpand() {
    const OdeeoSettings& settings = OdeeoSettings::Instance();
    return settings.autoSuspendOnOtherFullscreenAd && settings.suspendOnBannerExpand;
}
bool OdeeoAds::KillOnBannerExpand() { return !OdeeoSettings::Instance().suspendInsteadOfKillOnBannerExpand; }

namespace {
// Evaluated anew for every notice, so a changed switch applies from the next open or close onward.
bool CoversObeyed() {
    return OdeeoAds::AutoSuspendOnOtherFullscreenAd && OdeeoSettings::Instance().autoSuspendOnOtherFullscreenAd;
}
const OdeeoPlacement* PlacementOf(OdeeoAdKind kind) { return OdeeoSettings::Instance().Find(kind); }
}  // namespace

// The manager is fetched before the placement lookup, so it may be created even for a kind that
// has no placement; the call then does nothing more.
void OdeeoAds::SetIconPosition(OdeeoIconSpot anchor, int32_t offsetX, int32_t offsetY, OdeeoAdKind kind) {
    OdeeoManager* manager = Manager();
    if (const OdeeoPlacement* placement = PlacementOf(kind); manager && placement)
        manager->SetIconPosition(placement->placementId, static_cast<int32_t>(anchor), offsetX, offsetY);
}
void OdeeoAds::SetBannerPosition(OdeeoBannerSpot anchor, OdeeoAdKind kind) {
    OdeeoManager* manager = Manager();
    // The manager takes a flag instead of the spot: true for TopCenter, false for anything else.
    if (const OdeeoPlacement* placement = PlacementOf(kind); manager && placement)
        manager->SetBannerPosition(placement->placementId, anchor == OdeeoBannerSpot::TopCenter);
}
void OdeeoAds::TrackRewardedOffer(OdeeoAdKind kind) {
    OdeeoManager* manager = Manager();
    if (const OdeeoPlacement* placement = PlacementOf(kind); manager && placement)
        manager->TrackRewardedOffer(placement->placementId);
}
void OdeeoAds::LoadDisplayBanner() {
    OdeeoManager* manager = Manager();
    if (const OdeeoPlacement* placement = PlacementOf(OdeeoAdKind::DisplayBanner); manager && placement)
        manager->LoadAd(placement->placementId);
}
void OdeeoAds::HideAllAudioAds() {
    if (OdeeoManager* manager = Manager()) manager->HideAllAudioAds();
}
void OdeeoAds::SuspendAll() {
    if (OdeeoManager* manager = Manager()) manager->SuspendAll();
}
void OdeeoAds::ResumeAll() {
    if (OdeeoManager* manager = Manager()) manager->ResumeAll();
}
void OdeeoAds::KillAll() {
    if (OdeeoManager* manager = Manager()) manager->KillAll();
}

void OdeeoAds::SetAppsFlyerId(const std::string& appsFlyerId) {
    OdeeoUserIdBridge::SetExtendedUserId(OdeeoUserIdBridge::PartnerAppsFlyer, appsFlyerId);
    OdeeoUserIdBridge::MarkSent();
}
// Passes the id on without the MarkSent() that SetAppsFlyerId adds.
void OdeeoAds::SetAdjustId(const std::string& adjustId) {
    OdeeoUserIdBridge::SetExtendedUserId(OdeeoUserIdBridge::PartnerAdjust, adjustId);
}
void OdeeoAds::SetExtendedUserId(const std::string& partner, const std::string& uuid) {
    OdeeoUserIdBridge::SetExtendedUserId(partner, uuid);
}
// Privacy flags go straight to the service, so they can be set without asking for a manager.
void OdeeoAds::SetIsChildDirected(bool isChild) { platform::Services::AudioAds().SetIsChildDirected(isChild); }
void OdeeoAds::SetDoNotSell(bool doNotSell) { platform::Services::AudioAds().SetDoNotSell(doNotSell); }
void OdeeoAds::SetPublisherUserId(const std::string& userId) {
    if (!userId.empty()) platform::Services::AudioAds().SetPublisherUserId(userId);
}
void OdeeoAds::SetDoNotSellPrivacyString(const std::string& privacyString) {
    if (!privacyString.empty()) platform::Services::AudioAds().SetDoNotSellPrivacyString(privacyString);
}

// Logs before the switches are checked, so an ignored notice still shows in the log. The close
// hands its own source to the pop, so a caller should give both notices the same adName.
void OdeeoAds::NotifyFullscreenAdOpened(const std::string& adName, bool killAudio) {
    const std::string source = SourceOrUnknown(adName);
    Log(">>> " + source + ": fullscreen ad ĐANG HIỆN -> yêu cầu suspend audio.");
    if (!CoversObeyed()) {
        Log("    bỏ qua: autoSuspendOnOtherFullscreenAd = false.");
        return;
    }
    OdeeoManager* manager = Manager();
    if (!manager) {
        platform::Debug::LogWarning("[Odeeo]     bỏ qua: OdeeoManager chưa tồn tại.");
        return;
    }
    manager->PushOtherFullscreenAd(source, killAudio);
}

void OdeeoAds::NotifyFullscreenAdClosed(const std::string& adName) {
    const std::string source = SourceOrUnknown(adName);
    Log("<<< " + source + ": fullscreen ad ĐÃ ĐÓNG -> yêu cầu resume audio.");
    if (!CoversObeyed()) {
        Log("    bỏ qua: autoSuspendOnOtherFullscreenAd = false.");
        return;
    }
    OdeeoManager* manager = Manager();
    if (!manager) {
        platform::Debug::LogWarning("[Odeeo]     bỏ qua: OdeeoManager chưa tồn tại.");
        return;
    }
    manager->PopOtherFullscreenAd(source);
}

// Example: BeginHold makes the depth 1, and a break closing now only sets the pending flag.
// EndHold brings the depth to 0 and calls this again, which then reaches the manager. The flag is
// a bool, so several breaks closing during one hold give a single ticket.
void OdeeoAds::NotifyAdBreakClosed() {
    if (holdDepth_ > 0) {
        adBreakClosedPending_ = true;
        Log("<<< ads_break vừa đóng nhưng đang hold (FSN) -> hoãn vé show tới khi FSN đóng.");
        return;
    }
    Log("<<< ads_break vừa đóng -> mở vé show cho mode 1.");
    OdeeoManager* manager = Manager();
    if (!manager) {
        platform::Debug::LogWarning("[Odeeo]     bỏ qua: OdeeoManager chưa tồn tại.");
        return;
    }
    manager->NotifyAdBreakClosed();
}

// The depth rises even when the covering notice itself is ignored by the switches, so the ticket
// is held back in either case. The false asks for a suspend, not a kill.
void OdeeoAds::BeginHold(const std::string& source) {
    ++holdDepth_;
    NotifyFullscreenAdOpened(source, false);
}

void OdeeoAds::EndHold(const std::string& source) {
    // An unmatched end must not push the counter below 0: from -1 the next BeginHold would only
    // reach 0, and its hold would not delay the ticket.
    if (holdDepth_ <= 0) {
        platform::Debug::LogWarning("[Odeeo] EndHold(" + SourceOrUnknown(source) + ") khi không có hold nào -> bỏ qua.");
        return;
    }
    --holdDepth_;
    // The cover is taken off before the ticket is given, so the manager does not receive the
    // ticket while this hold's cover is still pushed.
    NotifyFullscreenAdClosed(source);
    if (holdDepth_ < 1 && adBreakClosedPending_) {
        // Cleared before the call, so that a ticket held back again during it is not wiped
        // afterwards.
        adBreakClosedPending_ = false;
        NotifyAdBreakClosed();
    }
}

// Neither the cover switches nor the hold counter matter here: a click or expansion is forwarded
// as a pause (true), and NotifyAdCollapsed forwards its end (false).
void OdeeoAds::NotifyAdClickedOrExpanded(std::string_view reason) {
    if (OdeeoManager* manager = ExistingManager()) manager->ForwardSdkPause(true, SourceOrUnknown(reason));
}
void OdeeoAds::NotifyAdCollapsed(std::string_view reason) {
    if (OdeeoManager* manager = ExistingManager()) manager->ForwardSdkPause(false, SourceOrUnknown(reason));
}
void OdeeoAds::RefreshAdsVisibility() {
    if (OdeeoManager* manager = ExistingManager()) manager->RefreshAdsVisibility();
}

bool OdeeoAds::IsReady(OdeeoAdKind kind) {
    OdeeoManager* manager = Manager();
    const OdeeoPlacement* placement = OdeeoSettings::Instance().Find(kind);
    return manager && placement && manager->IsAvailable(placement->placementId);
}

// On both early exits onFailed runs before the return, so a caller may see its callback before it
// has the result. The manager is checked first: without one the call fails with no warning about
// the placement. Past these checks both callbacks are moved into the manager's Show.
bool OdeeoAds::Show(OdeeoAdKind kind, std::function<void(float)> onReward, std::function<void()> onFailed) {
    OdeeoManager* manager = Manager();
    if (!manager) {
        if (onFailed) onFailed();
        return false;
    }
    const OdeeoPlacement* placement = OdeeoSettings::Instance().Find(kind);
    if (!placement) {
        platform::Debug::LogWarning(std::string("[Odeeo] Chưa cấu hình placement cho ") + OdeeoAdKindName(kind) +
                                    " (Corvanta > Odeeo > Setup).");
        if (onFailed) onFailed();
        return false;
    }
    return manager->Show(placement->placementId, std::move(onReward), std::move(onFailed));
}

// Hiding is a removal by placement id, the same manager call that RemoveAd makes.
void OdeeoAds::Hide(OdeeoAdKind kind) {
    OdeeoManager* manager = Manager();
    if (const OdeeoPlacement* placement = OdeeoSettings::Instance().Find(kind); manager && placement)
        manager->Remove(placement->placementId);
}

bool OdeeoAds::IsAdAvailable(const std::string& placementId) {
    OdeeoManager* manager = Manager();
    return manager && manager->IsAvailable(placementId);
}

bool OdeeoAds::ShowAd(const std::string& placementId, std::function<void(float)> onReward,
                      std::function<void()> onFailed) {
    OdeeoManager* manager = Manager();
    if (!manager) {
        if (onFailed) onFailed();
        return false;
    }
    return manager->Show(placementId, std::move(onReward), std::move(onFailed));
}

void OdeeoAds::RemoveAd(const std::string& placementId) {
    if (OdeeoManager* manager = Manager()) manager->Remove(placementId);
}

// Restores the facade's own statics only. The manager is not told, so covers already pushed are
// not popped here.
void OdeeoAds::ResetStatics() {
    ResetCounts();
    holdDepth_ = 0;
    adBreakClosedPending_ = false;
    AutoSuspendOnOtherFullscreenAd = true;
}
