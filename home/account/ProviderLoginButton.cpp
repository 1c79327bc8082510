/*
 * Carries one tap on a provider's button through to its outcome, as a sign-in with a cloud sync or
 * as a sign-out of the account. OnClickedBtn picks the direction, arms the time-out, raises the
 * waiting cover and starts RunFlow. RunFlow does not show its outcome itself: it brings back a
 * turn-off action, which CleanupWaitingState hands to the cover to run after hiding. The cover's
 * ticket, _waitingRequest, is shared by the flow, the time-out and OnDestroy; whoever ends the
 * cover empties it, so the others can tell that it is already closed.
 */
#include "home/account/ProviderLoginButton.h"

#include <exception>
#include <string>
#include <utility>

#include "framework/bases/SceneChanger.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/net/Network.h"
#include "platform/ui/Text.h"
#include "home/account/SaveProgressSucceededPopup.h"
#include "player_data/cloud/AppServices.h"
#include "player_data/cloud/CloudSyncService.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

// Both tests are needed: an account signed in through another provider only must still offer this
// button as a sign-in.
bool HasThisProviderSignedIn(LoginProvider provider) {
    AuthService& auth = AuthService::Instance();
    return auth.IsSignedIn() && auth.HasProvider(provider);
}

// Works without the button, since it may run from a popup's continue action after the button's
// scene has gone.
void ReloadSceneForLevel() {
    if (SceneChanger* entry = SceneChanger::Instance()) {
        entry->ChangeSceneBasedOnLevel(true);
    } else {
        platform::Debug::LogError("[AuthBtn] No entry scene to reload the restored progress");
    }
}

// Takes the cached success popup without showing it and gives it this text; the turn-off action
// opens it once the cover has hidden.
std::function<void()> PrepareSucceeded(LoginProvider provider, bool forSignin, std::function<void()> onContinue) {
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return nullptr;
    // Asked before GetFrame, which can bring up the instance itself. A popup already on screen
    // must not be switched off below.
    const bool wasShowing = frames->CheckShowingFrame<SaveProgressSucceededPopup>() != nullptr;
    SaveProgressSucceededPopup* popup = frames->GetFrame<SaveProgressSucceededPopup>();
    if (!popup) return nullptr;
    // A first instance comes out of its template active: keep it out of sight under the cover.
    if (!wasShowing) popup->gameObject().SetActive(false);
    // The instance is reused, so text and action are both set on each preparation. The null action
    // of a sign-out thereby removes a reload left from an earlier sign-in.
    popup->SetText(provider, forSignin);
    popup->SetContinueAction(std::move(onContinue));
    // Captures nothing and looks the manager up again, because it runs later, when the manager
    // found above may be gone.
    return [] {
        if (FrameManager* manager = FrameManager::Instance()) manager->Push<SaveProgressSucceededPopup>();
    };
}

}  // namespace

void ProviderLoginButton::Awake() {
    if (button) {
        button->OnClicked.Add(this, &ProviderLoginButton::OnClickedBtn);
        // Remembers which button holds the handler, so OnDestroy removes it from that one even if
        // the public field has been changed since.
        hooked_ = button;
    }
}

void ProviderLoginButton::OnDestroy() {
    if (hooked_) hooked_->OnClicked.Remove(this, &ProviderLoginButton::OnClickedBtn);
    hooked_.Reset();
    // A flow still waiting for its provider must not leave the cover up over the whole screen.
    if (_waitingRequest) {
        // Ends the cover without a turn-off action; a flow that finishes later runs its own from
        // RunFlow.
        if (WaitingResponseManager* waiting = WaitingResponseManager::I()) waiting->End(*_waitingRequest);
        _waitingRequest.reset();
    }
}

void ProviderLoginButton::Refresh() {
    const char* term = HasThisProviderSignedIn(provider) ? "SIGN_OUT_BTN" : "SIGN_IN_BTN";
    if (label) label->SetText(TMPLocalizeUtils::GetLocalizedString(term, ProviderText::GetDisplayName(provider)));
}

