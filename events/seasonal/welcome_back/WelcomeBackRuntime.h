#pragma once
// The returning-player run-time, created by the entry scene when the loading screen ends and
// disposed with it (or replaced after a cloud restore). It owns the service, wires it to the
// game's moments (levels, home starts, trusted time, remote values, pause, UTC midnight) and runs
// the presentation: the gift popup when the home screen is idle, then the granted rewards in the
// common reward popup. It never opens the popup on its own: the welcome-back home-flow step (or
// the developer queue) runs Show(). Its waits are routines on the host (the entry scene's
// component), in real time, so they run while the game's time scale is 0.
#include <cstdint>
#include <memory>

#include "platform/engine/Routine.h"

namespace platform {
class Behaviour;
}
class PurchaseSuccessPopup;
class WelcomeBackService;

class WelcomeBackRuntime {
  public:
    static constexpr const char* ShortPopupTemplate = "WelcomeBack/WelcomeBackShortPopup";
    static constexpr const char* LongPopupTemplate = "WelcomeBack/WelcomeBackLongPopup";
    static constexpr const char* HomeScene = "Home";

    // Loads the configuration, makes the service, prepares the popups, subscribes, starts the
    // visit and schedules the midnight wait. host may be null (nothing timed then runs).
    explicit WelcomeBackRuntime(platform::Behaviour* host);
    ~WelcomeBackRuntime();
    WelcomeBackRuntime(const WelcomeBackRuntime&) = delete;
    WelcomeBackRuntime& operator=(const WelcomeBackRuntime&) = delete;

    // The runtime made last and still alive (the entry scene's); none before the loading ends.
    static WelcomeBackRuntime* Current();

    WelcomeBackService& Service() { return *service_; }
    const WelcomeBackService& Service() const { return *service_; }
    platform::Behaviour* Host() const { return host_; }

    // False when disposed or while presenting; else the service's answer.
    bool CanPresent() const;
    bool IsPresenting() const;
    // The presentation routine: waits while a popup or an advertisement is up, shows the gift
    // popup, then (after a claim) the reward popup; ends at once when nothing can be presented.
    platform::Routine Show();
    void SetPaused(bool paused) { SetSuspended(paused); }
    bool IsPaused() const { return suspended_; }
    // Pausing stops the midnight wait; resuming schedules it again. Nothing when disposed.
    void SetSuspended(bool suspended);
    // Stops the running midnight wait and starts one until the next UTC midnight of trusted time
    // (at least 1 s), unless disposed or suspended.
    void ScheduleBoundary();
    bool IsBoundaryScheduled() const;
    // Waits for an idle home screen, then Show() (developer request).
    void QueueHome();
    // Once only: unsubscribes, stops the waits, hides the reward popup at once and cancels an
    // open gift popup (which reports the close).
    void Dispose();
    bool IsDisposed() const { return disposed_; }

    // ---- developer aids (developer builds only) ----
    bool CanPrepareDebugClaim() const;
    bool DebugPrepareLongClaim(int32_t day);
    bool DebugSetLastLoginDaysAgo(int32_t days);
    void DebugRequestPresentation() { QueueHome(); }

    // Handlers of the game's moments (public for the wiring's tests).
    void OnActivity();
    void OnHome();
    void OnTrustedTime();
    void OnRemoteConfig(bool success);

  private:
    struct Impl;
    std::unique_ptr<WelcomeBackService> service_;
    std::unique_ptr<Impl> impl_;
    platform::Behaviour* host_ = nullptr;
    bool suspended_ = false;
    bool disposed_ = false;
};
