#pragma once
// An engine with the embedded mediation network and a remote-value table holding the switches the
// mediation manager and its units read, for the manager, banner and MREC tests. The manager is
// made on first use (MediationManager::Instance); Start runs Init and the frames until the network
// has answered the start. Every static the manager and its stand-ins keep is reset on tear-down.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsSettings.h"
#include "ads/MediationManager.h"
#include "ads/rules/MaxUserDataService.h"
#include "ads/startup/APSAdapterManager.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "ads/startup/FsnAdManager.h"
#include "boot/wiring/Wiring.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/services/ads/EmbeddedMediationService.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace test {

class MediationFixture : public ::testing::Test {
  protected:
    static constexpr const char* kSdkKey = "sdk-key-SECRET-4711";
    static constexpr int kMaxFrames = 1200;

    void SetUp() override {
        // Cases of other fixtures start the ads too (the bid settings are read once, the
        // mediation's statics stay set): each case here starts from what a new process holds.
        ResetAdsStatics();
        // What the ads and the events reach above them comes through the boot's wiring.
        wiring::Cores();
        engine = EngineWithTable(data.path(), resources.path(), R"(
            {"VariableName": "list_id_ads", "Type": 2, "DefaultValue": ""},
            {"VariableName": "replace_rw_on_ecpm", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "replace_rw_on_failed", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "reward_inter_cooldown", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "ads_interval", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "level_show_inter", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "show_banner_max", "Type": 1, "DefaultValue": "true"},
            {"VariableName": "banner_gameplay", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "lv_show_banner", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "new_sdk_v4_configs", "Type": 2, "DefaultValue": ""})");
        AdsSettings settings;
        settings.sdkKey = kSdkKey;
        AdsSettings::Set(settings);
        Network().SetLoadLatency(0.1, 0.1);
        Network().SetFillRate(1.0);
    }
    void TearDown() override {
        wiring::UnwireCores();
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        ResetAdsStatics();
    }
    static void ResetAdsStatics() {
        MediationManager::ResetStatics();
        AdsSettings::Reset();
        FsnAdManager::Reset();
        APSAdapterManager::Reset();
        AdsInitializationDiagnostics::Reset();
        MaxUserDataService::ResetForTests();
        TempData::IsDoneLoading = false;
    }

    static platform::EmbeddedMediationService& Network() { return platform::Services::EmbeddedMediation(); }
    static MediationManager& Manager() { return *MediationManager::Instance(); }
    platform::DeviceStore& Store() { return *engine->Store(); }
    GameData& InstallPlayer() {
        GameData::Install(GameData::CreateGameData());
        return *GameData::Instance();
    }

    // Init, then the frames until the network has answered the start and the units have had time
    // for their first loads.
    bool Start(double settleSeconds = 1.0) {
        Manager().Init();
        const bool started = engine->RunUntil([] { return Manager().IsInterstitialInitialized(); }, kMaxFrames);
        engine->RunSeconds(settleSeconds);
        return started;
    }

    TempDir data;
    TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace test
