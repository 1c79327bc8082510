/*
 * Registers the three no-ads home-flow steps, each under a string equal to its class name;
 * renaming a class leaves its string unchanged.
 */
#include "shop/vip/NoAdsHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/vip/NoAdsBundleStepSO.h"
#include "shop/vip/NoAdsVipPassDailyStepSO.h"
#include "shop/vip/NoAdsVipPassExpiredStepSO.h"

void RegisterNoAdsHomeFlowSteps() {
    HomeFlowSteps::Register<NoAdsBundleStepSO>("NoAdsBundleStepSO");
    HomeFlowSteps::Register<NoAdsVipPassDailyStepSO>("NoAdsVipPassDailyStepSO");
    HomeFlowSteps::Register<NoAdsVipPassExpiredStepSO>("NoAdsVipPassExpiredStepSO");
}
