/*
 * Plays a move to a new phone: RemoveDeviceData deletes what would stay on the old device, and
 * NewPhoneRestore then brings the progress back through the game's own screens. Start taps the
 * level's settings button; Poll, called repeatedly, goes through save progress, the Google
 * sign-in, its success popup and the scene reload, one state at a time. SceneLoaded must be
 * reported from outside, or the reload step runs out of time. The shared state is in Impl, where a
 * failure also leaves its reason.
 */
#include "HostNewPhone.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "HostSupport.h"
#include "gameplay/level/GameUIController.h"
#include "home/account/ProviderLoginButton.h"
#include "home/account/SaveProgressPopup.h"
#include "home/account/SaveProgressSucceededPopup.h"
#include "home/settings/SettingInGamePopup.h"
#include "platform/android/EmbeddedAndroidBridge.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/auth/EmbeddedAuthService.h"
#include "platform/ui/EventSystem.h"
#include "player_data/account/AuthService.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/WaitingResponseManager.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {

namespace fs = std::filesystem;

// Names of entries directly under the data directory. A kept directory such as "cloud" stays with
// all it holds.
const std::vector<std::string>& KeptOnMove() {
    static const std::vector<std::string> kept = {
        "cloud",                    // the cloud's accounts and documents
        "store_purchases.json",     // the store's record of the player's purchases
        "store_signing_key.pem",    // the store's key its receipts are signed with
        "leaderboard_server.json",  // the leaderboard service's own state
        "leaderboard_api_key",      // the app's key for that service, the same in every install
        "analytics.jsonl",          // what the analytics service received
        "attribution.jsonl",        // what the attribution service received
        "remote_values.json",       // the host's inputs: the remote answer, the install's
        "attribution.json",         // conversion data, the gift-code service's settings
        "gift_code_settings.json",
    };
    return kept;
}

// Gives the removed names, or nothing with the reason in error, which must not be null. When a
// removal fails, the entries removed before it stay removed and their names are not returned.
std::optional<std::vector<std::string>> RemoveDeviceData(const fs::path& data, bool (*alsoKeep)(const fs::path&),
                                                         std::string* error) {
    const std::vector<std::string>& kept = KeptOnMove();
    // Collected first and removed afterwards, so the directory does not change while it is being
    // iterated.
    std::vector<fs::path> doomed;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data, ec)) {
        const std::string name = entry.path().filename().string();
        // The whole name must match: "cloud" is kept, while "cloud.bak" would go unless alsoKeep
        // holds it.
        if (std::find(kept.begin(), kept.end(), name) != kept.end()) continue;
        if (alsoKeep && alsoKeep(entry.path())) continue;
        doomed.push_back(entry.path());
    }
    if (ec) {
        *error = "cannot read " + data.string() + ": " + ec.message();
        return std::nullopt;
    }
    std::vector<std::string> removed;
    for (const fs::path& path : doomed) {
        fs::remove_all(path, ec);
        if (ec) {
            *error = "cannot remove " + path.string() + ": " + ec.message();
            return std::nullopt;
        }
        removed.push_back(path.filename().string());
    }
    // Directory iteration has no fixed order; sorting makes the result the same in every run.
    std::sort(removed.begin(), removed.end());
    return removed;
}

// From Settings to Reload, each state names what Poll is waiting for, and they are passed in this
// order.
enum class RestoreState { Idle, Settings, SaveProgress, Answer, Succeeded, Reload, Done, Failed };

struct NewPhoneRestore::Impl : ScriptedFlow<RestoreState> {
    using State = RestoreState;
    Impl() : ScriptedFlow("new phone", kStepBoundSeconds, kSteadySeconds) {}

    platform::Ref<ProviderLoginButton> google;
    // A sign-in button is idle both before and after its sign-in; this tells the two apart.
    bool signInStarted = false;
    // Set by SceneLoaded and read by Poll in the Reload state, so the load may be reported between
    // two polls.
    bool sceneLoaded = false;
    std::string loadedScene;
};

NewPhoneRestore::NewPhoneRestore() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which only this source
// has.
NewPhoneRestore::~NewPhoneRestore() = default;

bool NewPhoneRestore::Started() const { return impl_->Started(); }
bool NewPhoneRestore::Finished() const { return impl_->Finished(); }
const std::string& NewPhoneRestore::Failure() const { return impl_->failure; }

void NewPhoneRestore::SceneLoaded(const std::string& name) {
    // Scene loads in any other state are ignored; only one that follows the Continue tap counts as
    // the reload.
    if (impl_->state != Impl::State::Reload) return;
    impl_->sceneLoaded = true;
    impl_->loadedScene = name;
}

// To be called again until it gives true: false means the tap has not been made yet, or the flow
// had already started.
bool NewPhoneRestore::Start(double now, int level, int taps) {
    if (impl_->state != Impl::State::Idle) return false;
    GameUIController* ui = GameUIController::Instance();
    KitButton* button = ui ? ui->btnSetting.Get() : nullptr;
    platform::GameObject* target = button && button->UiButton() ? &button->UiButton()->gameObject() : nullptr;
    // While the button is missing or clicks are locked, the finger is reset, so the next attempt
    // starts afresh.
    if (!target || ui->isLockClick) {
        impl_->finger.Reset();
        return false;
    }
    if (!impl_->Tap(target, now)) return false;
    // What the fresh install has before the restore: the store's owned no-ads purchase is given
    // back at the store's start.
    const GameData* data = GameData::Instance();
    Print(fmt::format("new phone: settings in level {} after {} taps (no ads {} before the sign-in)", level, taps,
                      data && data->IsRemoveAds() ? "yes" : "no"));
    impl_->Enter(Impl::State::Settings, now);
    return true;
}

