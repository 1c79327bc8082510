/*
 * Reports one popup opening at a time by filling the shared feature record and pushing open and
 * close events. TrackPopupOpened has to come first: the click and the close do nothing until it
 * has set open_. Each report runs inside Run, which turns a standard exception into a log line.
 */
#include "shop/deals/NightmareIapTrackingService.h"

#include <exception>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"

namespace {

FeatureData* PickYourPoison() { return Metricove::Data().GetFeatureData(FeatureType::pick_your_poison); }

}  // namespace

void NightmareIapTrackingService::Run(const char* actionName, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& error) {
        platform::Debug::LogError(platform::Format("{0} {1} failed: {2}", LogPrefix, actionName, error.what()));
    }
}

void NightmareIapTrackingService::TrackPopupOpened(bool openedAutomatically) {
    Run("feature_open", [openedAutomatically] {
        FeatureData* feature = PickYourPoison();
        if (!feature) return;
        feature->SetPlacement(FeaturePlacement::home_screen);
        feature->SetOpenType(openedAutomatically ? FeatureData::OpenTypeEnum::Auto
                                                 : FeatureData::OpenTypeEnum::Click);
        if (openedAutomatically) {
            feature->ResetInspect();
            feature->SetStartOpenPopup();
        } else {
            feature->IncreaseOpenIndex();
        }
        // Close is the default answer, not an action taken: the lock stays open for the first one.
        feature->ResetFirstActionLock();
        feature->FirstAction = FeatureAction::close;
        actionSequence_.clear();
        // Reached only when the feature record exists: without it the opening stays untracked, and
        // the later click and close are ignored too.
        open_ = true;
        Metricove::PushFeatureOpen(FeatureType::pick_your_poison);
    });
}

void NightmareIapTrackingService::TrackBuyClicked() {
    if (!open_) return;
    Run("action", [] {
        if (FeatureData* feature = PickYourPoison()) feature->SetFirstAction(FeatureAction::proceed);
    });
}

void NightmareIapTrackingService::TrackPopupClosed() {
    if (!open_) return;
    // Cleared outside Run and before it, so a close event that throws still ends the opening and a
    // second close sends nothing.
    open_ = false;
    Run("feature_close", [] {
        if (PickYourPoison()) Metricove::PushFeatureClose(FeatureType::pick_your_poison, actionSequence_);
    });
}
