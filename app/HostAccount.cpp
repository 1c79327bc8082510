/*
 * Reports cloud syncs in readable lines and walks the game's own UI to sign an account in or
 * delete it. CloudLines listens to the sync service for as long as it lives and counts the Login
 * syncs. AccountSession is a state machine advanced by Poll: a state looks for its popup or
 * button, taps it through Tap, and moves on through Enter, which restarts the clock that the time
 * limits are measured from. A sign-in compares the CloudLines count before and after to know that
 * its sync answered. SceneLoaded feeds in the scene changes that the home, reload and delete steps
 * wait for. A run ends through Fail at once, or through Finish and a settling wait.
 */
#include "HostAccount.h"

#include "HostHome.h"
#include "HostSupport.h"

#include <cstdio>
#include <utility>

#include "boot/GameEntry.h"
#include "framework/events/GameConst.h"
#include "ui_kit/frames/WaitingResponseManager.h"
#include "home/screen/HomeFrame.h"
#include "home/settings/SettingHomePopup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "player_data/account/AuthService.h"
#include "home/account/DeleteSavePopup.h"
#include "home/account/ProviderLoginButton.h"
#include "home/account/SaveProgressPopup.h"
#include "home/account/SaveProgressSucceededPopup.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {
namespace {

// Gives 0 when there is no game record yet, so a printed "level 0" can mean that no record was
// loaded.
int32_t CurrentLevel() {
    GameData* data = GameData::Instance();
    return data ? data->Level() : 0;
}

// What a sync did, in the words a person reads.
std::string SyncText(SyncReason reason, const CloudSyncResult& result) {
    std::string text = std::string("cloud sync ") + SyncReasonName(reason) + ": " + CloudDecisionName(result.Decision);
    switch (result.Outcome) {
        case CloudSyncOutcome::Completed:
            // Applied together with UseCloud means a restore; applied with another decision means
            // the local progress was wiped for a new game. The tests below are independent, so
            // more than one phrase can be appended to the same line.
            if (result.AppliedCloudToLocal)
                text += result.Decision == CloudDecision::UseCloud ? ", the cloud copy replaced this device's"
                                                                    : ", another account's progress was wiped: a new game";
            // A boot that chose the local copy without pushing gets its own wording. Any other
            // UseLocal result reads as pushed, for example a Login sync, or a boot with Pushed
            // set.
            if (result.Decision == CloudDecision::UseLocal)
                text += reason == SyncReason::Boot && !result.Pushed
                            ? ", this device's copy is newer (a boot pushes only what the cloud never received)"
                            : ", pushed to the cloud";
            if (result.Decision == CloudDecision::UseCloud && !result.AppliedCloudToLocal)
                text += reason == SyncReason::Boot ? ", not applied (the game had already started)"
                                                   : ", not applied (a progress save never overwrites it)";
            if (result.Decision == CloudDecision::Skip) text += ", nothing to do";
            return text;
        case CloudSyncOutcome::WriteFailed: return text + ", the write did not reach the cloud (pushed again later)";
        case CloudSyncOutcome::LoadFailed: return text + ", the cloud copy could not be read";
        default: return text + ", " + CloudSyncOutcomeName(result.Outcome);
    }
}

// Anything other than Facebook maps to Google, so a further AccountProvider value needs its own
// case here.
LoginProvider ToLoginProvider(AccountProvider provider) {
    return provider == AccountProvider::Facebook ? LoginProvider::Facebook : LoginProvider::Google;
}


}  // namespace

// ---------------------------------------------------------------- cloud lines

struct CloudLines::Impl {
    platform::Delegate<SyncReason, const CloudSyncResult&> finished;
};

// The handler is kept in Impl because the destructor has to hand the same delegate to Remove. It
// captures this, so the subscription must not outlive the object.
CloudLines::CloudLines() : impl_(std::make_unique<Impl>()) {
    impl_->finished = [this](SyncReason reason, const CloudSyncResult& result) {
        Print(SyncText(reason, result));
        if (result.AppliedCloudToLocal && result.Decision == CloudDecision::UseCloud)
            Print("cloud: applied (level " + std::to_string(CurrentLevel()) + ")");
        // Counted whatever the outcome, failed syncs included: the session needs to know that a
        // Login sync answered, not that it succeeded. The count rises after the line is printed.
        if (reason == SyncReason::Login) ++loginSyncs_;
    };
    CloudSyncService::SyncFinished.Add(impl_->finished);
}

