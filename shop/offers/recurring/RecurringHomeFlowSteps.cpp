/*
 * Ties three step types to the text keys they are registered under; the keys are plain literals,
 * so renaming a class does not change them.
 */
#include "shop/offers/recurring/RecurringHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/recurring/Recurring1Plus1StepSO.h"
#include "shop/offers/recurring/RecurringOneOrAllStepSO.h"

void RegisterRecurringHomeFlowSteps() {
    HomeFlowSteps::Register<Recurring1Plus1FollowUpStepSO>("Recurring1Plus1FollowUpStepSO");
    HomeFlowSteps::Register<Recurring1Plus1StepSO>("Recurring1Plus1StepSO");
    HomeFlowSteps::Register<RecurringOneOrAllStepSO>("RecurringOneOrAllStepSO");
}
