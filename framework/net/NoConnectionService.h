#pragma once
// Opens the no-connection prompt when the network status watcher announces that the device went
// offline, and when the entry scene asks for it once the first scene is up. Whether the prompt
// may show, and how it shows, is the game's choice (level_flow/outcome/RuviNoConnectionService).
//
// Kept across scene loads for the whole run. Destroying it does not mark the singleton as quit
// (unlike other CV_Singleton services): the service may be replaced by another scene's copy.
#include "framework/bases/CV_Singleton.h"
#include "framework/net/NetworkStatusWatcher.h"

class NoConnectionService : public CV_Singleton<NoConnectionService> {
  public:
    // The service in the loaded scenes. The base would create one when none is found, but this
    // class is abstract and only a scene can say which service it runs: none then.
    static NoConnectionService* Instance();

    void Awake() override;
    void Start() override;
    // Stops listening; deliberately leaves the singleton's quit flag alone.
    void OnDestroy() override;

    // Nothing while connected (or with no watcher); otherwise shows the prompt when allowed, or
    // logs that it is not.
    void TryShowNoConnectionPopUp();

    virtual bool IsAllowedToShow() = 0;
    virtual void ShowNoConnectionPopUp() = 0;

  private:
    void OnNetworkStatusChanged(NetworkStatus status);
    // The watcher listened to, so the listener leaves the same one it joined.
    platform::Ref<NetworkStatusWatcher> watcher_;
};
