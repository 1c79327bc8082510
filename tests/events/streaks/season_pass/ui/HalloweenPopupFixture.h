/*
 * Builds a complete, isolated Halloween event for the screen tests that derive from it. SetUp
 * fixes the zone and clock, writes the remote table, configuration and terms to a temporary
 * folder, starts an engine on them, then installs a player and a cycle manager. Tests next call
 * Started to join the cycle with a chosen number of candies, and then open screens and run frames.
 * Much of the state lives in process-wide statics, so it is cleared both before and after each
 * test.
 */
#pragma once
// The Halloween candy event in an engine, for the pumpkin screen and the smash popup: five
// pumpkins of ten candies each (thresholds 0, 10, 20, 30, 40, 50), a started session at the given
// candies, the screens' templates and the terms they show. The device is at UTC+7 on 16 October
// 2026, 10:00, inside the remote window 1..31 October; the player is at level 20.
//
// Stage rewards:
//   1: 100 coins
//   2: 1 AddSlot, 1 Clean
//   3: 1 MagicBox, 200 coins, 2 AddSlot, 30 min hearts, 3 Clean, avatar 13 (six, every booster)
//   4: 1 MagicBox, 1 AddSlot, 1 Clean, 300 coins, 60 min hearts (five, every booster)
//   5: 500 coins, frame 10, 1 silver card pack
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/HalloweenPayload.h"
#include "events/cards/CardConfig.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/streaks/season_pass/ui/HalloweenBreakRewardPopup.h"
#include "events/streaks/season_pass/ui/HalloweenPopup.h"
#include "events/streaks/season_pass/ui/HalloweenTutorialPopup.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace halloween_popup_test {

using platform::DateTime;
using platform::DateTimeKind;

// Rows for the remote table, without enclosing brackets because WriteRemoteTable places them in
// it. The lifecycle value is itself JSON inside a string, hence the escaped quotes, and its dates
// are month and day without a year.
inline const char* kRemote = R"(
    {"VariableName": "halloween_event", "Type": 1, "DefaultValue": "true"},
    {"VariableName": "halloween_lifecycle", "Type": 2,
     "DefaultValue": "{\"eventId\":\"hallo_ween\",\"startEventTime\":\"10-01\",\"endEventTime\":\"10-31\"}"},
    {"VariableName": "turn_on_card_album", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "card_collection_feature", "Type": 1, "DefaultValue": "false"}
)";

// tokenRequired is the step from the stage before, not a running total: stage 3 opens at 0 + 10 +
// 10 + 10 = 30 candies. The type numbers match the names in the list above; type 0 with amount 100
// is the 100 coins of stage 1.
inline const char* kConfig = R"({"stages": [
    {"stage": 0, "tokenRequired": 0},
    {"stage": 1, "tokenRequired": 10, "rewardPreview": {"rewards": [{"type": 0, "amount": 100}]}},
    {"stage": 2, "tokenRequired": 10, "rewardPreview": {"rewards": [{"type": 2, "amount": 1}, {"type": 3, "amount": 1}]}},
    {"stage": 3, "tokenRequired": 10, "rewardPreview": {"rewards": [{"type": 4, "amount": 1}, {"type": 0, "amount": 200},
        {"type": 2, "amount": 2}, {"type": 1, "amount": 30}, {"type": 3, "amount": 3}, {"type": 8, "amount": 13}]}},
    {"stage": 4, "tokenRequired": 10, "rewardPreview": {"rewards": [{"type": 4, "amount": 1}, {"type": 2, "amount": 1},
        {"type": 3, "amount": 1}, {"type": 0, "amount": 300}, {"type": 1, "amount": 60}]}},
    {"stage": 5, "tokenRequired": 10, "rewardPreview": {"rewards": [{"type": 0, "amount": 500}, {"type": 21, "amount": 10},
        {"type": 13, "amount": 1}]}}]})";

// Base for the screen tests. A derived fixture that overrides SetUp or TearDown has to call these
// versions as well.
class HalloweenScreenTest : public ::testing::Test {
  protected:
    // The names SetUp looks up before registering, so that TearDown can remove what was added.
    static constexpr const char* kTemplates[] = {
        HalloweenPopup::TemplateName, HalloweenBreakRewardPopup::TemplateName,
        HalloweenTutorialPopup::TemplateName, "PurchaseSuccessPopup"};

