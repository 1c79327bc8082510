/*
 * Drives one MREC ad unit through the mediation service, from creation to retry after a failed
 * load. InitializeMRecAds has to succeed first: until it sets _isInit, showing, moving and
 * reloading return without effect. Service events then steer the rest: a failure schedules
 * LoadMrec after a growing delay, and a load resets the failure count. Each handler drops events
 * whose id is not _mrecAdUnitId.
 */
#include "ads/Mrec.h"

#include <algorithm>
#include <cmath>

#include "ads/MediationManager.h"
#include "ads/audio/OdeeoAds.h"
#include "framework/util/CoroutineUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/services/Services.h"

// Works in dp within the safe area. With 1080 x 1920 px at 320 dpi, d is 2, the area is 540 x 960
// dp and x is (540 - 300) / 2 = 120.
std::optional<Mrec::PointDp> Mrec::PositionFor(CustomMRECPosition position, float safeWidthPx, float safeHeightPx,
                                               float dpi) {
    if (position == CustomMRECPosition::Center) return std::nullopt;
    // Density-independent points: a screen without a reported density counts as 160 dpi.
    const float d = dpi > 0 ? dpi / 160.0f : 1.0f;
    const float w = safeWidthPx / d;
    const float h = safeHeightPx / d;
    PointDp point;
    point.x = (w - WidthDp) * 0.5f;
    switch (position) {
        case CustomMRECPosition::CenterUp:
            // The 125 is already in dp, unlike the pixel offsets below, which are divided by d.
            // For h = 960: 355 - 125 = 230.
            point.y = (h - HeightDp) * 0.5f - 125.0f;
            break;
        case CustomMRECPosition::CenterDown:
            // The mean of two top edges: 10 px below mid-height, and the one that leaves 180 px
            // under the ad. For h = 960 and d = 2: (485 + 620) / 2 = 552.5.
            point.y = (0.5f * h + 10.0f / d + h - 180.0f / d - HeightDp) * 0.5f;
            break;
        case CustomMRECPosition::BottomDown:
            point.y = h - HeightDp - 188.0f / d;
            break;
        case CustomMRECPosition::Center:
            break;
    }
    return point;
}

float Mrec::RetryDelaySeconds(int32_t attempt) {
    // The clamp bounds the wait at both ends: attempt 1 gives 2 s, 3 gives 8 s, 5 and above 32 s,
    // and zero or less 1 s.
    return std::pow(2.0f, static_cast<float>(std::clamp(attempt, 0, 5)));
}

void Mrec::InitializeMRecAds(platform::AdViewPosition /*position*/) {
    if (_isInit) return;
    // A manager on the same object wins over the global instance; with neither, the id stays empty
    // and a later call may try again.
    MediationManager* manager = gameObject().GetComponent<MediationManager>();
    if (!manager && MediationManager::Exists()) manager = MediationManager::Instance();
    _mrecAdUnitId = manager ? manager->MREC_ID() : std::string();
    if (_mrecAdUnitId.empty()) {
        platform::Debug::LogWarning("MrecAd key empty, Aborting");
        return;
    }
    platform::Services::Mediation().CreateMRec(_mrecAdUnitId, platform::AdViewPosition::Centered);
    Subscribe();
    // Must be set before ShowMrec(false), which would otherwise return early and leave the new
    // view unhidden.
    _isInit = true;
    platform::Debug::Log("Initialize MRecAds");
    ShowMrec(false);
}

void Mrec::ShowMrec(bool isEnable) {
    if (!_isInit) return;
    // Records what was last requested, not whether an ad has loaded.
    isShowing = isEnable;
    if (isEnable) {
        platform::Services::Mediation().ShowMRec(_mrecAdUnitId);
    } else {
        platform::Services::Mediation().HideMRec(_mrecAdUnitId);
    }
}