CloudLines::~CloudLines() { CloudSyncService::SyncFinished.Remove(impl_->finished); }

// ---------------------------------------------------------------- account session

struct AccountSession::Impl {
    HomeArrival home;
    // Held across polls while the provider's flow runs. Get() can come back null once the button
    // is gone, so PollAnswer checks it each time.
    platform::Ref<ProviderLoginButton> providerButton;
};

// Keeps a reference to lines, so the CloudLines object must outlive the session.
AccountSession::AccountSession(AccountAction action, AccountProvider provider, CloudLines& lines)
    : action_(action), provider_(provider), lines_(lines), impl_(std::make_unique<Impl>()) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
AccountSession::~AccountSession() = default;

// Remembers the latest scene name. The steps that wait for a load clear loadedScene_ first, so a
// value found there afterwards is a new load, even of a scene with the same name.
void AccountSession::SceneLoaded(const std::string& name) {
    if (name == GameEntry::HomeScene) impl_->home.Arrived();
    loadedScene_ = name;
}

// Leaves state_ as it was. Code that runs on after a call that may have failed therefore checks
// done_ before it reports a timeout, or a second failure line would follow.
void AccountSession::Fail(const std::string& line) {
    Print(line);
    done_ = failed_ = true;
}

// Does not set done_: the session still passes through Settle, so the game runs on for a while
// after the last line. An empty line prints nothing.
void AccountSession::Finish(const std::string& line) {
    if (!line.empty()) Print(line);
    Enter(State::Settle);
}

// Clears what belongs to one step: the time the target has been reachable, the start of the time
// limit and the tapped flag. Setting state_ directly would let the next step inherit an old clock
// or an old tap.
void AccountSession::Enter(State state) {
    state_ = state;
    reachableSince_.reset();
    since_ = platform::Time::timeAsDouble();
    tapped_ = false;
}

// Taps the object through the input once it can be reached (a popup still sliding in, or the
// waiting cover, keeps it covered); answers whether the tap was made.
bool AccountSession::Tap(platform::GameObject* target, const std::string& what) {
    if (!target || !target->activeInHierarchy() || !platform::UIPointer::IsReachable(*target)) {
        reachableSince_.reset();
        return false;
    }
    // A popup slides in and lays out its rows in its first frames: a finger lands once the button
    // has been there a moment, as a player's would.
    const double now = platform::Time::timeAsDouble();
    // The wait must be unbroken. A button first reachable at 10.0 is tapped on the first poll at
    // or after 10.5; if it is covered at 10.3, the count starts again when it reappears. The 1e-9
    // absorbs rounding in the subtraction.
    if (!reachableSince_) reachableSince_ = now;
    if (now - *reachableSince_ < kSteadySeconds - 1e-9) return false;
    reachableSince_.reset();
    // False from Tap means either "not yet" or "failed". Callers simply try again on the next
    // poll, and done_ tells the two apart.
    if (!platform::UIPointer::Click(target)) {
        Fail("tanglory: account: the tap did not reach " + what);
        return false;
    }
    return true;
}

void AccountSession::PollSaveProgress() {
    SaveProgressPopup* popup = ActiveObject<SaveProgressPopup>();
    // Not open yet is no failure here; Poll applies the time limit.
    if (!popup) return;
    if (action_ == AccountAction::Delete) {
        if (!AuthService::Instance().IsSignedIn()) {
            Fail("tanglory: account delete: nobody is signed in on this device, so there is no account to "
                 "delete (sign in first: tanglory account sign-in google)");
            return;
        }
        if (Tap(KitButtonObject(popup->btnDelete), "the delete button")) {
            Print("settings: save progress: delete");
            Enter(State::DeleteFirst);
        }
        return;
    }
    const LoginProvider wanted = ToLoginProvider(provider_);
    const std::string name = ProviderText::GetDisplayName(wanted);
    AuthService& auth = AuthService::Instance();
    // Checked before any tap, and ends the run as a success.
    if (auth.IsSignedIn() && auth.HasProvider(wanted)) {
        // The same button would sign the account out: nothing to do.
        Finish("account: already signed in with " + name + ", uid " + auth.Uid().value_or(""));
        return;
    }
    // The return inside the loop leaves at the first button of the wanted provider, tapped or not.
    // The failure below is thus reached when no button matches, not when one is still covered.
    for (const auto& ref : popup->providerButtons) {
        ProviderLoginButton* button = ref.Get();
        if (!button || button->Provider() != wanted) continue;
        if (Tap(KitButtonObject(button->button), "the " + name + " button")) {
            Print("settings: save progress: " + name);
            impl_->providerButton = button;
            // Taken before the provider's flow can finish, so the sync this sign-in causes is
            // counted as new.
            loginSyncsBefore_ = lines_.LoginSyncs();
            Enter(State::Answer);
        }
        return;
    }
    Fail("tanglory: account: the save-progress popup offers no " + name + " button");
}

