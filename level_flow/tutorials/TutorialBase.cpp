#include "level_flow/tutorials/TutorialBase.h"

#include "gameplay/tutorials/TutorialState.h"
#include "level_flow/tutorials/TutorialUIManager.h"
#include "platform/engine/Debug.h"
#include "platform/input/Input.h"

namespace {

// Ends a run that stopped before its Finish (its object deactivated, or stopped by handle): the
// gate, the blocker, the pointers and the overlay it may have left go, and CurrentTutorial clears,
// so the booster watches are not held back by a tutorial that no longer runs. Nothing is raised:
// the tutorial did not complete, so no sequence chains on it.
void EndStoppedRun(TutorialBase& tutorial) {
    if (TutorialBase::CurrentTutorial() != &tutorial) return;
    TutorialBase::SetCurrentTutorial(nullptr);
    TutorialState::Reset();
    if (TutorialUIManager* ui = TutorialUIManager::Instance()) {
        ui->BlockInput(false);
        ui->ClearPointer();
        ui->HideTextBox();
        ui->Finish();
    }
}

}  // namespace

platform::Event<TutorialBase&>& TutorialBase::OnAnyStarted() {
    static platform::Event<TutorialBase&> event;
    return event;
}

void TutorialBase::Awake() {
    // The overlay starts hidden, but a tutorial made while another runs leaves that one's overlay be.
    if (CurrentTutorial()) return;
    if (TutorialUIManager* ui = TutorialUIManager::Instance()) ui->Finish();
}

void TutorialBase::StartTutorial() {
    const uint64_t run = ++runId_;
    current_ = this;
    running_ = true;
    if (TutorialUIManager* ui = TutorialUIManager::Instance()) ui->ShowCanvas();
    OnAnyStarted().Invoke(*this);
    // A restart replaces the run under way; its guard sees the newer run and leaves it alone.
    if (routine_.IsRunning()) StopCoroutine(routine_);
    routine_ = StartCoroutine(Run());
    // Not started (the object is inactive) while the run is still open: nothing will ever finish
    // it, so it must not stay the CurrentTutorial.
    if (running_ && runId_ == run && !routine_.IsRunning()) {
        platform::Debug::LogWarning("[Tutorial] " + gameObject().name() + " could not start its routine");
        running_ = false;
        EndStoppedRun(*this);
    }
}

platform::Routine TutorialBase::Run() {
    struct StopGuard {
        platform::Ref<TutorialBase> self;
        uint64_t run;
        ~StopGuard() {
            TutorialBase* tutorial = self.Get();
            if (!tutorial || !tutorial->running_ || tutorial->runId_ != run) return;
            tutorial->running_ = false;
            EndStoppedRun(*tutorial);
        }
    };
    StopGuard guard{this, runId_};
    co_await RunTutorial();
}

void TutorialBase::Finish() {
    if (!running_ && finishedRun_ == runId_) return;
    running_ = false;
    finishedRun_ = runId_;
    if (current_.Get() == this) current_.Reset();
    if (TutorialUIManager* ui = TutorialUIManager::Instance()) ui->Finish();
    OnTutorialComplete.Invoke();
}

bool TutorialBase::ShouldStartNow(int32_t /*level*/, bool situation) {
    return situation && CurrentTutorial() == nullptr;
}

bool TutorialBase::IsPressed() {
    return platform::Input::GetMouseButtonDown(0) || platform::Input::touchCount() > 0;
}

bool TutorialBase::IsHeld() {
    return platform::Input::touchCount() > 0 || platform::Input::GetMouseButton(0);
}

platform::Routine TutorialBase::WaitForAnyTap() {
    PressWait waiting;
    while (!IsPressed()) co_await platform::WaitForNextFrame{};
}

platform::Routine TutorialBase::WaitForFreshTap() {
    PressWait waiting;
    while (IsHeld()) co_await platform::WaitForNextFrame{};
    co_await WaitForAnyTap();
}

platform::Routine TutorialBase::WaitForFreshTapAndRelease() {
    PressWait waiting;
    co_await WaitForFreshTap();
    while (IsHeld()) co_await platform::WaitForNextFrame{};
}
