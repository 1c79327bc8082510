#pragma once
// A player at level 60 inside the Nightmare event's built-in window (6 to 13 November 2026), the
// event switched on, real time frozen, no network and no trusted time until a case asks for them,
// and a fake leaderboard client that holds every call. TearDown puts back every static the
// service touches.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/leaderboard/DizivUdedaruveProfileSync.h"
#include "events/nightmare/leaderboard/FakeLbApi.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace test {

class DizivUdedaruveServiceFixture : public ::testing::Test {
  protected:
    using DateTime = platform::DateTime;
    using TimeSpan = platform::TimeSpan;
    static inline const DateTime WindowStart{2026, 11, 6, 0, 0, 0, platform::DateTimeKind::Utc};
    static inline const DateTime WindowEnd{2026, 11, 13, 0, 0, 0, platform::DateTimeKind::Utc};
    static inline const DateTime InWindow{2026, 11, 7, 10, 0, 0, platform::DateTimeKind::Utc};

    void SetUp() override {
        wasDevelopment = platform::Application::isDevelopmentBuild();
        platform::Application::SetDevelopmentBuild(true);
        platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
        platform::DeviceClock::SetTickCount64(1'000'000);
        platform::DeviceClock::SetUtcNow(InWindow);
        engine = EngineWithTable(data.path(), resources.path(),
                                 R"({"VariableName": "diziv_udedaruve_config", "Type": 2, "DefaultValue": ""},
                                    {"VariableName": "diziv_udedaruve_lifecycle", "Type": 2, "DefaultValue": ""})");
        Store().SetString(DizivUdedaruveService::ConfigRemoteKey, R"({"enable":true})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 60;
        GameData::Install(std::move(record));
        ResetStatics();
        // The cases assert on the sync requests they cause: none is left from an earlier case.
        CloudSyncService::ClearRequests();
    }
    void TearDown() override {
        ResetStatics();
        DizivUdedaruveLbAuth::SetCloudSyncAvailable(false);
        CloudSyncService::ClearRequests();
        TempData::IsNightmareLevel = false;
        TempData::NightmareTokensEarned = 0;
        TempData::NightmareTokensCredited = false;
        TempData::NightmareRankBeforeRun = 0;
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::Application::SetDevelopmentBuild(wasDevelopment);
    }
    static void ResetStatics() {
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        DizivUdedaruveService::HasWonNormalLevelSinceLevelStart = false;
        DizivUdedaruveLeaderboardView::ResetForTests();
        DizivUdedaruveProfileSync::Reset();
        DizivUdedaruveAttempt::ResetForTests();
        DizivUdedaruveLbAuth::ResetForTests();
    }

    // A listener on one of the service's static notifications for the guard's lifetime, so a
    // failed assertion does not leave it behind for the next case.
    class Listening {
      public:
        Listening(platform::Event<>& event, std::function<void()> onRaised)
            : event_(event), handle_(std::move(onRaised)) {
            event_.Add(handle_);
        }
        ~Listening() { event_.Remove(handle_); }
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;

      private:
        platform::Event<>& event_;
        platform::Event<>::Callback handle_;
    };

    // Real time since start, as the engine counts it, moves on by `seconds`.
    void Elapse(double seconds) { engine->Tick(seconds); }

    platform::DeviceStore& Store() { return *engine->Store(); }
    std::string Stored() { return Store().GetString(DizivUdedaruveService::PayloadKey, ""); }
    bool StoredHas(const std::string& text) { return Stored().find(text) != std::string::npos; }
    static void Online(bool online) {
        platform::Network::SetReachability(online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : platform::NetworkReachability::NotReachable);
    }
    // Trusted time known from now on, at `utc` (later calls move it, as the developer shift does).
    void Trust(DateTime utc) {
        if (!provider) {
            provider = platform::GameObject::Create("TrustTimeProvider")->AddComponent<TrustTimeProvider>();
            provider->HandleSuccess(platform::DateTimeOffset(utc));
            return;
        }
        provider->SetDebugTargetTime(utc.ToUnixTimeSeconds());
    }
    // A joined payload of the current leaderboard event, saved.
    static std::shared_ptr<DizivUdedaruvePayload> Joined(bool confirmed, int32_t tokens = 0) {
        auto payload = std::make_shared<DizivUdedaruvePayload>();
        payload->joined = true;
        payload->joinConfirmed = confirmed;
        payload->joinLevel = 57;
        payload->joinUtcUnix = InWindow.ToUnixTimeSeconds();
        payload->confirmedTokens = tokens;
        DizivUdedaruveService::SavePayload(payload);
        return payload;
    }
    static DizivUdedaruveLbResult Ok() { return {}; }
    static DizivUdedaruveLbResult Fail(DizivUdedaruveLbError error) { return DizivUdedaruveLbResult::Fail(error); }
    static DizivUdedaruveLbState State(DateTime now, DateTime start, DateTime end) {
        DizivUdedaruveLbState state;
        state.ServerNowMs = now.ToUnixTimeMilliseconds();
        state.StartAtMs = start.ToUnixTimeMilliseconds();
        state.EndAtMs = end.ToUnixTimeMilliseconds();
        state.Joined = true;
        return state;
    }

    TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    TrustTimeProvider* provider = nullptr;
    FakeLbApi lb;
    bool wasDevelopment = true;
};

}  // namespace test
