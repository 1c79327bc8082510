#pragma once
// An engine with a temporary data directory and a remote-value table that holds the ad switches,
// for the ads tests. Remote values are set the way a fetch leaves them: in the device store under
// the key itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "ads/rules/MaxUserDataService.h"
#include "boot/wiring/Wiring.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace test {

class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Other fixtures start the mediation, which passes the identity on and keeps the result:
        // the cases here read that result from a fresh start.
        MaxUserDataService::ResetForTests();
        MediationManager::SetUserData(std::nullopt);
        // What the ads and the events reach above them comes through the boot's wiring.
        wiring::Cores();
        engine = EngineWithTable(data.path(), resources.path(), R"(
            {"VariableName": "show_open_ads", "Type": 1, "DefaultValue": "true"},
            {"VariableName": "show_open_ads_first_open", "Type": 1, "DefaultValue": "true"},
            {"VariableName": "hien_qc", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "inter_no_ads_daily_count", "Type": 2, "DefaultValue": "3,2"},
            {"VariableName": "inter_no_ads_option", "Type": 1, "DefaultValue": "true"},
            {"VariableName": "new_sdk_v4_configs", "Type": 2, "DefaultValue": ""},
            {"VariableName": "show_banner_max", "Type": 1, "DefaultValue": "true"},
            {"VariableName": "banner_gameplay", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "show_ads_rrday_based", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "lv_show_banner", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "bn_grace_period", "Type": 0, "DefaultValue": "0"})");
    }
    void TearDown() override {
        wiring::UnwireCores();
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
        MaxUserDataService::ResetForTests();
        MediationManager::SetUserData(std::nullopt);
        MediationManager::IsInitialize = false;
        RuzIRE::HideBanner();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    platform::DeviceStore& Store() { return *engine->Store(); }
    void SetRemoteBool(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }
    GameData& InstallPlayer() {
        GameData::Install(GameData::CreateGameData());
        return *GameData::Instance();
    }

    TempDir data;
    TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace test
