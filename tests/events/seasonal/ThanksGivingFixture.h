/*
 * Builds the world a Thanksgiving test runs in and takes it down again. SetUp starts an engine on
 * the remote rows, waits until it is ready, loads the event window and connects a cycle manager
 * and an empty configuration to the service. A test fills the configuration, calls Enter() to get
 * the edition's payload, moves the clock with SetNow() and reads what was sent through Values()
 * and Count(). Much of this state is static, so ForgetStatics() runs on both sides of a test.
 */
#pragma once
// A fresh device store in UTC+7 with Thanksgiving switched on, its remote window 11-20..11-30, a
// cycle manager holding that window (11-20 00:00 .. 12-01 00:00 local), a player record and a small
// configuration the test fills; the analytics layer's events are recorded from the start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/seasonal/ThanksGivingService.h"
#include "events/seasonal/ThanksGivingTrackingService.h"
#include "gameplay/TempData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace thanksgiving_test {

using platform::DateTime;
using platform::DateTimeKind;

// The result has local kind and means a moment only together with the zone set in SetUp: 11-21
// 10:00 at UTC+7 is 03:00 UTC.
inline DateTime Local(int mo, int d, int h = 10, int mi = 0) {
    return DateTime(2026, mo, d, h, mi, 0, DateTimeKind::Local);
}

inline std::shared_ptr<const ThanksGivingMission> Mission(MissionType type, int32_t target) {
    auto mission = std::make_shared<ThanksGivingMission>();
    // The id is built from kind and target, so CollectCoins with 200 becomes "3_200". Two missions
    // with the same kind and target get the same id.
    mission->missionId = std::to_string(static_cast<int>(type)) + "_" + std::to_string(target);
    mission->missionType = type;
    mission->targetAmount = target;
    return mission;
}

inline ThanksGivingStage Stage(int32_t id, std::vector<std::shared_ptr<const ThanksGivingMission>> missions,
                               int32_t coins) {
    ThanksGivingStage stage;
    stage.Id = id;
    stage.GameMission = std::move(missions);
    stage.reward.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, coins)};
    return stage;
}

class ThanksGivingFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The zone comes first, because SetNow() and the schedule below convert local times with
        // it.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        SetNow(Local(11, 21));
        engine = test::EngineWithTable(dir.path(), resources.path(), kRows);
        backend_test::RunUntilReady(*engine);
        ForgetStatics();
        platform::Services::EmbeddedAnalytics().ClearRecords();
        // Has to follow ForgetStatics(), which resets the remote lifecycles, and the wait for the
        // backend, which makes the rows available.
        EventCycleRemoteLifecycles::UpdateEventCycleFromServer();
        GameData::Install(GameData::CreateGameData());
        database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        auto schedule = std::make_shared<SeasonalSchedule>();
        schedule->eventStartTime = Local(11, 20, 0).ToUnixTimeSeconds();
        schedule->eventEndTime = Local(12, 1, 0).ToUnixTimeSeconds();
        auto event = std::make_shared<EventCycleConfigSO>();
        event->eventId = ThanksGivingService::EventId;
        event->schedule = schedule;
        database->events = {event};
        auto* object = platform::GameObject::Create("EventCycleManager");
        // The object stays inactive until the component has its database, so the manager does not
        // become active without one.
        object->SetActive(false);
        cycles = object->AddComponent<EventCycleManager>();
        cycles->database = database;
        object->SetActive(true);
        config = platform::ScriptableObject::CreateInstance<ThanksGivingConfig>();
        // The service and the test share this one object, so stages added through config later are
        // seen by the service as well.
        ThanksGivingService::SetConfig(config);
    }
    void TearDown() override {
        // The service lets go of the configuration while the engine still exists.
        ThanksGivingService::SetConfig(nullptr);
        GameData::Install(nullptr);
        engine.reset();
        ForgetStatics();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        ThanksGivingTimeProvider::ResetRunState();
        ThanksGivingTrackingService::ResetRunState();
        TempData::IsTimeSkipper = false;
        RuzIRE::ClearSentEvents();
    }
    static void SetNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }

    // Joined, and the home entry made the edition's payload.
    std::shared_ptr<ThanksGivingPayload> Enter() {
        // Joining comes first, so that the home entry finds a joined edition to make the payload
        // for.
        cycles->EnsureJoined(ThanksGivingService::EventId);
        ThanksGivingService::ProcessCycleOnHomeEnter();
        return ThanksGivingService::FindPayLoad();
    }
    // The event's analytics entry (the analytics layer made on first use).
    static FeatureData& Feature() {
        // Called for its effect alone: the data read on the next line needs the analytics layer to
        // exist.
        Metricove::Instance();
        return *Metricove::Data().GetFeatureData(FeatureType::thanksgiving);
    }
    // One parameter of every sent event of that name, as text.
    static std::vector<std::string> Values(const char* event, const char* name) {
        // Events without the parameter add nothing, so the list can be shorter than Count() and
        // its positions need not match those of the events.
        std::vector<std::string> values;
        for (const auto& e : platform::Services::EmbeddedAnalytics().Events(event))
            for (const auto& p : e.parameters)
                if (p.name == name) {
                    // Text is taken as it is and a whole number is written out, 3 as "3". A value
                    // of another type is left out.
                    if (const auto* text = std::get_if<std::string>(&p.value))
                        values.push_back(*text);
                    else if (const auto* number = std::get_if<int64_t>(&p.value))
                        values.push_back(std::to_string(*number));
                }
        return values;
    }
    static size_t Count(const char* event) { return platform::Services::EmbeddedAnalytics().Events(event).size(); }

    // The lifecycle value is JSON held in a JSON string, hence the escaped quotes. Its dates are
    // month and day without a year.
    static constexpr const char* kRows = R"(
        {"VariableName": "thanks_giving", "Type": 1, "DefaultValue": "true"},
        {"VariableName": "thanksgiving_lifecycle", "Type": 2,
         "DefaultValue": "{\"eventId\":\"thanks_giving\",\"startEventTime\":\"11-20\",\"endEventTime\":\"11-30\"}"})";

    // Both folders are declared before the engine and so are destroyed after it.
    test::TempDir dir;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    // The fixture does not delete these three objects, and it does not use them once the engine is
    // reset.
    EventCycleDatabaseSO* database = nullptr;
    EventCycleManager* cycles = nullptr;
    ThanksGivingConfig* config = nullptr;
};

using V = std::vector<std::string>;

}  // namespace thanksgiving_test
