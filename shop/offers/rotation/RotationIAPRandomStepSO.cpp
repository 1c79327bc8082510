/*
 * Runs the two home flow steps that offer a rotation's popup, one for the high-value rotation and
 * one for the low-value rotation. Both share two templates: StepMayRun logs the handler's state
 * and asks it for a reason to run, and RunStep has the handler open the popup, then pauses the
 * flow and updates the home screen. The rotation's state stays with its handler; nothing is kept
 * here between the check and the run.
 */
#include "shop/offers/rotation/RotationIAPRandomStepSO.h"

#include <string>

#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "shop/offers/rotation/RotationHomeEntries.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"

namespace {

template <class Step>
bool StepMayRun(Step& step, const RotationRandomBoostPackHandler& handler, bool highValue) {
    const char* kind = highValue ? "" : " Low value";
    platform::Debug::Log(std::string("On Check Rotation IAP") + kind + " Random Step");
    platform::Debug::Log(handler.LogCurrentStatus());
    platform::Debug::Log(std::string(highValue ? "Rotation Home Flow Check New Session "
                                               : "Rotation Low Value Home Flow Check New Session ") +
                         (handler.NewSessionOpenPopup() ? "True" : "False"));
    // This test only picks what is logged; it has no say in whether the step runs.
    if (!handler.NewSessionOpenPopup() && handler.IsEventEnable() && !handler.IsEventActive()) {
        if (highValue)
            platform::Debug::Log(platform::Format(
                "Rotation Home Flow Event chua Active , check win: {0}, check cheat time: {1}",
                handler.CheckWinFirstLevelInNewSession(), handler.IsCheatingTimeBackward()));
        else
            platform::Debug::Log("Rotation Home Flow Low Value Event chua Active");
    }
    // The handler's reason is tested for presence, not value, so a reason numbered 0 still counts.
    // Without one, SetResultOk is not called and the answer is false.
    const auto reason = handler.HomeFlowStepReason();
    return reason && step.SetResultOk(static_cast<int32_t>(*reason));
}

// The handler opens the popup itself; only when it did is the run marked and the flow paused
// until that popup resumes it. A failed attempt leaves both alone, so the next home return may
// try again.
template <class Step>
platform::Routine RunStep(RotationRandomBoostPackHandler& handler, bool highValue) {
    platform::Debug::Log(highValue ? "Execute Rotation IAP Random Step" : "Execute Rotation IAP Low Value Random Step");
    if (handler.RunHomeFlowStep()) {
        // The popup is already open here, so a missing flow manager or home screen only skips its
        // own part.
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<Step>("rotation_popup");
        if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) {
            if (highValue)
                CheckShowButtonIAPRotationOdd(*home);
            else
                CheckShowButtonIAPRotationEven(*home);
        }
    } else {
        platform::Debug::Log("[RotationRandomBoostPack] " + handler.EventId() + ": the home flow step showed nothing");
    }
    // Both outcomes end one frame later.
    co_await platform::WaitForNextFrame{};
}

}  // namespace

bool RotationOddIAPRandomStepSO::OnCanExecute() {
    return StepMayRun(*this, RotationRandomBoostPackService::HighValueRotationHandler(), true);
}

// The step type is written out because no parameter of RunStep carries it, while StepMayRun
// deduces it from the step passed in. The flag must match the handler, or the other rotation's
// home check would run.
platform::Routine RotationOddIAPRandomStepSO::OnExecute() {
    co_await RunStep<RotationOddIAPRandomStepSO>(RotationRandomBoostPackService::HighValueRotationHandler(), true);
}

bool RotationEvenIAPRandomStepSO::OnCanExecute() {
    return StepMayRun(*this, RotationRandomBoostPackService::LowValueRotationHandler(), false);
}

platform::Routine RotationEvenIAPRandomStepSO::OnExecute() {
    co_await RunStep<RotationEvenIAPRandomStepSO>(RotationRandomBoostPackService::LowValueRotationHandler(), false);
}
