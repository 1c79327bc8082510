#include "events/seasonal/winter_trinkets/ChristmasWinterTrinketsEndStepSO.h"
#include "events/seasonal/winter_trinkets/ChristmasWinterTrinketsStartStepSO.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsHomeFlowSteps.h"

// Placeholders: the steps come with their owner.
namespace {
platform::Routine Done() { co_return; }
}  // namespace
bool ChristmasWinterTrinketsStartStepSO::OnCanExecute() { return false; }
platform::Routine ChristmasWinterTrinketsStartStepSO::OnExecute() { return Done(); }
bool ChristmasWinterTrinketsEndStepSO::OnCanExecute() { return false; }
platform::Routine ChristmasWinterTrinketsEndStepSO::OnExecute() { return Done(); }
void RegisterWinterTrinketsHomeFlowSteps() {}
