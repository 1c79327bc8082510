#pragma once
// The watcher of timed no-ads, created by the entry scene when the loading screen ends and kept
// until the entry scene goes away. After a cloud restore the entry scene asks it to look again
// (Reevaluate), which tells every listener of GameConst::OnNoAdsTimeChanged.
//
// Hiding the banner while the time runs, waking up at the expiry and cutting the time back to its
// granted length once trusted time is known come with timed no-ads and trusted time.
namespace platform {
class Behaviour;
}

class NoAdsTimeManager {
  public:
    // The host is the long-lived component whose routines the watcher will run.
    explicit NoAdsTimeManager(platform::Behaviour* host);
    ~NoAdsTimeManager();
    NoAdsTimeManager(const NoAdsTimeManager&) = delete;
    NoAdsTimeManager& operator=(const NoAdsTimeManager&) = delete;

    // Raises GameConst::OnNoAdsTimeChanged, unless disposed.
    void Reevaluate();
    // Once only; afterwards Reevaluate does nothing.
    void Dispose();
    bool IsDisposed() const { return disposed_; }
    platform::Behaviour* Host() const { return host_; }

  private:
    platform::Behaviour* host_ = nullptr;
    bool disposed_ = false;
};
