/*
 * Fills home's feature hooks with small lambdas that pass each question on to the card
 * configuration, the home flow step or the popup flow. Nothing is captured, so the configuration
 * and the step are looked up at the time of the call.
 */
#include "events/cards/CardAlbumHomeHooks.h"

#include "events/cards/CardAlbumStepSO.h"
#include "events/cards/CardConfig.h"
#include "events/cards/stamp_card/ui/StampCardPopupFlow.h"
#include "home/HomeFeatureHooks.h"

void RegisterCardAlbumHomeHooks() {
    HomeFeatureHooks::cardSeasonRunning = [] {
        const CardConfigSO* config = CardConfig::Config();
        return config && config->IsInEvent();
    };
    HomeFeatureHooks::oldCardSeasonStarted = [] {
        const CardConfigSO* config = CardConfig::Config();
        return config && config->IsStartEvent(/*oldSeason=*/true);
    };
    HomeFeatureHooks::cardDataCloudSave = [] { CardConfig::SetDataCloudSave(); };
    // The menu bar's card tab: shut while a season's end, start or unclaimed-reward popup shows,
    // and while a closed season's end is presented in its place.
    HomeFeatureHooks::cardTabGate = [](HomeFlowStepSO* flowStep) {
        auto* step = dynamic_cast<CardAlbumStepSO*>(flowStep);
        if (!step) return HomeFeatureHooks::CardTabGate::Open;
        // Asked before the season's end, so a popup flow that is still running answers Busy even
        // when the season is already over.
        if (step->IsRunningEndSeasonFlow() || step->IsRunningStartSeasonFlow() ||
            step->IsRunningClaimLegacyRewardFlow())
            return HomeFeatureHooks::CardTabGate::Busy;
        bool isOldSeason = false;
        if (step->IsEndOrOutOfSeason(isOldSeason)) return HomeFeatureHooks::CardTabGate::EndSeason;
        return HomeFeatureHooks::CardTabGate::Open;
    };
    HomeFeatureHooks::runCardEndSeasonFlow = [](HomeFlowStepSO* flowStep) -> platform::Routine {
        platform::Ref<CardAlbumStepSO> step(dynamic_cast<CardAlbumStepSO*>(flowStep));
        if (step) co_await step->ExecuteEndSeasonFlow();
    };
    // Appended, where the hooks above are assigned: a second registration would run this call
    // twice on the way home.
    HomeFeatureHooks::menuReturnedHome.push_back([] { StampCardPopupFlow::TryShowQueuedOnHomeTab(); });
}
