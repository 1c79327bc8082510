/*
 * Gives each test a running engine with a fixed clock and time zone, a remote event window, a
 * player and an event configuration, and clears the shared state afterwards. SetUp goes from the
 * outside in: zone and clock, then engine and backend, then the remote window, and last the cycle
 * manager and configuration that depend on them. A test shapes the content with SetStages, joins
 * and gets its record with Start, and then changes the record through SetAmount or plants a saved
 * text with StoreText. Rewards paid on the way are collected as text in a list. Much of this state
 * is static and outlives the engine, so it is cleared at both ends.
 */
#pragma once
// A fresh device store in UTC+7 with the umbrella missions switched on, their remote window
// 06-01..06-14, a cycle manager holding that window (06-01 00:00 .. 06-15 00:00 local), a player
// at level 30 and a configuration of the test's own (no channels; stage s pays s + 1 silver packs,
// the final reward one gold pack, recorded with their placements).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaEvents.h"
#include "events/seasonal/umbrella/UmbrellaService.h"
#include "events/seasonal/umbrella/UmbrellaTimeProvider.h"
#include "gameplay/TempData.h"
#include "level_flow/rewards/RewardTypeHandlers.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace umbrella_test {

using platform::DateTime;
using platform::DateTimeKind;

// The Local kind matters, because ToUniversalTime then applies the zone: 2 June 10:00 at UTC+7
// becomes 03:00 UTC.
inline DateTime Local(int y, int mo, int d, int h = 10) { return DateTime(y, mo, d, h, 0, 0, DateTimeKind::Local); }

class UmbrellaFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The zone must be set before the clock, since SetNow converts local time with it. The
        // engine is created after both and so starts at the test's time.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        SetNow(Local(2026, 6, 2));
        engine = test::EngineWithTable(dir.path(), resources.path(), kRows);
        backend_test::RunUntilReady(*engine);
        // This has to come before the remote window is loaded on the next line; clearing
        // afterwards would throw that window away.
        ForgetStatics();
        EventCycleRemoteLifecycles::UpdateEventCycleFromServer();
        GameData::Install(GameData::CreateGameData());
        GameData::Instance()->SetLevel(UmbrellaService::UnlockLevel);
        database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        auto schedule = std::make_shared<SeasonalSchedule>();
        schedule->eventStartTime = Local(2026, 6, 1, 0).ToUnixTimeSeconds();
        // The last day, 06-14, counts in full, so the end is the midnight after it: 14 days, or
        // 1,209,600 seconds, after the start.
        schedule->eventEndTime = Local(2026, 6, 15, 0).ToUnixTimeSeconds();
        auto event = std::make_shared<EventCycleConfigSO>();
        event->eventId = EventIds::Umbrella;
        event->schedule = schedule;
        database->events = {event};
        auto* object = platform::GameObject::Create("EventCycleManager");
        // The object is inactive while the manager is added, so that the manager wakes with its
        // database already assigned.
        object->SetActive(false);
        cycles = object->AddComponent<EventCycleManager>();
        cycles->database = database;
        object->SetActive(true);
        config = platform::ScriptableObject::CreateInstance<UmbrellaConfigSO>();
        config->globalMissions.resize(4);
        UmbrellaConfigSO::SetOverride(config);
        // The handlers pay nothing out; they note each grant and report success. Stage 1, for
        // example, leaves the type number followed by "x2@", the placement, "/" and the reason.
        // They capture this fixture, so they must be removed before it is gone.
        for (Reward::Type type : {Reward::Type::CASilver, Reward::Type::CAGold})
            RewardTypeHandlers().Add(
                type, RewardTypeHandler{[this](const Reward& reward, const RewardGrant& grant) {
                                            granted.push_back(std::to_string(static_cast<int>(reward.type)) +
                                                              "x" + std::to_string(reward.amount) + "@" +
                                                              grant.placement + "/" + grant.reason);
                                            return true;
                                        },
                                        {}});
    }
    void TearDown() override {
        RewardTypeHandlers().Remove(Reward::Type::CASilver);
        RewardTypeHandlers().Remove(Reward::Type::CAGold);
        UmbrellaConfigSO::SetOverride(nullptr);
        GameData::Install(nullptr);
        engine.reset();
        // Cleared again once the engine is gone, so that no cached record or remote window reaches
        // the next test.
        ForgetStatics();
        platform::Application::SetDevelopmentBuild(developmentBuild);
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // These caches and switches are static, so a new engine and an empty store do not reset them.
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        UmbrellaTimeProvider::ResetRunState();
        TempData::IsTimeSkipper = false;
    }
    static void SetNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }
    // Unix seconds already name an instant, so no zone conversion is involved here.
    static void SetNowUnix(int64_t unix) { platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(unix)); }
    platform::DeviceStore& Store() { return *engine->Store(); }
    static std::string Key() { return EventPayloadStorage::Key(EventIds::Umbrella); }
    // The saved record's text ("<none>" when none is saved).
    std::string SavedText() { return Store().GetString(Key(), "<none>"); }
    nlohmann::json Saved() { return nlohmann::json::parse(SavedText()); }
    // Stores a record's text as an earlier run left it (nothing cached).
    void StoreText(const std::string& text) {
        Store().SetString(Key(), text);
        // Without this the service could go on with the record it holds in memory and miss the new
        // text.
        EventPayloadStorage::ResetCache(EventIds::Umbrella);
    }

    // One stage per entry: the targets of mission ids 0 .. size - 1; stage s pays s + 1 silver packs.
    void SetStages(const std::vector<std::vector<int32_t>>& targets) {
        // Replaces the stages as a whole. {{5}, {8, 2}} gives stage 0 a target of 5 for mission 0
        // and one silver pack, and stage 1 targets of 8 and 2 for missions 0 and 1 and two silver
        // packs.
        config->stages.clear();
        for (size_t s = 0; s < targets.size(); ++s) {
            UmbrellaStageConfig stage;
            for (int32_t target : targets[s]) stage.missionTargets.push_back({target});
            stage.reward.rewards = std::vector<Reward>{Reward(Reward::Type::CASilver, static_cast<int32_t>(s) + 1)};
            config->stages.push_back(std::move(stage));
        }
        config->finalReward.rewards = std::vector<Reward>{Reward(Reward::Type::CAGold, 1)};
    }
    // Joined, with a fresh session.
    std::shared_ptr<UmbrellaPayload> Start() {
        // Joining comes first, so that the payload is set up for a cycle the player already takes
        // part in.
        cycles->EnsureJoined(EventIds::Umbrella);
        UmbrellaService::InitPayload();
        return UmbrellaService::GetPayLoad();
    }
    // Sets the counter outright, without the tracker or its channels, and saves it. The record is
    // used unchecked, so Start must have been called.
    void SetAmount(int32_t missionId, int32_t amount) {
        UmbrellaService::GetPayLoad()->GetProgress(missionId).currentAmount = amount;
        UmbrellaService::SavePayload();
    }

    // The lifecycle value is JSON held in a JSON string, hence the escaped quotes. Its dates are
    // whole days: the end "06-14" matches the schedule's 06-15 00:00.
    static constexpr const char* kRows = R"(
        {"VariableName": "party_duties", "Type": 1, "DefaultValue": "true"},
        {"VariableName": "party_duties_lifecycle", "Type": 2,
         "DefaultValue": "{\"eventId\":\"party_duties\",\"startEventTime\":\"06-01\",\"endEventTime\":\"06-14\"}"})";

    // Both folders are declared before the engine, so they are destroyed after it.
    test::TempDir dir;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    // The fixture does not own these three objects and does not delete them.
    EventCycleDatabaseSO* database = nullptr;
    EventCycleManager* cycles = nullptr;
    UmbrellaConfigSO* config = nullptr;
    std::vector<std::string> granted;
    // Read when the fixture is constructed, before SetUp, so a test may change the switch and
    // TearDown can still restore it.
    const bool developmentBuild = platform::Application::isDevelopmentBuild();
};

}  // namespace umbrella_test
