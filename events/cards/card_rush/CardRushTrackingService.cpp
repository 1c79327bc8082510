/*
 * Writes the announcement's open and close details to the feature's analytics record, then pushes
 * the events by feature id. Both methods do nothing if the analytics layer or the record is
 * absent.
 */
#include "events/cards/card_rush/CardRushTrackingService.h"

#include "analytics/Metricove.h"

void CardRushTrackingService::TrackPopupOpen() {
    if (!Metricove::Exists()) return;
    FeatureData* feature = Metricove::Data().GetFeatureData(Feature);
    if (!feature) return;
    feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    feature->SetPlacement(FeaturePlacement::home_screen);
    feature->IncreaseOpenIndex();
    Metricove::PushFeatureOpen(Feature);
}

void CardRushTrackingService::TrackClose(bool didProceed) {
    if (!Metricove::Exists()) return;
    FeatureData* feature = Metricove::Data().GetFeatureData(Feature);
    if (!feature) return;
    // Set before either push, since the pushes receive only the feature id and not the action.
    feature->SetFirstAction(ResolveFirstAction(didProceed));
    Metricove::PushFeatureFirstShow(Feature);
    Metricove::PushFeatureClose(Feature);
}
