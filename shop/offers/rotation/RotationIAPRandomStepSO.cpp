#include "shop/offers/rotation/RotationIAPRandomStepSO.h"

#include <string>

#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"

namespace {

template <class Step>
bool StepMayRun(Step& step, const RotationRandomBoostPackHandler& handler) {
    const auto reason = handler.HomeFlowStepReason();
    return reason && step.SetResultOk(static_cast<int32_t>(*reason));
}

// Paused before the trigger so the popup's close resumes it; resumed at once when nothing showed,
// since no popup would.
template <class Step>
void RunStep(RotationRandomBoostPackHandler& handler, bool highValue) {
    HomeFlowManager* flow = HomeFlowManager::Instance();
    if (flow) flow->PauseFlow<Step>("rotation_popup");
    const bool shown = handler.RunHomeFlowStep();
    if (!shown) {
        platform::Debug::Log("[RotationRandomBoostPack] " + handler.EventId() + ": the home flow step showed nothing");
        if ((flow = HomeFlowManager::Instance())) flow->ResumeFlow<Step>("rotation_not_shown");
        return;
    }
    if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) {
        if (highValue)
            home->CheckShowButtonIAPRotationOdd();
        else
            home->CheckShowButtonIAPRotationEven();
    }
}

}  // namespace

bool RotationOddIAPRandomStepSO::OnCanExecute() {
    return StepMayRun(*this, RotationRandomBoostPackService::HighValueRotationHandler());
}

platform::Routine RotationOddIAPRandomStepSO::OnExecute() {
    RunStep<RotationOddIAPRandomStepSO>(RotationRandomBoostPackService::HighValueRotationHandler(), true);
    co_return;
}

bool RotationEvenIAPRandomStepSO::OnCanExecute() {
    return StepMayRun(*this, RotationRandomBoostPackService::LowValueRotationHandler());
}

platform::Routine RotationEvenIAPRandomStepSO::OnExecute() {
    RunStep<RotationEvenIAPRandomStepSO>(RotationRandomBoostPackService::LowValueRotationHandler(), false);
    co_return;
}
