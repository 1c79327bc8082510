/*
 * Enters the four Christmas step types in the home flow's registry, each under a text key spelled
 * like its class, so renaming a class does not change its key.
 */
#include "shop/offers/christmas/ChristmasHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/christmas/ChristmasIapBonusStepSO.h"
#include "shop/offers/christmas/ChristmasIapSteps.h"

void RegisterChristmasHomeFlowSteps() {
    HomeFlowSteps::Register<ChristmasIapBonusStepSO>("ChristmasIapBonusStepSO");
    HomeFlowSteps::Register<ChristmasIapEndlessStepSO>("ChristmasIapEndlessStepSO");
    HomeFlowSteps::Register<ChristmasIapWishlistStepSO>("ChristmasIapWishlistStepSO");
    HomeFlowSteps::Register<ChristmasWishlistFollowUpStepSO>("ChristmasWishlistFollowUpStepSO");
}
