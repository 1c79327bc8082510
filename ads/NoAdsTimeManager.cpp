/*
 * Remembers in wasActive_ whether timed no-ads was running at the last look and, once constructed,
 * switches the banner only when that changes. The expiry wait, trusted time and the change event
 * all lead to Evaluate, which compares, stores, switches the banner and arms one new wait.
 * Evaluate raises the change event for flips found by the wait or the clock, not for those the
 * event itself brought.
 */
#include "ads/NoAdsTimeManager.h"

#include <algorithm>

#include "ads/MediationManager.h"
#include "ads/NoAdsTime.h"
#include "ads/RuzIRE.h"
#include "framework/events/GameConst.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Component.h"

NoAdsTimeManager::NoAdsTimeManager(platform::Behaviour* host) : host_(host), clock_(TrustTimeProvider::Instance()) {
    // Stored before the listeners are added and the clamp runs, since the clamp's change event
    // comes straight back into Evaluate, which compares against it.
    wasActive_ = NoAdsTime::IsActive();
    if (wasActive_) ApplyBanner(true);
    if (auto* clock = clock_.Get()) clock->OnTrustedTime.Add(this, &NoAdsTimeManager::OnTrustedTime);
    GameConst::OnNoAdsTimeChanged.Add(this, &NoAdsTimeManager::OnNoAdsTimeChanged);
    // A clamp raises the change event, whose handler has already evaluated and scheduled.
    if (!NoAdsTime::ClampToTrusted()) Schedule();
}

NoAdsTimeManager::~NoAdsTimeManager() {
    Dispose();
}

void NoAdsTimeManager::ApplyBanner(bool active) {
    if (!MediationManager::IsInitialize) return;
    if (active)
        RuzIRE::HideBanner();
    else
        RuzIRE::ShowBanner();
}

void NoAdsTimeManager::Schedule() {
    if (auto* host = host_.Get(); host && expiryTimer_) host->StopCoroutine(expiryTimer_);
    expiryTimer_ = {};
    auto* host = host_.Get();
    if (disposed_ || !host || !NoAdsTime::IsActive()) return;
    expiryTimer_ = host->StartCoroutine(WaitForExpiry(NoAdsTime::RemainingSeconds()));
}

platform::Routine NoAdsTimeManager::WaitForExpiry(int64_t seconds) {
    // Real time: a paused or slowed game clock must not hold the banner back past the expiry.
    co_await platform::WaitForSecondsRealtime{static_cast<float>(std::max<int64_t>(1, seconds))};
    // Cleared before Evaluate: Schedule would otherwise stop the very routine that is running this
    // line.
    expiryTimer_ = {};
    Evaluate(true);
}

void NoAdsTimeManager::Evaluate(bool notify) {
    if (disposed_) return;
    const bool active = NoAdsTime::IsActive();
    // No flip, but the end may have moved: time extended from 600 to 900 seconds needs a new wait
    // for 900.
    if (active == wasActive_) {
        Schedule();
        return;
    }
    // Stored before the event is raised, so the nested Evaluate(false) sees no flip and leaves the
    // banner alone.
    wasActive_ = active;
    ApplyBanner(active);
    Schedule();
    if (notify) GameConst::InvokeNoAdsTimeChanged(NoAdsTimeChangedArgs{});
}

void NoAdsTimeManager::OnTrustedTime() {
    if (!NoAdsTime::ClampToTrusted()) Evaluate(true);
}

void NoAdsTimeManager::OnNoAdsTimeChanged(NoAdsTimeChangedArgs) {
    Evaluate(false);
}

void NoAdsTimeManager::Reevaluate() {
    if (disposed_) return;
    if (!NoAdsTime::ClampToTrusted()) GameConst::InvokeNoAdsTimeChanged(NoAdsTimeChangedArgs{});
}

void NoAdsTimeManager::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (auto* clock = clock_.Get()) clock->OnTrustedTime.Remove(this, &NoAdsTimeManager::OnTrustedTime);
    GameConst::OnNoAdsTimeChanged.Remove(this, &NoAdsTimeManager::OnNoAdsTimeChanged);
    if (auto* host = host_.Get(); host && expiryTimer_) host->StopCoroutine(expiryTimer_);
    expiryTimer_ = {};
    host_.Reset();
    clock_.Reset();
}
