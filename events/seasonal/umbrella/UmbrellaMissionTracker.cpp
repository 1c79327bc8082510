// Placeholder bodies, replaced by the tracker's owner: nothing is counted, the hooks raise
// nothing, the steps never run and the button stays hidden.
#include "events/seasonal/umbrella/UmbrellaMissionTracker.h"

#include "events/seasonal/umbrella/UmbrellaEndStepSO.h"
#include "events/seasonal/umbrella/UmbrellaHomeFlowSteps.h"
#include "events/seasonal/umbrella/UmbrellaHooks.h"
#include "events/seasonal/umbrella/UmbrellaStepSO.h"
#include "events/seasonal/umbrella/ui/UmbrellaButton.h"

void UmbrellaMissionTracker::MissionEventListener::OnEventRaise(int32_t) {}
UmbrellaMissionTracker* UmbrellaMissionTracker::Instance() { return nullptr; }
void UmbrellaMissionTracker::AutoInit() {}
void UmbrellaMissionTracker::RegisterListeners() {}
void UmbrellaMissionTracker::UnregisterListeners() {}
void UmbrellaMissionTracker::OnMissionProgress(int32_t, int32_t) {}
void UmbrellaMissionTracker::Awake() {}
void UmbrellaMissionTracker::Start() {}
void UmbrellaMissionTracker::OnDestroy() {}

void UmbrellaHook::FireEvent(int32_t) {}
void UmbrellaHook::Start() {}
void UmbrellaHook::OnDestroy() {}
void UmbrellaHookAnniversary::Hook() {}
void UmbrellaHookAnniversary::Unhook() {}
void UmbrellaHookAnniversary::OnSpendPickaxes(int32_t) {}
void UmbrellaHookCard::Hook() {}
void UmbrellaHookCard::Unhook() {}
void UmbrellaHookCoin::Hook() {}
void UmbrellaHookCoin::Unhook() {}
void UmbrellaHookCoin::OnChangeCoin(ChangeCoinArgs) {}
void UmbrellaHookHardLevel::Hook() {}
void UmbrellaHookHardLevel::Unhook() {}
void UmbrellaHookHardLevel::WinLevel(LevelModeType) {}
void UmbrellaGameplayHooks::RegisterTemplates() {}

bool UmbrellaStepSO::OnCanExecute() { return false; }
platform::Routine UmbrellaStepSO::OnExecute() { co_return; }
bool UmbrellaEndStepSO::OnCanExecute() { return false; }
platform::Routine UmbrellaEndStepSO::OnExecute() { co_return; }
void UmbrellaEndStepSO::CloseEndFlow() {}
void RegisterUmbrellaHomeFlowSteps() {}

void UmbrellaButton::Awake() {}
void UmbrellaButton::OnEnable() {}
void UmbrellaButton::OnDisable() {}
void UmbrellaButton::OnDestroy() {}
void UmbrellaButton::OnClick() {}
void UmbrellaButton::HandleUpdate() {}
void UmbrellaButton::HandleUpdate(int32_t) {}
bool UmbrellaButton::UpdateActiveState() { return false; }
void UmbrellaButton::UpdateState() {}
void UmbrellaButton::EnsureGameplayHooks() {}
platform::GameObject* UmbrellaButton::HooksInstance() { return nullptr; }
void UmbrellaButton::ResetHooksInstanceForTests() {}
