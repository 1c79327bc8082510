#pragma once
// One sign-in button of the save-progress popup, bound to one identity provider. A tap signs in
// with the provider (or links it to the account already signed in), runs the Login sync and
// announces the outcome in the success popup; when the provider is already part of the signed-in
// account the same tap signs the whole account out.
//
// While a sign-in or sign-out runs the button is busy and ignores taps; the waiting cover blocks
// the rest of the screen. A time-out of maxTimeOut seconds of game time (it stands still while the
// game is paused at time scale 0) closes only the cover; the button stays busy until the provider
// answers. Main thread only.
#include <functional>
#include <optional>

#include "ui_kit/frames/WaitingResponseManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"
#include "player_data/account/AuthService.h"

namespace platform {
class Text;
}
class KitButton;
struct CloudSyncResult;

class ProviderLoginButton : public platform::Behaviour {
  public:
    static constexpr float NoInternetTooltipSeconds = 3.f;
    static constexpr float CredentialInUseTooltipSeconds = 5.f;
    static constexpr float SyncReportTooltipSeconds = 5.f;

    // Set on the template.
    LoginProvider provider = LoginProvider::Google;
    platform::Ref<platform::Text> label;
    platform::Ref<KitButton> button;
    float maxTimeOut = 10.f;

    LoginProvider Provider() const { return provider; }
    bool IsBusy() const { return _isBusy; }

    // "SIGN_OUT_BTN" when signed in with this provider among the account's, else "SIGN_IN_BTN".
    void Refresh();
    void OnClickedBtn();
    // Ends a flow: closes the cover (its minimum time first) and then runs turnOff, or runs it at
    // once when the cover was already closed; the button is idle again afterwards.
    void CleanupWaitingState(std::function<void()> turnOff);

    // Prepared for an app pause during a provider's screen, not connected to any pause or resume:
    // the flow still ends by the provider's answer or the time-out.
    bool ShouldUseResumeRecovery() const;
    void RecoverInterruptedAuthFlow();

    // What the sign-in answers to the player once the cover has hidden, for a connect that
    // succeeded and the Login sync that followed it; exposed so the rule can be read and tested
    // without a provider.
    static std::function<void()> TurnOffAfterSync(LoginProvider provider, const CloudSyncResult& sync);

    void Awake() override;
    void OnDestroy() override;

  private:
    platform::Task<> RunFlow(bool signOut);
    static platform::Task<std::function<void()>> SignInFlow(LoginProvider provider);
    platform::Routine TimeOutRoutine();
    void StopTimeOut();

    bool _isBusy = false;
    bool _appWasPausedDuringAuth = false;
    bool _allowResumeRecovery = false;
    std::optional<WaitingResponseManager::WaitingRequest> _waitingRequest;
    platform::RoutineHandle _timeOutHandle;
    platform::Ref<KitButton> hooked_;
};
