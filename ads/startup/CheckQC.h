#pragma once
// The ads switch of the entry scene. It waits for the first answer of the remote configuration
// (success or failure) and hands over to UMPManager, which runs the consent step (game time
// stopped while the form may show) and starts the mobile-ads service. Then it decides, once per
// run, whether advertising may start: the device value "hien_qc" (seeded from isEnableQC on the
// first run of an installation, afterwards the fetched remote value) must be 1. When it allows
// ads the app-open manager and the mediation manager start and OnConfigFetched is raised; when it
// forbids them nothing starts for the rest of the run. Every stage is marked in
// AdsInitializationDiagnostics.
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
    // Starts the consent step: UMPManager.InitUMP with the ads-allowed step as its callback and
    // time scale 0 / 1 as its pause and resume actions.
    void CheckQCState();

    // The stored integer under the key equals 1; SetUniqueKey stores 1 under it.
    static bool CheckUniqueKey(const char* eventName);
    static void SetUniqueKey(const char* eventName);
    static int BoolToInt(bool value) { return value ? 1 : 0; }
    static bool IntToBool(int value) { return value == 1; }

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnRemoteConfigFetched(bool isSuccess);
    void OnAdsReady();

    static inline CheckQC* instance_ = nullptr;
    bool isAndroidPlatform_ = true;
    bool subscribed_ = false;
};