void Mrec::UpdateMrecPosition(bool isDefault) {
    UpdateMrecPosition(isDefault ? CustomMRECPosition::Center : CustomMRECPosition::CenterUp);
}

void Mrec::UpdateMrecPosition(CustomMRECPosition position) {
    if (!_isInit) return;
    const platform::Rect safe = platform::Screen::safeArea();
    const auto point = PositionFor(position, safe.width, safe.height, platform::Screen::dpi());
    if (!point) {
        platform::Services::Mediation().UpdateMRecPosition(_mrecAdUnitId, platform::AdViewPosition::Centered);
    } else {
        platform::Services::Mediation().UpdateMRecPosition(_mrecAdUnitId, point->x, point->y);
    }
}

// The new view starts centred and hidden, and isShowing turns false, so a caller wanting it
// visible or moved has to ask again. _retryAttempt is left alone, so repeated failures keep
// lengthening the wait.
void Mrec::LoadMrec() {
    if (!_isInit) return;
    auto& service = platform::Services::Mediation();
    // A fresh view: the failed one is dropped, not left behind.
    service.DestroyMRec(_mrecAdUnitId);
    service.CreateMRec(_mrecAdUnitId, platform::AdViewPosition::Centered);
    ShowMrec(false);
}

void Mrec::OnDestroy() {
    Unsubscribe();
}

void Mrec::Subscribe() {
    if (subscribedTo_) return;
    subscribedTo_ = &platform::Services::Mediation();
    auto& events = subscribedTo_->MRecEvents();
    events.onAdLoaded.Add(this, &Mrec::OnLoaded);
    events.onAdLoadFailed.Add(this, &Mrec::OnLoadFailed);
    events.onAdClicked.Add(this, &Mrec::OnClicked);
    events.onAdExpanded.Add(this, &Mrec::OnExpanded);
    events.onAdCollapsed.Add(this, &Mrec::OnCollapsed);
    // Revenue paid: reported by revenue reporting, not here.
}

void Mrec::Unsubscribe() {
    if (!subscribedTo_) return;
    // The stored pointer is only compared, and used only if it is still the current service; after
    // a replacement it is just forgotten.
    if (subscribedTo_ == &platform::Services::Mediation()) {
        auto& events = subscribedTo_->MRecEvents();
        events.onAdLoaded.Remove(this, &Mrec::OnLoaded);
        events.onAdLoadFailed.Remove(this, &Mrec::OnLoadFailed);
        events.onAdClicked.Remove(this, &Mrec::OnClicked);
        events.onAdExpanded.Remove(this, &Mrec::OnExpanded);
        events.onAdCollapsed.Remove(this, &Mrec::OnCollapsed);
    }
    subscribedTo_ = nullptr;
}

void Mrec::OnLoaded(const std::string& adUnitId, const platform::MediationAdInfo& /*info*/) {
    if (adUnitId != _mrecAdUnitId) return;
    _retryAttempt = 0;
}

void Mrec::OnLoadFailed(const std::string& adUnitId, const platform::MediationErrorInfo& /*error*/) {
    if (adUnitId != _mrecAdUnitId) return;
    // Counted before the delay is computed, so the first failure waits 2 s, not 1 s.
    ++_retryAttempt;
    CoroutineUtils::WaitInvoke(this, RetryDelaySeconds(_retryAttempt), [this] { LoadMrec(); });
}

void Mrec::OnClicked(const std::string& adUnitId, const platform::MediationAdInfo& /*info*/) {
    if (adUnitId != _mrecAdUnitId) return;
    MediationManager::IsSkipResumeAds = true;
}

void Mrec::OnExpanded(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    if (adUnitId != _mrecAdUnitId) return;
    OdeeoAds::NotifyAdClickedOrExpanded("MREC expand " + info.networkName);
}

void Mrec::OnCollapsed(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    if (adUnitId != _mrecAdUnitId) return;
    OdeeoAds::NotifyAdCollapsed("MREC collapse " + info.networkName);
}