void ProviderLoginButton::OnClickedBtn() {
    if (_isBusy) return;
    // Read once and passed on, because the signed-in state changes while the flow runs.
    const bool signOut = HasThisProviderSignedIn(provider);
    // Only a sign-in is turned away without a network; a sign-out is still tried. Returning here
    // leaves the button idle, with no cover and no time-out started.
    if (!signOut && platform::Network::Reachability() == platform::NetworkReachability::NotReachable) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString("TOOLTIP_NO_INTERNET"), NoInternetTooltipSeconds);
        return;
    }

    // The time-out of an earlier flow may still be counting. With 10 seconds set, a flow that
    // ended after 3 and a new tap at 5 would otherwise have the new cover closed at 10, halfway
    // through its own time.
    StopTimeOut();
    _timeOutHandle = StartCoroutine(TimeOutRoutine());

    // Set before RunFlow starts: a flow that finishes without suspending clears it in
    // CleanupWaitingState, and setting it afterwards would leave the button busy for good.
    _isBusy = true;
    _appWasPausedDuringAuth = false;
    _allowResumeRecovery = !signOut;
    if (WaitingResponseManager* waiting = WaitingResponseManager::I()) {
        _waitingRequest = waiting->Begin(signOut ? WaitingReason::SignOut : WaitingReason::Login);
    } else {
        platform::Debug::LogWarning("[AuthBtn] No waiting cover in the scene");
        // The flow goes on without a cover; with no request stored, CleanupWaitingState runs the
        // turn-off action directly.
        _waitingRequest.reset();
    }
    RunFlow(signOut).Forget();
}

platform::Task<> ProviderLoginButton::RunFlow(bool signOut) {
    // The button can be destroyed during an await, so members are reached after it only through
    // this Ref.
    platform::Ref<ProviderLoginButton> self(this);
    // Copied before the first await for the same reason: the sign-out branch needs it afterwards.
    const LoginProvider chosen = provider;
    std::function<void()> turnOff;
    try {
        if (signOut) {
            co_await AuthService::Instance().SignOutAsync();
            turnOff = PrepareSucceeded(chosen, /*forSignin=*/false, nullptr);
        } else {
            turnOff = co_await SignInFlow(chosen);
        }
    } catch (const std::exception& error) {
        // An error leaves turnOff empty, so the cleanup below still closes the cover and frees the
        // button but announces nothing.
        platform::Debug::LogException(error);
    } catch (...) {
        platform::Debug::LogException(std::current_exception());
    }
    if (ProviderLoginButton* button = self.Get()) {
        button->CleanupWaitingState(std::move(turnOff));
    } else if (turnOff) {
        turnOff();  // the button went away with its scene; its cover was closed then
    }
}

platform::Task<std::function<void()>> ProviderLoginButton::SignInFlow(LoginProvider provider) {
    AuthConnectResult result = co_await AuthService::Instance().Connect(provider);
    // Success without a user counts as a failure too, since the sync needs the uid.
    if (result.Status != AuthStatus::Success || !result.User) {
        platform::Debug::Log("[Auth] Login failed!");
        if (result.AuthErrorCode == AuthErrorCode::CredentialAlreadyInUse) {
            // Returned rather than shown here, so the tooltip appears after the cover has hidden.
            // Other failures return null and only close the cover.
            co_return [] {
                KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString("AUTH_ERROR_2"),
                                        CredentialInUseTooltipSeconds);
            };
        }
        co_return nullptr;
    }

    const std::string uid = result.User->uid;
    platform::Debug::Log("user id = " + uid);
    // Starts as Failed, so that a missing sync service is reported as a sync not done and not as a
    // success.
    CloudSyncResult sync(CloudDecision::Skip, false, CloudSyncOutcome::Failed);
    if (CloudSyncService* service = AppServices::CloudSync()) {
        // Caught here and not left to RunFlow: by now the sign-in has succeeded, and the player
        // should get the sync report instead of silence.
        try {
            sync = co_await service->SyncAsync(uid, SyncReason::Login);
        } catch (const std::exception& error) {
            platform::Debug::LogWarning(std::string("[AuthBtn] Login sync failed: ") + error.what());
            sync = CloudSyncResult(CloudDecision::Skip, false, CloudSyncOutcome::Failed);
        }
    } else {
        platform::Debug::LogError("[AuthBtn] The cloud services are not initialised; no Login sync");
    }
    co_return TurnOffAfterSync(provider, sync);
}

