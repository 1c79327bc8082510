/*
 * SetUp builds the player's world in layers: zone and clock, engine and remote table, saved
 * record, language, then the event window and the manager that works from it. The window is a
 * snapshot held by a fake cycle manager; Window writes it and MoveClock rewrites it, so its
 * time-dependent fields match the clock of the last write. StartSession puts a sale session into
 * the saved payload instead. Clock and frames move separately: MoveClock runs no frame, and Frames
 * leaves the snapshot as it is. TearDown destroys the objects before the configuration, engine and
 * global hooks they were set up with.
 */
#pragma once
// A card-treasures player for the screens: the switch on, level 30 past the card tutorial with the
// free season start claimed, a "ca2_cardtreasures" window joined and running (two hours left) on a
// device clock frozen at 10:00 local (UTC+7) on 20 June 2026, the shipped English table and a
// manager on the built-in default offers. Sessions are stamped on the saved record directly; time
// moves by setting the device clock and stepping frames, never by sleeping.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventPayloadStorage.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/cards/CardConfig.h"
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
#include "shop/deals/card_treasures/BirthdayIap2Config.h"
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace test {

// Answers the card-treasures window the test sets.
class CardTreasuresCycles : public EventCycleManager {
  public:
    // Keyed by event id. An id without an entry is answered with false, as if there were no such
    // window.
    std::map<std::string, UserEventCycleSnapshot> snapshots;
    bool GetSnapshot(const std::string& id, UserEventCycleSnapshot& out) override {
        const auto it = snapshots.find(id);
        if (it == snapshots.end()) return false;
        out = it->second;
        return true;
    }
    // For a known window that is not joined this returns false but has already filled `out`.
    bool TryGetJoinedSnapshot(const std::string& id, UserEventCycleSnapshot& out) override {
        return GetSnapshot(id, out) && out.joined;
    }
};

class CardTreasuresUiFixture : public ::testing::Test {
  protected:
    using DateTime = platform::DateTime;
    using TimeSpan = platform::TimeSpan;

    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        // 03:00 UTC plus the seven hours of the zone set above gives 10:00 local.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 6, 20, 3, 0, 0, platform::DateTimeKind::Utc));
        // copy_file does not create folders, so the target folder has to exist first.
        std::filesystem::create_directories(resources.path() / "Localization");
        std::filesystem::copy_file(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Localization" / "English.json",
                                   resources.path() / "Localization" / "English.json");
        engine = EngineWithTable(data.path(), resources.path(),
                                 R"({"VariableName": "ca_cardtreasures", "Type": 1, "DefaultValue": "true"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 30;
        record->isShowTutDone = true;
        record->isClaimFreeStartSeason = true;
        GameData::Install(std::move(record));
        localization.LoadFrom(resources.path() / "Localization");
        localization.SetCurrentLanguage("English");
        // The global instance points at a member of this fixture, so TearDown clears it before the
        // fixture is gone.
        platform::LocalizationManager::SetInstance(&localization);
        KitTooltipManager::ResetForTests();
        // Answers yes whatever card configuration it gets, so the blank CardConfigSO made below is
        // enough.
        BirthdayIap2Service::cardCollectionFeatureProbe = [](const CardConfigSO*) { return true; };

        // Must exist before Window, which writes into its map. With the clock at 10:00, the window
        // set next runs from 09:00 to 12:00.
        cycles = platform::GameObject::Create("Cycles")->AddComponent<CardTreasuresCycles>();
        Window(DateTime::Now() - TimeSpan::FromHours(1), DateTime::Now() + TimeSpan::FromHours(2));
        cardConfig = platform::ScriptableObject::CreateInstance<CardConfigSO>();
        offers = BirthdayIap2Config::CreateDefaultRuntimeConfig();
        // Switched on after its configuration is in place, so it never looks for the shipped asset.
        managerObject = platform::GameObject::Create("BirthdayIap2Manager");
        manager = managerObject->AddComponent<BirthdayIap2Manager>();
        // The manager gets a plain pointer; `offers` keeps ownership and has to outlive the
        // manager.
        manager->config = offers.get();
        manager->cardConfig = cardConfig;
        manager->EnableSystem(true);
    }

    void TearDown() override {
        for (platform::GameObject* object : objects) platform::Object::DestroyImmediate(object);
        objects.clear();
        // The null checks let TearDown finish after a SetUp that stopped partway, for example when
        // the language file could not be copied.
        if (managerObject) platform::Object::DestroyImmediate(managerObject);
        if (cycles) platform::Object::DestroyImmediate(&cycles->gameObject());
        if (cardConfig) platform::Object::DestroyImmediate(cardConfig);
        offers.reset();
        BirthdayIap2Service::cardCollectionFeatureProbe = nullptr;
        MediationManager::ToggleIsShowingAds(false);
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        KitTooltipManager::ResetForTests();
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

    // The joined window, its state read at the current device time.
    void Window(DateTime start, DateTime end) {
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = BirthdayIap2Service::EventId;
        snapshot.joined = true;
        snapshot.cycleStartLocal = start;
        snapshot.cycleEndLocal = end;
        const DateTime now = DateTime::Now();
        // The start counts as inside the window and the end as outside. For 09:00 to 12:00, a
        // clock at 10:00 gives two hours left and active; at exactly 12:00 nothing is left, the
        // window is finished and not active.
        snapshot.remainingTime = end > now ? end - now : TimeSpan();
        snapshot.isFinishedByTime = now >= end;
        snapshot.isActiveNow = now >= start && now < end;
        cycles->snapshots[BirthdayIap2Service::EventId] = snapshot;
    }
    // A session of the C_D_F set stamped `age` ago, the clock guard touched now.
    void StartSession(TimeSpan age = TimeSpan::FromMinutes(10)) {
        auto payload = BirthdayIap2Service::GetPayload();
        // With the default age at 10:00 the session began at 09:50. An age over one hour would put
        // it before the start of the window made in SetUp.
        payload->SetStartShowPopupTime(DateTime::Now() - age);
        payload->SetOfferSet(BirthdayIap2OfferSet::C_D_F);
        BirthdayIap2Service::TouchLastSeenLocalTime(*payload);
        BirthdayIap2Service::SavePayload(payload);
    }
    // Moves the device clock; the window's snapshot is read again at the new time.
    void MoveClock(TimeSpan by) {
        // A copy, because Window replaces the stored entry. Start and end stay fixed while the
        // rest is worked out anew. Window also sets `joined` to true, so a test that cleared it
        // must clear it again after moving the clock.
        const UserEventCycleSnapshot current = cycles->snapshots[BirthdayIap2Service::EventId];
        platform::DeviceClock::Advance(by);
        Window(current.cycleStartLocal, current.cycleEndLocal);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Tick();
    }
    platform::GameObject* Make(const std::string& name, platform::Transform* parent = nullptr) {
        platform::GameObject* object = platform::GameObject::Create(name, parent);
        // Only roots are listed for TearDown; a child is left to its parent.
        if (!parent) objects.push_back(object);
        return object;
    }
    // Pack names in recorded order, repeats kept, so a test can check how often a pack was
    // reported as well as which.
    static std::vector<std::string> IapShows() {
        std::vector<std::string> names;
        for (const auto& event : platform::Services::EmbeddedAnalytics().Events("iap_show"))
            for (const auto& p : event.parameters)
                if (p.name == "pack_name") names.push_back(std::get<std::string>(p.value));
        return names;
    }
    // A product that can be bought. The price is the finished display text and is not derived from
    // the currency code.
    static platform::StoreProduct Product(const std::string& id, const std::string& price) {
        platform::StoreProduct product;
        product.definition.id = id;
        product.hasMetadata = true;
        product.availableToPurchase = true;
        product.metadata.localizedPriceString = price;
        product.metadata.isoCurrencyCode = "EUR";
        return product;
    }

    // Declared first and so destroyed last, after the engine that was opened on these folders.
    TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    platform::LocalizationManager localization;
    CardTreasuresCycles* cycles = nullptr;
    CardConfigSO* cardConfig = nullptr;
    std::unique_ptr<BirthdayIap2Config> offers;
    platform::GameObject* managerObject = nullptr;
    BirthdayIap2Manager* manager = nullptr;
    std::vector<platform::GameObject*> objects;
};

}  // namespace test
