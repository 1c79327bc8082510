#pragma once
// An engine whose remote table holds the ad switches the facade, the units and the ad break read,
// a player record, and the reset of every static the facade and the mediation manager keep.
// Remote values are changed the way a fetch leaves them: in the device store under the key.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "boot/wiring/Wiring.h"
#include "ads/AdsSettings.h"
#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "ads/support/MediationRoad.h"
#include "boot/wiring/Wiring.h"
#include "framework/kit/KitVariableRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace test {

class FacadeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // What the ads and the events reach above them comes through the boot's wiring.
        wiring::Cores();
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        engine = EngineWithTable(data.path(), resources.path(), R"(
            {"VariableName": "show_banner_max", "Type": 1, "DefaultValue": "true"},
            {"VariableName": "banner_gameplay", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "show_mrec_MAX", "Type": 1, "DefaultValue": "true"},
            {"VariableName": "show_ads_rrday_based", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "lv_show_banner", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "bn_grace_period", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "level_show_inter", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "in_grace_period", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "ads_interval", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "reward_inter_cooldown", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "replace_rw_on_ecpm", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "replace_rw_on_failed", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "level_show_ad_break", "Type": 0, "DefaultValue": "5"},
            {"VariableName": "ad_break_interval", "Type": 0, "DefaultValue": "60"},
            {"VariableName": "list_id_ads", "Type": 2, "DefaultValue": ""})");
        GameData::Install(GameData::CreateGameData());
        Player().level = 10;
        KitTooltipManager::ResetForTests();
        RuzIRE::ResetRewardedForTests();
    }
    void TearDown() override {
        wiring::UnwireCores();
        wiring::UnwireFoundation();
        road.reset();
        RuzIRE::ResetRewardedForTests();
        KitTooltipManager::ResetForTests();
        GameData::Install(nullptr);
        engine.reset();
        MediationManager::ResetStatics();
        AdsSettings::Reset();
        platform::Services::Reset();
        KitVariableRegistry::ResetAll();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::DeviceClock::Reset();
        platform::Time::SetTimeScale(1.f);
    }

    GameData& Player() { return *GameData::Instance(); }
    platform::DeviceStore& Store() { return *engine->Store(); }
    void SetRemote(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }
    void SetRemoteInt(const std::string& key, int32_t value) { Store().SetInt(key, value); }
    // The mediation manager started on the embedded network (see MediationRoad).
    MediationRoad& StartMediation(MediationRoad::Outcome outcome = MediationRoad::Outcome::Earned, bool fill = true) {
        road = std::make_unique<MediationRoad>(*engine, outcome, fill);
        EXPECT_TRUE(road->Started());
        return *road;
    }
    // The interstitials the network was asked to show, in order (placements).
    static std::vector<std::string> InterstitialPlacements() {
        std::vector<std::string> placements;
        for (const auto& ad : MediationRoad::Network().ShownAds())
            if (ad.format == "INTER") placements.push_back(ad.placement);
        return placements;
    }

    TempDir data;
    TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<MediationRoad> road;
};

}  // namespace test
