#pragma once
// The watcher of timed no-ads, created by the entry scene when the loading screen ends and kept
// until the entry scene goes away. It hides the banner while the time runs and asks for it again
// at the expiry (only once the mediation service has started), wakes up at the expiry on its
// host's routines, and cuts the time back to its granted length when trusted time arrives. After
// a cloud restore the entry scene asks it to look again (Reevaluate).
#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Behaviour;
}
class TrustTimeProvider;
struct NoAdsTimeChangedArgs;

class NoAdsTimeManager {
  public:
    // The host is the long-lived component whose routines run the expiry wait. Reads the trusted
    // clock (creating it when needed), applies the banner when time is running, listens to trusted
    // time and to GameConst::OnNoAdsTimeChanged, clamps, and schedules the expiry.
    explicit NoAdsTimeManager(platform::Behaviour* host);
    ~NoAdsTimeManager();
    NoAdsTimeManager(const NoAdsTimeManager&) = delete;
    NoAdsTimeManager& operator=(const NoAdsTimeManager&) = delete;

    // Unless disposed: clamps to trusted time and, when that shortened nothing, raises
    // GameConst::OnNoAdsTimeChanged (a clamp raised it already).
    void Reevaluate();
    // Once only: stops listening and stops the expiry wait; afterwards nothing happens.
    void Dispose();
    bool IsDisposed() const { return disposed_; }
    platform::Behaviour* Host() const { return host_.Get(); }
    // Whether an expiry wait is running.
    bool IsWaitingForExpiry() const { return expiryTimer_.IsRunning(); }

    // Only once the mediation service has started: running time hides the banner, no time asks to
    // show it (the facade's own show conditions apply).
    static void ApplyBanner(bool active);

  private:
    void Schedule();
    void Evaluate(bool notify);
    void OnTrustedTime();
    void OnNoAdsTimeChanged(NoAdsTimeChangedArgs args);
    platform::Routine WaitForExpiry(int64_t seconds);

    platform::Ref<platform::Behaviour> host_;
    platform::Ref<TrustTimeProvider> clock_;
    platform::RoutineHandle expiryTimer_;
    bool wasActive_ = false;
    bool disposed_ = false;
};
