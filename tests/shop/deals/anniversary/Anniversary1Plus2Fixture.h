#pragma once
// An anniversary one-plus-two player for the deal's tests: the deal switched on by the remote table,
// the backend ready, a returning player with no coins, inside an active cycle window (a day before to
// six days after now), on a device clock frozen at 10:00 local (UTC+7) on 18 December 2026. A test
// configures its strategies and makes its manager; TearDown destroys them and resets the player, the
// stores and the clock. Anniversary1Plus2SessionFixture adds what the popup's tests share.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "events/EventPayloadStorage.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/IAPManager.h"
#include "shop/deals/anniversary/Anniversary1Plus2Configs.h"
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"
#include "shop/deals/anniversary/Anniversary1Plus2Service.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Popup.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Timer.h"
#include "shop/offers/TimedOfferFixture.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace test {

class Anniversary1Plus2Fixture : public ::testing::Test {
  protected:
    // 18 December 2026, 10:00 at UTC+7.
    static inline const platform::DateTime Now0{2026, 12, 18, 3, 0, 0, platform::DateTimeKind::Utc};

    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(
            platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(Now0);
        engine =
            EngineWithTable(data.path(), resources.path(),
                            R"({"VariableName": "anniversary_1plus2", "Type": 1, "DefaultValue": "true"})");
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->coin = 0;
        GameData::Install(std::move(record));
        backend_test::RunUntilReady(*engine);
        cycles = platform::GameObject::Create("Cycles")->AddComponent<ListedCycles>();
        Window(true);
    }

    void TearDown() override {
        DestroyDeal();
        TempData::IsPauseUpdateCoinBar = false;
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        CommonHook::IAP::ClearAll();
        IAPManager::ResetLastProductsForTests();
        engine.reset();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // The manager, the cycles and the configuration, once.
    void DestroyDeal() {
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        if (cycles) platform::Object::DestroyImmediate(&cycles->gameObject());
        if (configs) platform::Object::DestroyImmediate(configs);
        manager = nullptr;
        cycles = nullptr;
        configs = nullptr;
    }

    // The deal's cycle window, from a day before now to six days after.
    void Window(bool active) {
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = Anniversary1Plus2Service::EventId;
        snapshot.joined = true;
        snapshot.isActiveNow = active;
        snapshot.cycleStartLocal = (Now0 - platform::TimeSpan::FromDays(1)).ToLocalTime();
        snapshot.cycleEndLocal = (Now0 + platform::TimeSpan::FromDays(6)).ToLocalTime();
        cycles->snapshots[Anniversary1Plus2Service::EventId] = snapshot;
    }

    static Anniversary1Plus2SegmentStrategy Strategy(int32_t segment,
                                                     std::vector<Anniversary1Plus2RewardStage> stages) {
        Anniversary1Plus2SegmentStrategy strategy;
        strategy.segment = segment;
        strategy.rewardStages = std::move(stages);
        return strategy;
    }
    void Configure(std::vector<Anniversary1Plus2SegmentStrategy> strategies) {
        configs = platform::ScriptableObject::CreateInstance<Anniversary1Plus2Configs>();
        configs->strategies = std::move(strategies);
    }

    static std::shared_ptr<Anniversary1Plus2Payload> Payload() {
        return Anniversary1Plus2Service::FindPayload();
    }
    static GameData& Data() { return *GameData::Instance(); }

    TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    ListedCycles* cycles = nullptr;
    Anniversary1Plus2Configs* configs = nullptr;
    Anniversary1Plus2Manager* manager = nullptr;
};

// The player above for the tests that show the popup: the tooltips, the countdowns' shared fallback
// start and the popup's statics reset, the purchase presentation's template registered, and a
// session started at a home show (StartFreshSession, once the test has configured segment 2).
class Anniversary1Plus2SessionFixture : public Anniversary1Plus2Fixture {
  protected:
    void SetUp() override {
        Anniversary1Plus2Fixture::SetUp();
        KitTooltipManager::ResetForTests();
        Anniversary1Plus2Timer::ResetForTests();
        Anniversary1Plus2Popup::ResetForTests();
        PurchaseSuccessPopup::RegisterTemplate();
    }

    void TearDown() override {
        DestroyDeal();
        MediationManager::ToggleIsShowingAds(false);
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        KitTooltipManager::ResetForTests();
        Anniversary1Plus2Timer::ResetForTests();
        Anniversary1Plus2Popup::ResetForTests();
        Anniversary1Plus2Fixture::TearDown();
    }

    // A new cycle's payload, a new segment-2 manager, and the home show that starts the session.
    void StartFreshSession() {
        platform::DeviceClock::SetUtcNow(Now0);
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        EventPayloadStorage::ForgetAll();
        Anniversary1Plus2Service::SavePayload(std::make_shared<Anniversary1Plus2Payload>(2));
        GameData::Instance()->SetIsAnniversary1Plus2SessionActive(false);
        manager = platform::GameObject::Create("Anniversary")->AddComponent<Anniversary1Plus2Manager>();
        manager->anniversary1Plus2Configs = configs;
        manager->EnableSystem(true);
        engine->RunFrames(2);
        CommonHook::Home::InvokeOnHomeAwake();
        CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::PrePopup);
        ASSERT_TRUE(manager->IsSessionRunning());
    }
};

}  // namespace test
