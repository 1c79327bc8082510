/*
 * Enters five seasonal step types in HomeFlowSteps, each under a string spelled exactly like its
 * class; the string is a plain literal, so renaming a class does not change the key it is
 * registered under.
 */
#include "shop/offers/seasonal/SeasonalOffersHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/seasonal/SpringDayIapFollowUpStepSO.h"
#include "shop/offers/seasonal/SpringDayIapStepSO.h"
#include "shop/offers/seasonal/SummerOffer1StepSO.h"
#include "shop/offers/seasonal/SummerOffer2StepSO.h"
#include "shop/offers/seasonal/ValentineIapStepSO.h"

void RegisterSeasonalOffersHomeFlowSteps() {
    HomeFlowSteps::Register<SpringDayIapFollowUpStepSO>("SpringDayIapFollowUpStepSO");
    HomeFlowSteps::Register<ValentineIapStepSO>("ValentineIapStepSO");
    HomeFlowSteps::Register<SpringDayIapStepSO>("SpringDayIapStepSO");
    HomeFlowSteps::Register<SummerOffer1StepSO>("SummerOffer1StepSO");
    HomeFlowSteps::Register<SummerOffer2StepSO>("SummerOffer2StepSO");
}
