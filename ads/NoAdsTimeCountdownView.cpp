#include "ads/NoAdsTimeCountdownView.h"

#include <algorithm>

#include <fmt/format.h>

#include "ads/NoAdsTime.h"
#include "ads/RuzIRE.h"
#include "framework/events/GameConst.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/ui/Text.h"

std::string NoAdsTimeCountdownView::Format(int64_t remainingSeconds) {
    const int64_t left = std::max<int64_t>(remainingSeconds, 0);
    const int64_t hours = left / 3600;
    const int64_t minutes = left % 3600 / 60;
    const int64_t seconds = left % 60;
    if (hours >= 1) return fmt::format("{}:{:02}:{:02}", hours, minutes, seconds);
    return fmt::format("{:02}:{:02}", minutes, seconds);
}

bool NoAdsTimeCountdownView::Render() {
    // Permanent no-ads makes a countdown meaningless: nothing would come back at its end.
    const bool show = NoAdsTime::IsActive() && !RuzIRE::IsNoAds();
    if (auto* object = content.Get()) object->SetActive(show);
    if (!show) return false;
    if (auto* text = countdown.Get()) text->SetText(Format(NoAdsTime::RemainingSeconds()));
    return true;
}

void NoAdsTimeCountdownView::Refresh() {
    FollowClock();
    if (refresh) StopCoroutine(refresh);
    refresh = {};
    if (Render()) refresh = StartCoroutine(RefreshVisible());
}

void NoAdsTimeCountdownView::FollowClock() {
    // Only a clock that runs already: showing a countdown must not start the trusted-time service
    // (the boot does). One started later, by a grant for one, is followed from the next refresh.
    if (!listening_ || clock || !TrustTimeProvider::Exists()) return;
    clock = TrustTimeProvider::Instance();
    if (auto* provider = clock.Get()) provider->OnTrustedTime.Add(this, &NoAdsTimeCountdownView::OnTrustedTime);
}

platform::Routine NoAdsTimeCountdownView::RefreshVisible() {
    do {
        // Real time: a paused game must not freeze a countdown of real minutes.
        co_await platform::WaitForSecondsRealtime{1.f};
    } while (Render());
    refresh = {};
}

void NoAdsTimeCountdownView::OnNoAdsTimeChanged(NoAdsTimeChangedArgs) {
    Refresh();
}

void NoAdsTimeCountdownView::OnTrustedTime() {
    Refresh();
}

void NoAdsTimeCountdownView::OnEnable() {
    if (!listening_) {
        GameConst::OnNoAdsTimeChanged.Add(this, &NoAdsTimeCountdownView::OnNoAdsTimeChanged);
        listening_ = true;
    }
    Refresh();
}

void NoAdsTimeCountdownView::OnDisable() {
    if (listening_) {
        GameConst::OnNoAdsTimeChanged.Remove(this, &NoAdsTimeCountdownView::OnNoAdsTimeChanged);
        if (auto* provider = clock.Get()) provider->OnTrustedTime.Remove(this, &NoAdsTimeCountdownView::OnTrustedTime);
        clock.Reset();
        listening_ = false;
    }
    if (refresh) StopCoroutine(refresh);
    refresh = {};
}