NewPhoneRestore::Step NewPhoneRestore::Poll(double now) {
    Impl& s = *impl_;
    if (const std::optional<Step> settled = s.Settled()) return *settled;
    // Each step checks this only after trying its own work, so a step that succeeds in a late
    // frame still passes.
    const bool late = s.Late(now);
    const std::string within = s.Within();
    switch (s.state) {
        case Impl::State::Settings: {
            SettingInGamePopup* popup = ActiveObject<SettingInGamePopup>();
            if (popup && s.Tap(ButtonObject(popup->btnSaveProgress), now)) {
                s.Enter(Impl::State::SaveProgress, now);
                break;
            }
            if (late) return s.Fail("the level's settings did not open with their save-progress button" + within);
            break;
        }
        case Impl::State::SaveProgress: {
            SaveProgressPopup* popup = ActiveObject<SaveProgressPopup>();
            // Stays null while the popup is not showing or has no Google button; both are simply
            // waited for until the step is late.
            ProviderLoginButton* google = nullptr;
            if (popup)
                for (const auto& ref : popup->providerButtons)
                    if (ProviderLoginButton* button = ref.Get(); button && button->Provider() == LoginProvider::Google)
                        google = button;
            if (google) {
                // The lookup comes before the tap: without an account the flow fails at once with
                // the real reason instead of waiting for a restore that cannot come.
                const auto credential =
                    platform::AuthCredential::Google(platform::EmbeddedAndroidBridge::kDefaultGoogleIdToken);
                // The account the old phone signed in with: a player with none has no cloud copy.
                if (!platform::Services::EmbeddedAuth().AccountFor(credential))
                    return s.Fail("no Google account was signed in before the move, so there is no cloud copy");
                if (s.Tap(KitButtonObject(google->button), now)) {
                    Print("new phone: save progress: Google");
                    // The next state watches this very button for the sign-in's progress, and
                    // signInStarted is cleared so that it must be seen busy first.
                    s.google = google;
                    s.signInStarted = false;
                    s.Enter(Impl::State::Answer, now);
                    break;
                }
            }
            if (late) return s.Fail("the save-progress popup did not open with its Google button (it needs network)" + within);
            break;
        }
        case Impl::State::Answer: {
            // The Google plugin answers from a thread of its own: its answer is queued for the
            // main thread before the next frame, so it lands on the same frame in every run.
            platform::Services::EmbeddedAndroid().WaitForCallbacks(std::chrono::seconds(5));
            ProviderLoginButton* button = s.google.Get();
            if (button && button->IsBusy()) s.signInStarted = true;
            WaitingResponseManager* waiting = WaitingResponseManager::I();
            // Busy until the button has been seen busy, and then while it still is or a waiting
            // response is active. A button that is gone after the start counts as finished, so the
            // sign-in state below decides the outcome.
            const bool busy = !s.signInStarted || (button && (button->IsBusy() || (waiting && waiting->ActiveCount() > 0)));
            if (!busy) {
                AuthService& auth = AuthService::Instance();
                if (!auth.IsSignedIn()) return s.Fail("the sign-in with Google did not succeed");
                Print("new phone: signed in with Google, uid " + auth.Uid().value_or(""));
                s.Enter(Impl::State::Succeeded, now);
                break;
            }
            if (late) return s.Fail("the sign-in with Google gave no answer" + within);
            break;
        }
        case Impl::State::Succeeded: {
            SaveProgressSucceededPopup* popup = ActiveObject<SaveProgressSucceededPopup>();
            if (popup) {
                // A popup without a continue action means nothing was restored, so it fails at
                // once rather than at the time limit.
                if (!popup->HasContinueAction())
                    return s.Fail("signed in, but the sign-in restored nothing (the cloud copy was not applied)");
                if (s.Tap(KitButtonObject(popup->btnContinue), now)) {
                    // Cleared before Reload is entered, so only a scene loaded after this tap can
                    // complete the step.
                    s.sceneLoaded = false;
                    s.Enter(Impl::State::Reload, now);
                    break;
                }
            }
            if (late) return s.Fail("the sign-in's success popup did not show (the cloud copy is not up to date)" + within);
            break;
        }
        case Impl::State::Reload:
            if (s.sceneLoaded) {
                // Read only after the reload, so the line shows the restored record and not the
                // fresh install's.
                const GameData* data = GameData::Instance();
                if (!data) return s.Fail("the restored progress reloaded without a player record");
                Print(fmt::format("new phone: restored level {}, coins {}, hearts {}, no ads {} (at \"{}\")",
                                  data->Level(), data->Coin(), data->Heart(), data->IsRemoveAds() ? "yes" : "no",
                                  s.loadedScene));
                s.Enter(Impl::State::Done, now);
                return Step::Done;
            }
            if (late) return s.Fail("the restored progress was not reloaded" + within);
            break;
        default: break;
    }
    return Step::Busy;
}

}  // namespace tanglory
