/*
 * Gives each test a fresh engine, player record and event configuration, and undoes its changes to
 * global state afterwards. A test usually adjusts the stages with SetStages, writes progress
 * through Save and then calls Open, so that the popup reads the prepared state as it opens. From
 * there RunUntil moves the frame clock until a condition holds, and Presentation finds the reward
 * popup that the flow has shown. The services, storages, clock, time zone and templates are shared
 * by the whole process, so whatever SetUp installs needs its counterpart in TearDown.
 */
#pragma once
// The Thanksgiving screen's tests: an engine on a device at UTC+7 on 21 November 2026, a player at
// level 30 who has seen the tutorial, a small configuration installed in place of the shipped one
// and a few English terms. Two stages:
//   stage 0: A coins >= 10, B boosters >= 2        reward 50 coins
//   stage 1: C hard levels >= 1                    reward 1 AddSlot (+ 1 CASilver with cardPack)
//   final reward: 500 coins
// The popup's and the reward presentation's templates are registered and taken back at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/seasonal/ThanksGivingService.h"
#include "events/seasonal/ThanksGivingTrackingService.h"
#include "events/seasonal/ui/ThanksGivingPopup.h"
#include "events/seasonal/ui/ThanksGivingWidgets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/EventSystem.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UICustomInputModule.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace thanksgiving_ui_test {

inline std::shared_ptr<const ThanksGivingMission> Mission(const char* id, MissionType type, int32_t target) {
    auto mission = std::make_shared<ThanksGivingMission>();
    mission->missionId = id;
    mission->missionType = type;
    mission->targetAmount = target;
    return mission;
}

class ThanksGivingUiTest : public ::testing::Test {
  protected:
    static constexpr const char* kTemplates[] = {ThanksGivingPopup::TemplateName, "ThanksGivingMissionUI",
                                                 PurchaseSuccessPopup::TemplateName};

    void SetUp() override {
        // The zone is set before the clock because the local time below is converted through it:
        // 10:00 at UTC+7 becomes 03:00 UTC.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(
            platform::DateTime(2026, 11, 21, 10, 0, 0, platform::DateTimeKind::Local).ToUniversalTime());
        const auto folder = resources.path() / "Localization";
        std::filesystem::create_directories(folder);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before LoadFrom reads the folder.
        std::ofstream(folder / "English.json") << R"({"name": "English", "code": "en", "order": 0, "terms": {
            "THANKSGIVING_LOCKED_STAGE": "locked", "THANKSGIVING_CLAIMED_DISH": "claimed",
            "THANKSGIVING_COMPLETE_DISH": "cook it", "THANKSGIVING_COMPLETE_STAGE": "cook all",
            "THANKSGIVING_MISSION_42": "Collect {[PARAM_0]} coins"}})";
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::LocalizationManager::Instance().LoadFrom(folder);
        // Taps reach the popups through the scene's event system, as in the game.
        auto* events = platform::GameObject::Create("EventSystem");
        events->AddComponent<platform::EventSystem>();
        events->AddComponent<UICustomInputModule>();
        // These stores are static, so progress cached by an earlier test would otherwise show up
        // in this one.
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 30;
        record->isShowedThanksGivingTutorial = true;
        // The record is moved away here; its fields have to be set before this line, and later
        // code reads it through GameData::Instance().
        GameData::Install(std::move(record));
        // The object has to exist before SetStages, which writes through the config pointer.
        config = platform::ScriptableObject::CreateInstance<ThanksGivingConfig>();
        SetStages(false);
        ThanksGivingService::SetConfig(config);
        // Names are noted before the registrations below. Checked afterwards, all of them would be
        // present, added would stay empty and nothing would be taken back.
        for (const char* name : kTemplates)
            if (!platform::Templates::Has(name)) added.push_back(name);
        ThanksGivingPopup::RegisterTemplates();
        PurchaseSuccessPopup::RegisterTemplate();
    }
    void TearDown() override {
        TooltipContainer::ResetForTests();
        ThanksGivingPopup::cardAlbumInEventProbe = nullptr;
        ThanksGivingService::SetConfig(nullptr);
        ThanksGivingTrackingService::ResetRunState();
        GameData::Install(nullptr);
        // The engine goes before the templates are unregistered, and only the names noted in SetUp
        // are removed, so templates that were there beforehand stay registered.
        engine.reset();
        for (const std::string& name : added) platform::Templates::Unregister(name);
        // Loading without a folder replaces the few terms read from the temporary directory.
        platform::LocalizationManager::Instance().LoadFrom();
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // Replaces the stage list as a whole, so a test may call it again after SetUp without piling
    // up stages. The service was handed the same config object and needs no second SetConfig.
    void SetStages(bool cardPack) {
        ThanksGivingStage first;
        first.Id = 0;
        first.GameMission = {a, b};
        first.reward.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, 50)};
        ThanksGivingStage second;
        second.Id = 1;
        second.GameMission = {c};
        second.reward.rewards = std::vector<Reward>{Reward(Reward::Type::AddSlot, 1)};
        // The pack is added before the stages are copied into the configuration; added to the
        // local stage afterwards, it would not reach config.
        if (cardPack) second.reward.rewards->push_back(Reward(Reward::Type::CASilver, 1));
        config->stages = {first, second};
        config->finalReward.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, 500)};
    }
    // The edition's record, changed and saved (the rules change only a saved record).
    std::shared_ptr<ThanksGivingPayload> Save(const std::function<void(ThanksGivingPayload&)>& change) {
        // The change is made on the payload the service hands out and then saved, so fields the
        // callback leaves alone keep their values. Tests call this before Open so that the opening
        // sees the result.
        auto payload = ThanksGivingService::GetPayLoad();
        change(*payload);
        ThanksGivingService::SavePayLoad(payload);
        return payload;
    }
    ThanksGivingPopup* Open() {
        auto* popup = FrameManager::Instance()->Push<ThanksGivingPopup>(ThanksGivingPopup::TemplateName);
        // Two frames let the popup's opening work begin. They run even when Push returns null, so
        // callers check the result, and a clock read after Open is already two frames past the
        // push.
        engine->RunFrames(2);
        return popup;
    }
    PurchaseSuccessPopup* Presentation() {
        // Stays null when no presentation is active, which is how tests tell that nothing is
        // showing. The lookup is made afresh on each call, so a later showing is found too.
        PurchaseSuccessPopup* shown = nullptr;
        FrameManager::Instance()->TryFindActiveFrameOfType(shown);
        return shown;
    }
    // Frames until the condition holds, at most seconds of game time (60 frames a second).
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        // The product is cut to whole frames and one frame is added: 0.5 s gives 31 frames, 3 s
        // gives 181. The extra frame keeps a condition due exactly at the limit from being missed.
        return engine->RunUntil(done, static_cast<int>(seconds * 60) + 1);
    }

    // Both directories are declared before the engine, so they are destroyed after it, even if
    // TearDown has not released it.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    ThanksGivingConfig* config = nullptr;
    std::vector<std::string> added;
    // The targets are small so that a test meets them with a few saved counters: 12 coins pass 10,
    // 2 boosters meet 2 and 1 hard level meets 1.
    std::shared_ptr<const ThanksGivingMission> a = Mission("a", MissionType::CollectCoins, 10);
    std::shared_ptr<const ThanksGivingMission> b = Mission("b", MissionType::UseBooster, 2);
    std::shared_ptr<const ThanksGivingMission> c = Mission("c", MissionType::WinHardLevels, 1);
};

}  // namespace thanksgiving_ui_test