void AccountSession::PollAnswer() {
    ProviderLoginButton* button = impl_->providerButton.Get();
    WaitingResponseManager* waiting = WaitingResponseManager::I();
    // The tap reaches the button a frame or two after it was injected: the flow has started once
    // the button is busy, and ended when it is idle again and the waiting cover has gone.
    if (button && button->IsBusy()) tapped_ = true;
    // Until the button has been seen busy, an idle button means that the flow has not begun, not
    // that it has ended.
    if (!tapped_) {
        if (platform::Time::timeAsDouble() - since_ > kAccountSettleSeconds)
            Fail("tanglory: account: the tap on the provider's button started no sign-in");
        return;
    }
    // A button that no longer exists counts as finished, since it cannot report idle any more; the
    // sign-in state then decides the result.
    if (button && (button->IsBusy() || (waiting && waiting->ActiveCount() > 0))) return;
    AuthService& auth = AuthService::Instance();
    const std::string name = ProviderText::GetDisplayName(ToLoginProvider(provider_));
    if (!auth.IsSignedIn()) {
        Fail("tanglory: account: the sign-in with " + name + " did not succeed");
        return;
    }
    Print("account: signed in with " + name + ", uid " + auth.Uid().value_or(""));
    // An unchanged count means no Login sync answered: with 2 before the tap, 2 now fails and 3
    // goes on to the success popup.
    if (lines_.LoginSyncs() == loginSyncsBefore_) {
        Fail("tanglory: account: signed in, but the cloud sync did not answer");
        return;
    }
    Enter(State::Succeeded);
}