std::function<void()> ProviderLoginButton::TurnOffAfterSync(LoginProvider provider, const CloudSyncResult& sync) {
    // Only a sync that carried out its decision is a success, a Skip because both copies are equal
    // among them. Whatever else happened, the sign-in itself stands (the next progress save pushes
    // again); the player is told that the cloud copy is not up to date instead of a success.
    if (sync.Outcome == CloudSyncOutcome::Completed) {
        std::function<void()> onContinue;
        // The reload waits for the popup's continue button. When the sync left local progress as
        // it was, the popup only closes.
        if (sync.AppliedCloudToLocal) onContinue = ReloadSceneForLevel;
        return PrepareSucceeded(provider, /*forSignin=*/true, std::move(onContinue));
    }
    platform::Debug::LogWarning(std::string("[AuthBtn] Signed in, cloud sync not done: ") +
                                CloudSyncOutcomeName(sync.Outcome));
    // Copied out because the action runs after the call, when the referenced result may no longer
    // exist.
    const bool reload = sync.AppliedCloudToLocal;  // the device holds other progress than shown
    return [reload] {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString("CLOUD_SYNC_FAILED"), SyncReportTooltipSeconds);
        if (reload) ReloadSceneForLevel();
    };
}

void ProviderLoginButton::CleanupWaitingState(std::function<void()> turnOff) {
    platform::Debug::Log(std::string("[AuthBtn] CleanupWaitingState waitingNull=") +
                         (_waitingRequest ? "False" : "True"));
    _appWasPausedDuringAuth = false;
    _allowResumeRecovery = false;
    WaitingResponseManager* waiting = WaitingResponseManager::I();
    // After a time-out the request is already empty, so a late answer takes the other branch and
    // its outcome shows at once.
    if (_waitingRequest && waiting) {
        const auto request = *_waitingRequest;
        // Emptied before the call, so code reached from it cannot end the same request twice.
        _waitingRequest.reset();
        waiting->EndWaitTime(request, std::move(turnOff));
    } else {
        _waitingRequest.reset();
        if (turnOff) turnOff();
    }
    // The time-out routine runs on: firing after the end it only logs.
    _isBusy = false;
    // Comes after the flow's end so the label shows the new state: after a sign-in the same button
    // offers the sign-out.
    Refresh();
}

bool ProviderLoginButton::ShouldUseResumeRecovery() const {
    // _allowResumeRecovery is set for sign-ins only, so a running sign-out does not qualify.
    return _isBusy && _allowResumeRecovery && platform::Application::platform() == platform::RuntimePlatform::Android;
}

void ProviderLoginButton::RecoverInterruptedAuthFlow() {
    platform::Debug::LogWarning(std::string("[AuthBtn] RecoverInterruptedAuthFlow waitingNull=") +
                                (_waitingRequest ? "False" : "True"));
    // Passes no action: the cover closes and the button becomes idle without a message.
    CleanupWaitingState(nullptr);
}

platform::Routine ProviderLoginButton::TimeOutRoutine() {
    co_await platform::WaitForSeconds{maxTimeOut};
    // The routine is about to end by itself; clearing the handle keeps StopTimeOut from stopping
    // it later.
    _timeOutHandle = {};
    platform::Debug::Log("[AuthButton] Time out");
    // Leaves _isBusy set. The pending answer still arrives in RunFlow, and until then a second tap
    // must not start another flow.
    if (_isBusy && _waitingRequest) {
        const auto request = *_waitingRequest;
        _waitingRequest.reset();
        if (WaitingResponseManager* waiting = WaitingResponseManager::I()) waiting->EndWaitTime(request, nullptr);
    }
}

void ProviderLoginButton::StopTimeOut() {
    // Can be called with no time-out running; the handle is empty afterwards in either case.
    if (_timeOutHandle) StopCoroutine(_timeOutHandle);
    _timeOutHandle = {};
}
