#pragma once
// The app-open ad: an ad the loading screen may show at game open. The headless build has no
// mobile-ads service, so no app-open ad is ever loaded and the loading screen never waits on one;
// the refusals of a show request still apply, in their order, so the start-up logic that depends
// on them behaves as on a device.
#include <cstdint>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"

class AppOpenAdManager : public platform::Behaviour {
  public:
    static constexpr const char* GameOpenPlacement = "game_open";

    // An ad is loaded and can show.
    bool CanShowAd() const;
    // Shows the loaded ad at "game_open" unless ads are blocked, the remote switch
    // "show_open_ads" is off, or "show_open_ads_first_open" is off while the app has been opened
    // at most once. Answers whether an ad opened; when one does, OnAdOpenedEvent is raised and the
    // ad is used up.
    bool ShowAppOpenAd();
    // Raised when an app-open ad opens.
    platform::Event<> OnAdOpenedEvent;

    // Stops the repeated loading after a failed load; the entry scene sets it when the loading
    // screen ends or an ad opened. Nothing loads here, so it is only kept.
    // An app-open ad is on screen now. None can be loaded in the headless build, so it stays false.
    bool isShowing = false;

    bool StopLoopLoadAOA() const { return stopLoopLoadAOA_; }
    void SetStopLoopLoadAOA(bool value) { stopLoopLoadAOA_ = value; }

    // Tests stand in for the mobile-ads service: a loaded ad makes CanShowAd true.
    void SetLoadedForTests(bool loaded) { loaded_ = loaded; }
    // ShowAppOpenAd calls so far, refused ones included.
    int32_t ShowCalls() const { return showCalls_; }

  private:
    bool loaded_ = false;
    bool stopLoopLoadAOA_ = false;
    int32_t showCalls_ = 0;
};
