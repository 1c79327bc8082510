#pragma once
// A fresh device store with the two welcome-back remote rows, a ready analytics backend, trusted
// time at day 20600 noon UTC (moved by the test with SetNow), a player record, the built-in gift
// asset and one service. The analytics events are recorded from the start.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "analytics/Metricove.h"
#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace welcome_back_test {

constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;
// Day 20600, 12:00:00 UTC.
constexpr int64_t kNoon = 20'600 * kDay + 12 * kHour;

inline int64_t At(int64_t day, int64_t hour, int64_t minute = 0, int64_t second = 0) {
    return day * kDay + hour * kHour + minute * 60 + second;
}

class WelcomeBackFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(kNoon));
        engine = test::EngineWithTable(dir.path(), resources.path(), kRows);
        backend_test::RunUntilReady(*engine);
        Metricove::Instance();
        platform::Services::EmbeddedAnalytics().ClearRecords();
        GameData::Install(GameData::CreateGameData());
        TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(kNoon));
        SetNow(kNoon);
        config = platform::ScriptableObject::CreateInstance<WelcomeBackConfigSO>();
        WelcomeBackConfigSO::SetOverride(config);
        service = std::make_unique<WelcomeBackService>(config);
    }
    void TearDown() override {
        service.reset();
        WelcomeBackConfigSO::SetOverride(nullptr);
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
    }

    // Trusted time (and the device's wall clock) at unixSeconds; forward only, as the game's clock.
    static void SetNow(int64_t unixSeconds) {
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(unixSeconds));
        TrustTimeProvider* provider = TrustTimeProvider::Instance();
        int64_t offset = provider->SetOffsetTime(unixSeconds);
        // The shift is whole seconds against a fractional run time: correct what it truncated.
        for (int tries = 0; tries < 3 && WelcomeBackService::Now() != unixSeconds; ++tries) {
            offset += unixSeconds - WelcomeBackService::Now();
            provider->SetDirectOffsetTime(offset);
        }
        ASSERT_EQ(WelcomeBackService::Now(), unixSeconds);
    }

    static GameData& Record() { return *GameData::Instance(); }
    static WelcomeBackState& State() { return GameData::Instance()->WelcomeBack(); }
    // A cycle opened as the rules open one: nothing claimed, nothing shown.
    static void OpenCycle(WelcomeBackTier tier, int32_t offlineDays = 15,
                          std::string id = "0123456789abcdef0123456789abcdef") {
        WelcomeBackState& state = State();
        state.version = 1;
        state.lastActiveUtc = WelcomeBackService::Now();
        state.cycleId = std::move(id);
        state.tier = tier;
        state.offlineDays = offlineDays;
        state.claimedSteps = 0;
        state.lastClaimUtc = 0;
        state.firstShownUtc = 0;
    }
    // The remote copy the game reads for the key, as a fetch leaves it in the store.
    static void SetRemote(const char* key, const std::string& value) { GameData::SetString(key, value); }

    // One parameter of every sent event of that name, as text.
    static std::vector<std::string> Values(const char* event, const char* name) {
        std::vector<std::string> values;
        for (const auto& e : platform::Services::EmbeddedAnalytics().Events(event))
            for (const auto& p : e.parameters)
                if (p.name == name) {
                    if (const auto* text = std::get_if<std::string>(&p.value))
                        values.push_back(*text);
                    else if (const auto* number = std::get_if<int64_t>(&p.value))
                        values.push_back(std::to_string(*number));
                }
        return values;
    }
    static size_t Count(const char* event) {
        return platform::Services::EmbeddedAnalytics().Events(event).size();
    }

    static constexpr const char* kRows = R"(
        {"VariableName": "welcome_back_short_config", "Type": 2, "DefaultValue": ""},
        {"VariableName": "welcome_back_long_config", "Type": 2, "DefaultValue": ""})";

    test::TempDir dir;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    WelcomeBackConfigSO* config = nullptr;
    std::unique_ptr<WelcomeBackService> service;
};

using V = std::vector<std::string>;

}  // namespace welcome_back_test
