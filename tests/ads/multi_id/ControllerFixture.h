#pragma once
// The multi-id controller on the embedded mediation network, started the way the game starts it:
// the remote switch "enable_new_sdk_v4" on, the mediation manager's Init, and the network's start
// answer, after which the manager initialises the controller and starts both flows. Each test
// gives its configuration text first (Configure) and may script the network per ad-unit id.
//
// A play-time wait counts in steps of 0.1 s of real time, each ending on a frame, so a wait of
// d seconds ends a little after d (tests leave it a margin).
// Loads take LatencySeconds of game time unless a test stretches them (Hold) so that it can hand
// the controller fills and failures itself, in the order it wants. Every static the manager, the
// controller and their stand-ins keep is reset on tear-down.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsSettings.h"
#include "ads/MediationManager.h"
#include "ads/multi_id/AdConfigV4.h"
#include "ads/multi_id/AdControllerV4.h"
#include "ads/rules/MaxUserDataService.h"
#include "ads/startup/APSAdapterManager.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "ads/startup/FsnAdManager.h"
#include "boot/wiring/Wiring.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/services/ads/EmbeddedMediationService.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace test {

class ControllerFixture : public ::testing::Test {
  protected:
    using Placement = NewSDKV4::AdPlacementV4;
    using Id = NewSDKV4::AdIdV4;
    static constexpr double LatencySeconds = 0.5;
    static constexpr int kMaxFrames = 1200;

    void SetUp() override {
        // What the ads and the events reach above them comes through the boot's wiring.
        wiring::Cores();
        engine = EngineWithTable(data.path(), resources.path(), R"(
            {"VariableName": "enable_new_sdk_v4", "Type": 1, "DefaultValue": "true"},
            {"VariableName": "list_id_ads", "Type": 2, "DefaultValue": ""},
            {"VariableName": "replace_rw_on_ecpm", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "replace_rw_on_failed", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "reward_inter_cooldown", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "ads_interval", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "level_show_inter", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "new_sdk_v4_configs", "Type": 2, "DefaultValue": ""})");
        AdsSettings settings;
        settings.sdkKey = "test-sdk-key";
        settings.multiIdInterIds = {"i1", "i2", "i3", "i4"};
        settings.multiIdRewardIds = {"r1", "r2", "r3", "r4"};
        settings.multiIdStateLog = true;
        AdsSettings::Set(settings);
        Network().SetLoadLatency(LatencySeconds, LatencySeconds);
        Network().SetFillRate(1.0);
        Network().SetAdDurationSeconds(1.0);
    }
    void TearDown() override {
        wiring::UnwireCores();
        platform::Time::SetTimeScale(1.0f);
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        MediationManager::ResetStatics();
        NewSDKV4::AdConfigV4::ResetForTests();
        AdsSettings::Reset();
        FsnAdManager::Reset();
        APSAdapterManager::Reset();
        AdsInitializationDiagnostics::Reset();
        MaxUserDataService::ResetForTests();
        TempData::IsDoneLoading = false;
    }

    // The configuration text of the run (keys as the remote value has them), stored as a fetch
    // stores it, so the fetch cycle of the start installs it again.
    void Configure(const std::string& json) {
        Store().SetString(NewSDKV4::AdConfigV4::SDKV4ConfigKey, json);
        NewSDKV4::AdConfigV4::UpdateConfig(json);
    }

    // Init, then the frames until the network has answered the start (the flows have asked for
    // their first ads by then).
    bool Start() {
        backend_test::RunUntilReady(*engine);
        Manager().Init();
        return engine->RunUntil([] { return Ctrl().IsInitialized(); }, kMaxFrames);
    }
    // Loads take so long that nothing comes back during the test: the test answers for the network.
    static void Hold() { Network().SetLoadLatency(1000.0, 1000.0); }

    static platform::EmbeddedMediationService& Network() { return platform::Services::EmbeddedMediation(); }
    static MediationManager& Manager() { return *MediationManager::Instance(); }
    static NewSDKV4::AdControllerV4& Ctrl() { return *NewSDKV4::AdControllerV4::Instance(); }
    static NewSDKV4::AdStateManagerV4& State() { return Ctrl().State(); }
    platform::DeviceStore& Store() { return *engine->Store(); }

    static std::string UnitId(Placement placement, Id id) { return Ctrl().GetAdUnitId(placement, id); }
    // The requests the controller made for the pair (each one reports "maxsdk_ad_request"; the
    // network itself ignores a load of a unit that is still loading).
    static int Requests(Placement placement, Id id) {
        int count = 0;
        for (const auto& record : platform::Services::EmbeddedAnalytics().Events("maxsdk_ad_request")) {
            const auto* unit = record.Find("ad_unit_id");
            if (unit && unit->IsText() && unit->Text() == UnitId(placement, id)) ++count;
        }
        return count;
    }
    static bool Ready(Placement placement, Id id) { return State().HasReady(placement, id); }
    static bool Loading(Placement placement, Id id) { return State().IsLoading(placement, id); }

    TempDir data;
    TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace test
