/*
 * Builds a complete shop world in SetUp, in dependency order: clock and resource files, engine,
 * player record, language, and last the configuration with the manager that reads it. Tests then
 * shape the saved payload through StartPack or TouchGuardOnly and move time in two independent
 * ways: MoveClock shifts the device clock, Frames ticks the engine. Root objects made through Make
 * are remembered in a list, and TearDown destroys them before the manager, the configuration and
 * the engine, then resets the static state that would leak into the next test.
 */
#pragma once
// A purchase-bonus player for the screens: the feature switched on, level 25, on a device clock
// frozen at 10:00 local (UTC+7) on 4 August 2026, the shipped English table, and a manager holding a
// set-1 strategy of the test's own. The pack's age is set on the saved record; the screens' real time
// is the engine's frame clock (1/60 s a frame), so tests step frames and never sleep.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "framework/events/CommonHook.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "shop/IAPManager.h"
#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/PurchaseBonusPayload.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusTimer.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace test {

class PurchaseBonusUiFixture : public ::testing::Test {
  protected:
    using DateTime = platform::DateTime;
    using TimeSpan = platform::TimeSpan;

    void SetUp() override {
        // With the zone fixed at +7, the 03:00 UTC set on the next line reads as 10:00 local on
        // any machine that runs the tests.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime(2026, 8, 4, 3, 0, 0, platform::DateTimeKind::Utc));
        // copy_file does not create missing parent folders, so the directory has to exist before
        // the table is copied.
        std::filesystem::create_directories(resources.path() / "Localization");
        std::filesystem::copy_file(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Localization" / "English.json",
                                   resources.path() / "Localization" / "English.json");
        engine = EngineWithTable(data.path(), resources.path(),
                                 R"({"VariableName": "purchase_bonus", "Type": 1, "DefaultValue": "true"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 25;
        GameData::Install(std::move(record));
        localization.LoadFrom(resources.path() / "Localization");
        localization.SetCurrentLanguage("English");
        // This hands out the address of a member, so TearDown must clear the instance before the
        // fixture is destroyed.
        platform::LocalizationManager::SetInstance(&localization);
        KitTooltipManager::ResetForTests();
        // The rollback fallback start is static and shared by the countdowns, so a value left by
        // an earlier test would shift the texts of this one.
        PurchaseBonusTimer::ResetForTests();

        configs = platform::ScriptableObject::CreateInstance<PurchaseBonusConfigs>();
        configs->strategies = std::vector<PurchaseBonusStrategy>{Strategy()};
        configs->caStrategies = std::vector<PurchaseBonusStrategy>{};
        // Switched on after the configuration is in place, so it never looks for the shipped asset.
        managerObject = platform::GameObject::Create("PurchaseBonusManager");
        manager = managerObject->AddComponent<PurchaseBonusManager>();
        manager->purchaseBonusConfigs = configs;
        manager->EnableSystem(true);
    }

    // Screen objects go first because they may still leave listeners on the manager and the
    // language manager. The configuration goes after the manager that points to it, and the engine
    // only once the objects are gone.
    void TearDown() override {
        for (platform::GameObject* object : objects) platform::Object::DestroyImmediate(object);
        objects.clear();
        // A test may destroy the manager itself to see what outlives it; it must then set
        // managerObject to null, or the object would be destroyed twice.
        if (managerObject) platform::Object::DestroyImmediate(managerObject);
        if (configs) platform::Object::DestroyImmediate(configs);
        TooltipContainer::ResetForTests();
        KitTooltipManager::ResetForTests();
        PurchaseBonusTimer::ResetForTests();
        platform::LocalizationManager::SetInstance(nullptr);
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        CommonHook::IAP::ClearAll();
        IAPManager::ResetLastProductsForTests();
        engine.reset();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // The set-1 strategy: tier 1 plain rewards, tier 2 a chest beside a booster, tier 3 a card pack,
    // tier 4 a non-positive discount and no product.
    static PurchaseBonusStrategy Strategy() {
        PurchaseBonusStrategy strategy;
        strategy.set = 1;
        strategy.rewardStages = std::vector<PurchaseBonusRewardStage>{
            Stage(1, "puzzle.tanglory.mirthwind.recurring_purchasebonus_2", 12.5f,
                  {Plain({{Reward::Type::Coins, 500},
                          {Reward::Type::HeartTime, 90},
                          {Reward::Type::MagicBox, 2},
                          {Reward::Type::AddSlot, 1},
                          {Reward::Type::Clean, 3}})}),
            Stage(2, "puzzle.tanglory.mirthwind.recurring_purchasebonus_3", 13.5f,
                  {Chest({{Reward::Type::Clean, 1}, {Reward::Type::Coins, 100}, {Reward::Type::AddSlot, 2}}),
                   Plain({{Reward::Type::MagicBox, 2}})}),
            Stage(3, "puzzle.tanglory.mirthwind.recurring_purchasebonus_4", 0.4f, {Plain({{Reward::Type::CAGold, 1}})}),
            Stage(4, "", -5.f, {Plain({{Reward::Type::Coins, 10}})}),
        };
        return strategy;
    }
    // Set is fixed at 1 to match strategy.set, and the pack name is built from set and tier: tier
    // 2 gives "purchase_bonus_1_2".
    static PurchaseBonusRewardStage Stage(int32_t tier, std::string productId, float discount,
                                          std::vector<RewardPreview> rewards) {
        PurchaseBonusRewardStage stage;
        stage.set = 1;
        stage.tier = tier;
        stage.productId = std::move(productId);
        stage.packName = "purchase_bonus_1_" + std::to_string(tier);
        stage.discount = discount;
        stage.rewards = std::move(rewards);
        return stage;
    }
    static RewardPreview Plain(std::vector<Reward> rewards) {
        RewardPreview preview;
        preview.rewards = std::move(rewards);
        return preview;
    }
    // A chest is the same reward list as Plain with chestType set on top; Plain leaves that field
    // at its default.
    static RewardPreview Chest(std::vector<Reward> rewards) {
        RewardPreview preview = Plain(std::move(rewards));
        preview.chestType = ChestType::Level1;
        return preview;
    }

    // A pack that started showing `age` ago, the clock guard touched now.
    void StartPack(TimeSpan age) {
        auto payload = PurchaseBonusService::GetPayLoad();
        // An age of 25 hours on the starting clock records 09:00 on 3 August, so a 24-hour pack is
        // already over; an age of 1 hour leaves 23 hours to run.
        payload->SetStartShowPopupTime(DateTime::Now() - age);
        // The guard remembers the present local time, so a later MoveClock with a negative span
        // puts the clock behind it and the login time stops being valid.
        PurchaseBonusService::TouchLastSeenLocalTime(*payload);
        PurchaseBonusService::SavePayLoad(payload);
    }
    // Only the clock guard: no pack start recorded.
    void TouchGuardOnly() {
        auto payload = PurchaseBonusService::GetPayLoad();
        PurchaseBonusService::TouchLastSeenLocalTime(*payload);
        PurchaseBonusService::SavePayLoad(payload);
    }
    // A negative span rolls the clock back. No frame runs here, so a display changes only after a
    // tick or a manager event.
    static void MoveClock(TimeSpan by) { platform::DeviceClock::Advance(by); }
    // Frames of 1/60 s of real (and game) time.
    void Frames(int count) {
        // The device clock stays where it is during these ticks. 62 frames are about 1.03 s, just
        // enough for a one-second real-time ticker to fire once.
        for (int i = 0; i < count; ++i) engine->Tick();
    }
    platform::GameObject* Make(const std::string& name, platform::Transform* parent = nullptr) {
        platform::GameObject* object = platform::GameObject::Create(name, parent);
        // Only roots are recorded, since a child is destroyed together with its parent.
        if (!parent) objects.push_back(object);
        return object;
    }

    TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    platform::LocalizationManager localization;
    PurchaseBonusConfigs* configs = nullptr;
    platform::GameObject* managerObject = nullptr;
    PurchaseBonusManager* manager = nullptr;
    // Raw pointers to the roots that TearDown destroys. A test that destroys one early must also
    // remove it from here, as the timer tests do with clear().
    std::vector<platform::GameObject*> objects;
};

}  // namespace test
