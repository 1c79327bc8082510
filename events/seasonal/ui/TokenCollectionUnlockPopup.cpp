// Placeholder bodies, replaced by the start and end popup's owner: the set-ups only remember the
// mode; no template, so pushing it answers none; the steps never run.
#include "events/seasonal/ui/TokenCollectionUnlockPopup.h"

#include "events/seasonal/TokenCollectionStepSO.h"
#include "events/seasonal/ui/TokenCollectionKeyIcons.h"

void TokenCollectionUnlockPopup::RegisterTemplates() {}
void TokenCollectionUnlockPopup::Init(bool isFirstStart) {
    _isFirstStart = isFirstStart;
    _mode = isFirstStart ? PopupMode::Start : PopupMode::Resume;
}
void TokenCollectionUnlockPopup::InitEnd(bool completed) {
    _isFirstStart = false;
    _mode = completed ? PopupMode::EndedComplete : PopupMode::EndedIncomplete;
}
void TokenCollectionUnlockPopup::OnClose() {}
void TokenCollectionUnlockPopup::OnContinue() {}
void TokenCollectionUnlockPopup::OnStartPlay() {}
void TokenCollectionUnlockPopup::Awake() { FrameBase::Awake(); }
void TokenCollectionUnlockPopup::OnEnable() {}
void TokenCollectionUnlockPopup::OnDisable() {}
void TokenCollectionUnlockPopup::OnBtnPlayClick() {}
void TokenCollectionUnlockPopup::Redraw() {}

bool TokenCollectionStepSO::OnCanExecute() { return false; }
platform::Routine TokenCollectionStepSO::OnExecute() { co_return; }
bool TokenCollectionEndStepSO::OnCanExecute() { return false; }
platform::Routine TokenCollectionEndStepSO::OnExecute() { co_return; }
void RegisterTokenCollectionHomeFlowSteps() {}

void TokenCollectionKeyIcon::UpdateIcon() {}
void TokenCollectionDoubleKeyTimer::OnEnable() {}
void TokenCollectionDoubleKeyTimer::OnDisable() {}
void TokenCollectionDoubleKeyTimer::Update() {}
void TokenCollectionDoubleKeyTimer::QueueRestart() {}
void TokenCollectionDoubleKeyTimer::StopTimer() {}
bool TokenCollectionDoubleKeyTimer::IsTicking() const { return false; }
void TokenCollectionDoubleKeyIcon::Awake() {}
void TokenCollectionDoubleKeyIcon::OnEnable() {}
void TokenCollectionDoubleKeyIcon::OnDisable() {}
void TokenCollectionDoubleKeyIcon::Update() {}
void TokenCollectionDoubleKeyIcon::UpdateState(State state) { _currentState = state; }
void TokenCollectionDoubleKeyIcon::QueueRefresh() {}
void TokenCollectionDoubleKeyIcon::CheckUpdate() {}
void TokenCollectionStartNewEventTimer::FixedUpdate() {}
void TokenCollectionStartNewEventTimer::SetTime(platform::TimeSpan) {}
void TokenCollectionStartNewEventTimer::NotifyStartReachedOnce() {}
