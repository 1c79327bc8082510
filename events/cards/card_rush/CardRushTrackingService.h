#pragma once
// The card rush announcement's analytics (feature "card_rush"): its automatic open on the home
// screen and its close, reported with whether the player went on (Continue) or closed it.
// Nothing is sent while the analytics layer is absent.
#include "analytics/FeatureData.h"

class CardRushTrackingService {
  public:
    static constexpr FeatureType Feature = FeatureType::card_rush;

    // Open type Auto, placement home screen, a new open index, then a feature open.
    static void TrackPopupOpen();
    // First action proceed or close, then a feature first show and a feature close, in that order.
    static void TrackClose(bool didProceed);
    static void TrackClose() { TrackClose(false); }
    static void TrackProceedAndClose() { TrackClose(true); }
    static FeatureAction ResolveFirstAction(bool didProceed) {
        return didProceed ? FeatureAction::proceed : FeatureAction::close;
    }
};