    void SetUp() override {
        // The zone must be set before the clock, since converting local time to UTC uses it: 10:00
        // at UTC+7 becomes 03:00 UTC.
        platform::TimeZoneInfo::SetLocal(
            platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        SetLocalNow(DateTime(2026, 10, 16, 10, 0, 0, DateTimeKind::Local));
        // The files have to be in place before the engine starts and before the localization and
        // configuration are read.
        test::WriteRemoteTable(resources.path(), kRemote);
        WriteAsset("HalloweenConfig", kConfig);
        // The name climbs out of Configs into the sibling Localization folder, which LoadFrom
        // reads below.
        WriteAsset("../Localization/English", R"({"name": "English", "code": "en", "order": 0, "terms": {
            "HALLOWEEN_PUMPKIN": "Pumpkin {0}", "HALLOWEEN_PUMPKIN_MAX": "Last pumpkin",
            "HALLOWEEN_COLLECT": "{0} candies to go", "CONTINUE": "CONTINUE",
            "EVENT_MISMATCH_DATE_TIME": "clock mismatch"}})");
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::LocalizationManager::Instance().LoadFrom(resources.path() / "Localization");
        // Drops records cached in statics by an earlier test, so the event is read afresh from
        // this engine's folders.
        Forget();
        CardConfig::ForgetConfig();
        // Takes the event window from the remote rows, so it needs the engine that reads them and
        // must precede the cycle manager.
        EventCycleRemoteLifecycles::UpdateEventCycleFromServer();
        // If this fails, the test body is skipped, but TearDown still runs and restores the shared
        // state.
        ASSERT_NE(HalloweenConfig::Instance(), nullptr);
        HalloweenConfig::Instance()->Init();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 20;
        // The record is moved into GameData, so later changes go through GameData::Instance().
        GameData::Install(std::move(record));
        MakeCycleManager();
        // Runs before the registration below; afterwards every name would be present and templates
        // that were there earlier would be removed at the end.
        for (const char* name : kTemplates)
            if (!platform::Templates::Has(name)) added.push_back(name);
        HalloweenPopup::RegisterTemplates();
        PurchaseSuccessPopup::RegisterTemplate();
        RuzIRE::ClearSentEvents();
        KitTooltipManager::ResetForTests();
        TooltipContainer::ResetForTests();
    }
    void TearDown() override {
        KitTooltipManager::ResetForTests();
        TooltipContainer::ResetForTests();
        RuzIRE::ClearSentEvents();
        GameData::Install(nullptr);
        // The engine goes before the templates are unregistered, so no screen is still alive when
        // its template disappears.
        engine.reset();
        for (const std::string& name : added) platform::Templates::Unregister(name);
        platform::LocalizationManager::Instance().LoadFrom();  // the shipped tables again
        Forget();
        CardConfig::ForgetConfig();
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        // The clock and the zone are process-wide as well; left fixed, they would shift the dates
        // of later tests.
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // Clears the statics that outlive an engine: cached event indexes and payloads, the
    // clock-cheat flag and the candy counter kept for the popup.
    static void Forget() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        HalloweenService::_isTimeSkipper = false;
        TempData::PreHalloweenTokenCollectedForPopup = 0;
        TempData::UseUpdateHalloweenTokenCollectPopup = false;
    }
    // Converts with the local zone in force at the call, so it gives the intended instant only
    // after SetLocal.
    static void SetLocalNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }
    void WriteAsset(const std::string& name, const std::string& text) {
        auto file = resources.path() / "Configs" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // anything reads the file.
        std::ofstream(file) << text;
    }
    void MakeCycleManager() {
        auto config = std::make_shared<EventCycleConfigSO>();
        config->eventId = HalloweenService::EventId;
        config->schedule = std::make_shared<SeasonalSchedule>();
        database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        database->events = {config};
        auto* object = platform::GameObject::Create("EventCycleManager");
        // The object stays inactive while the manager is added and given its database, so the
        // manager starts up with its events in place.
        object->SetActive(false);
        object->AddComponent<EventCycleManager>()->database = database;
        object->SetActive(true);
    }
    // Joined through the home entry, started, at the candies; claimed: the stages above 0 claimed.
    HalloweenPayload* Started(int32_t candies, std::vector<int32_t> claimed = {}) {
        // Joins through the service instead of building a payload by hand, so the record has what
        // a real join puts there, such as stage 0 among the claimed.
        HalloweenService::TryInitCycleOnHomeEnter();
        HalloweenPayload* payload = HalloweenService::FindPayload();
        // No cycle could be joined, for instance outside the event window; tests assert on the
        // result before going on.
        if (!payload) return nullptr;
        payload->startedSession = true;
        payload->candies = candies;
        // Appended after what joining put in the list: passing {2} gives {0, 2}.
        for (int32_t stage : claimed) payload->claimed.push_back(stage);
        HalloweenService::SavePayload(payload);
        // Looked up again after the save, so the test holds the stored record and not a pointer
        // from before it.
        return HalloweenService::FindPayload();
    }
    HalloweenPopup* Open() { return FrameManager::Instance()->Push<HalloweenPopup>(); }
    template <class T>
    T* Showing() {
        // The pointer's type tells the frame manager which popup to look for. Null means that none
        // of that type is active.
        T* frame = nullptr;
        return FrameManager::Instance()->TryFindActiveFrameOfType(frame) ? frame : nullptr;
    }
    // Frames for the seconds of game time (the fixed 1/60 s step).
    void Run(double seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Exact match against the events recorded since SetUp cleared them.
    bool Sent(const std::string& name) const {
        for (const std::string& sent : RuzIRE::SentFirebaseEvents())
            if (sent == name) return true;
        return false;
    }

    // Members are destroyed in reverse order, so the folders, declared before the engine, are
    // removed after it.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    EventCycleDatabaseSO* database = nullptr;
    // Templates this fixture registered itself, in contrast to those that were already present.
    std::vector<std::string> added;
    // As a member it captures the log for the fixture's whole life, SetUp and TearDown included.
    platform::ScopedLogCapture log;
};

}  // namespace halloween_popup_test
