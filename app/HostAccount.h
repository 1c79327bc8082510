#pragma once
// The host's account road: the lines it prints for every cloud sync the game runs, and the
// `account` command's taps through the home screen's settings into the save-progress popup.
// Internal to the host (Host.cpp drives them per frame).
#include <memory>
#include <optional>
#include <string>

#include "Host.h"

namespace platform {
class GameObject;
}

namespace tanglory {

// Prints, for the whole run, one line per cloud sync that ran to its answer ("cloud sync
// <Reason>: <Decision>, <what was done>") and, after a sync that replaced the device's progress
// with the cloud copy, "cloud: applied (level N)". A player who is not signed in syncs nothing,
// so such a run prints none of these. Made after the engine, gone before it.
class CloudLines {
  public:
    CloudLines();
    ~CloudLines();
    CloudLines(const CloudLines&) = delete;
    CloudLines& operator=(const CloudLines&) = delete;

    // The number of Login syncs heard so far.
    int LoginSyncs() const { return loginSyncs_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int loginSyncs_ = 0;
};

// `account sign-in <provider>` and `account delete`: goes "Home", taps the settings button, then
// "save progress", then the provider's button (or "delete", and its confirm twice), and waits for
// the answer. Polled once after every frame.
class AccountSession {
  public:
    AccountSession(AccountAction action, AccountProvider provider, CloudLines& lines);
    ~AccountSession();
    AccountSession(const AccountSession&) = delete;
    AccountSession& operator=(const AccountSession&) = delete;

    void Poll();
    void SceneLoaded(const std::string& name);
    bool Done() const { return done_; }
    bool Failed() const { return failed_; }

  private:
    enum class State {
        ToHome,         // until the home screen shows with its input free
        Settings,       // the settings popup opens
        SaveProgress,   // the save-progress popup opens
        Answer,         // sign-in: the provider's flow runs to its end
        Succeeded,      // sign-in: the success popup's continue
        Reload,         // sign-in after a restore: the game reloads the restored progress
        DeleteFirst,    // delete: the first screen's confirm
        DeleteConfirm,  // delete: the second screen's confirm, the reset and the restart
        Settle,
    };
    struct Impl;

    void Fail(const std::string& line);
    void Finish(const std::string& line);
    void Enter(State state);
    bool Tap(platform::GameObject* target, const std::string& what);
    void PollSaveProgress();
    void PollAnswer();

    AccountAction action_;
    AccountProvider provider_;
    CloudLines& lines_;
    std::unique_ptr<Impl> impl_;
    State state_ = State::ToHome;
    bool askedHome_ = false;
    bool tapped_ = false;
    int loginSyncsBefore_ = 0;
    double tappedAt_ = 0;
    bool resetStarted_ = false;
    std::optional<std::string> loadedScene_;
    // Since when the button to tap has been reachable (a tap waits kSteadySeconds for it).
    std::optional<double> reachableSince_;
    static constexpr double kSteadySeconds = 0.5;
    bool done_ = false;
    bool failed_ = false;
    double since_ = 0;
};

}  // namespace tanglory