void AccountSession::Poll() {
    if (done_) return;
    const double now = platform::Time::timeAsDouble();
    const std::string scene = platform::SceneManager::GetActiveScene().name;
    // Computed once, from the state this poll started in. A handler may enter another state
    // meanwhile, so the checks after a handler also compare state_; otherwise the new state would
    // be failed for its predecessor's time.
    const bool late = now - since_ > kBetweenLevelsBoundSeconds;
    const std::string within = " within " + std::to_string(int(kBetweenLevelsBoundSeconds)) + " s";
    switch (state_) {
        case State::ToHome:
            // Any scene but home counts as Busy, which lets the branches below ask for the home
            // scene or run into the time limit.
            if (const HomeVisit::Step step =
                    scene == GameEntry::HomeScene ? impl_->home.Poll(now) : HomeVisit::Step::Busy;
                step == HomeVisit::Step::Failed) {
                // What the screen's entry opens is answered first, as a player would before the settings.
                Fail(impl_->home.Failure());
            } else if (step == HomeVisit::Step::Ready) {
                auto* frame = platform::FindObjectOfType<HomeFrame>();
                platform::Button* settings = frame ? frame->btnSetting.Get() : nullptr;
                if (!settings) {
                    Fail("tanglory: account: the home screen has no settings button");
                } else if (Tap(&settings->gameObject(), "the settings button")) {
                    Print("home: settings");
                    Enter(State::Settings);
                }
            } else if (GameEntry* entry = BootEntry();
                       scene == GameEntry::GameplayScene && !askedHome_ && entry && entry->IsBootFinished()) {
                // A player the boot sends to a level: the settings are at "Home".
                askedHome_ = true;
                entry->ChangeScene(GameEntry::HomeScene, false);
            } else if (late) {
                Fail("tanglory: account: the home screen did not show and end its entry work" + within);
            }
            break;
        case State::Settings:
            if (SettingHomePopup* popup = ActiveObject<SettingHomePopup>()) {
                platform::Button* save = popup->btnSaveProgress.Get();
                if (!save) {
                    Fail("tanglory: account: the settings popup has no save-progress button");
                } else if (Tap(&save->gameObject(), "the save-progress button")) {
                    Print("settings: save progress");
                    Enter(State::SaveProgress);
                }
            } else if (late) {
                Fail("tanglory: account: the settings popup did not open" + within);
            }
            break;
        case State::SaveProgress:
            PollSaveProgress();
            // Without network the popup does not open (the settings say so in a tooltip).
            if (!done_ && state_ == State::SaveProgress && late)
                Fail("tanglory: account: the save-progress popup did not open" + within +
                     " (it needs network: is the run --offline?)");
            break;
        case State::Answer:
            PollAnswer();
            if (!done_ && state_ == State::Answer && late)
                Fail("tanglory: account: the sign-in gave no answer" + within);
            break;
        case State::Succeeded: {
            SaveProgressSucceededPopup* popup = ActiveObject<SaveProgressSucceededPopup>();
            if (!popup) {
                // The sync's failure is told in a tooltip instead of the success popup.
                if (now - since_ > 5.0) Fail("tanglory: account: signed in, but the cloud copy is not up to date");
                break;
            }
            const bool reload = popup->HasContinueAction();
            if (Tap(KitButtonObject(popup->btnContinue), "the continue button")) {
                Print(std::string("save progress: continue") + (reload ? " (reloads the restored progress)" : ""));
                if (reload) {
                    // Still holds the scene from the way to the home screen. Without the reset,
                    // Reload would take that earlier load for the reload and finish on its first
                    // poll.
                    loadedScene_.reset();
                    Enter(State::Reload);
                } else {
                    Finish("");
                }
            }
            if (!done_ && state_ == State::Succeeded && late) Fail("tanglory: account: the success popup stayed covered" + within);
            break;
        }
        case State::Reload:
            // Any scene load ends the wait, since the restored progress need not lead back to the
            // home screen.
            if (loadedScene_) {
                Finish("account: reloaded at \"" + *loadedScene_ + "\", level " + std::to_string(CurrentLevel()));
            } else if (late) {
                Fail("tanglory: account: the restored progress was not reloaded" + within);
            }
            break;
        case State::DeleteFirst:
            if (DeleteSavePopup* popup = ActiveObject<DeleteSavePopup>()) {
                // Both screens belong to one popup and share btnConfirm, so the screen test keeps
                // this step from pressing the second confirm.
                if (!popup->IsConfirmScreen() && !popup->IsBusy() &&
                    Tap(KitButtonObject(popup->btnConfirm), "the delete popup's confirm")) {
                    Print("delete save: confirm");
                    Enter(State::DeleteConfirm);
                }
            } else if (late) {
                Fail("tanglory: account: the delete popup did not open" + within);
            }
            break;
        case State::DeleteConfirm: {
            DeleteSavePopup* popup = ActiveObject<DeleteSavePopup>();
            // Works in two phases within one state: first the tap, then the wait for its effect.
            // An idle popup on the confirm screen is ambiguous after the tap, and resetStarted_
            // settles it: unset, the tap has not landed yet; set, the reset ran and stopped. A
            // loaded scene is tested first because it proves the restart, whatever the popup
            // shows.
            if (!tapped_) {
                // The second screen takes its taps once its switch animation has played.
                if (popup && popup->IsConfirmScreen() && !popup->IsBusy() &&
                    Tap(KitButtonObject(popup->btnConfirm), "the delete popup's second confirm")) {
                    Print("delete save: are you sure? confirm");
                    tapped_ = true;
                    // Kept apart from since_, which still counts from entry into this state and
                    // bounds the tap and the reset together.
                    tappedAt_ = now;
                    resetStarted_ = false;
                    loadedScene_.reset();
                }
            } else if (loadedScene_) {
                // The reset restarted the game in a new scene.
                Finish("account: deleted; the game restarts at level " + std::to_string(CurrentLevel()) +
                       (AuthService::Instance().IsSignedIn() ? " (still signed in)" : ", signed out"));
                break;
            } else if (popup && popup->IsBusy()) {
                resetStarted_ = true;  // the tap has landed: the reset runs
            } else if (!resetStarted_ && now - tappedAt_ > kAccountSettleSeconds) {
                Fail("tanglory: account delete: the confirm tap started no reset");
                break;
            } else if (resetStarted_ && popup && popup->IsConfirmScreen()) {
                // The reset stopped: the cloud copy could not be deleted, and nothing else changed.
                Fail("tanglory: account delete: the cloud copy could not be deleted; nothing was reset");
                break;
            }
            if (!done_ && state_ == State::DeleteConfirm && late)
                Fail("tanglory: account delete: the reset did not end" + within);
            break;
        }
        case State::Settle:
            // Sets done_ without failed_, which is how a successful run ends. The 1e-9 keeps a
            // rounding error from costing another frame.
            if (now - since_ >= kAccountSettleSeconds - 1e-9) done_ = true;
            break;
    }
}

}  // namespace tanglory
