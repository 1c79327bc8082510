/*
 * Registers the offer's two home flow steps, each under the string that matches its own class
 * name.
 */
#include "shop/offers/womens_day/WomenDayHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/womens_day/WomenDayFollowUpStepSO.h"
#include "shop/offers/womens_day/WomenDayStepSO.h"

void RegisterWomenDayHomeFlowSteps() {
    HomeFlowSteps::Register<WomenDayFollowUpStepSO>("WomenDayFollowUpStepSO");
    HomeFlowSteps::Register<WomenDayStepSO>("WomenDayStepSO");
}
