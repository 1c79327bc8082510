#pragma once
// The ads switch of the entry scene. It waits for the first answer of the remote configuration
// (success or failure) and then decides, once per run, whether advertising may start: the device
// value "hien_qc" (seeded from isEnableQC on the first run of an installation, afterwards the
// fetched remote value) must be 1. When it allows ads, the ad formats are started and
// OnConfigFetched is raised; when it forbids them nothing starts for the rest of the run.
//
// The headless build has no consent platform and no mobile-ads service, so the consent step and
// the service start that come between the answer and the decision are passed straight through;
// the mediation and app-open managers have nothing to start yet (they come with the ads), so the
// decision only raises the event.
#include <string_view>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"

class CheckQC : public platform::Behaviour {
  public:
    static constexpr const char* SeededKey = "remote_check_qc";
    static constexpr const char* QcKey = "hien_qc";

    // The live component, set when it is created and cleared when it is destroyed.
    static CheckQC* Instance() { return instance_; }

    // Raised once, after ads have been allowed.
    platform::Event<> OnConfigFetched;

    // The seed written to "hien_qc" on the first run of an installation (set in the scene).
    bool isEnableQC = false;

    // Ads are allowed: always off the Android platform, else the remote switch "hien_qc".
    bool CheckCondition() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnRemoteConfigFetched(bool isSuccess);
    void OnAdsReady();

    static inline CheckQC* instance_ = nullptr;
    bool isAndroidPlatform_ = true;
    bool subscribed_ = false;
};
