#pragma once
// The app-open ad format: the ad the loading screen at game open, or the player's return to the
// game, could show. In this configuration the format never starts: Init does nothing and nothing
// sets the started flag, so no app-open ad is ever loaded or shown, CanShowAd and ShowAppOpenAd
// answer false, IsShowing stays false and changes of the application state are ignored. The
// entry scene still asks every loading frame and listens to the opened event; the level screen
// reads IsShowing. The refusals of a show request are checked in their order before the started
// flag, so a started format would refuse for the same reasons.
//
// One component per run (found in the entry scene, else created), kept across scene loads.
#include <string>

#include "framework/bases/CV_Singleton.h"
#include "platform/bus/Event.h"

class AppOpenAdManager : public CV_Singleton<AppOpenAdManager> {
  public:
    static constexpr const char* GameOpenPlacement = "game_open";

    // Starting the format: nothing starts in this configuration.
    void Init() {}
    // Started, an ad is loaded and the service says it can show: never here.
    bool CanShowAd() const;
    // False when ads are blocked, "show_open_ads" is off, "show_open_ads_first_open" is off while
    // the app has been opened at most once, or the format is not started (always, here). Nothing
    // else happens: no event is sent and nothing opens.
    bool ShowAppOpenAd();
    // An app-open ad is on screen: always false here.
    bool IsShowing() const { return isShowing_; }
    // A loaded ad that is still valid, and its validity on its own: none is ever loaded here.
    bool IsAdAvailable() const { return false; }
    bool IsAdTimeValid() const { return false; }
    // Would load an ad for a started format; nothing calls it while unstarted.
    void Load() {}
    void ResetIsShowing() { isShowing_ = false; }

    // Raised when an app-open ad opens, and when one closes or fails to show. Never raised here.
    platform::Event<> OnAdOpenedEvent;
    platform::Event<> OnAdClosedEvent;

    // Stops the reloading after a failed load; the entry scene sets it when its loading ends or
    // an ad opened. Nothing loads here, so it is only kept.
    bool StopLoopLoadAOA() const { return stopLoopLoadAOA_; }
    void SetStopLoopLoadAOA(bool value) { stopLoopLoadAOA_ = value; }

    // The application came to the foreground or went to the background: returns at once while
    // the format is unstarted (it is always, here), so a return shows and sends nothing.
    void OnAppStateChanged(bool foreground);
    void OnApplicationPause(bool paused) override { OnAppStateChanged(!paused); }

    // The placement of the current request.
    const std::string& CurrentPlacement() const { return currentPlacement_; }

    void Awake() override;

  private:
    bool hasInit_ = false;  // nothing sets it in this configuration
    bool isShowing_ = false;
    bool isForeground_ = false;
    bool stopLoopLoadAOA_ = false;
    std::string currentPlacement_ = GameOpenPlacement;
};
