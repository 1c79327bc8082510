#pragma once
// A pick-your-poison player for the popup and its buy guard: the device clock at 12:00 UTC on
// 7 November 2026, inside the Nightmare event's built-in week (the pack's own lifecycle text is
// empty, so the sale window is that week: 6 to 13 November), the built-in slots, the analytics
// layer up, and the pack counted as on sale (its Nightmare-side availability is the service's
// concern and is tested there). Trusted time is unknown until a test gives one. The screens' real
// time is the engine's frame clock (1/60 s a frame), so tests step frames and never sleep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "framework/time/TrustTimeProvider.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "shop/IAPManager.h"
#include "shop/deals/pick_your_poison/NightmareIapManager.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/NightmareIapTrackingService.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace test {

class NightmareIapPopupFixture : public ::testing::Test {
  protected:
    using DateTime = platform::DateTime;
    using TimeSpan = platform::TimeSpan;

    static DateTime Utc(int day, int hour, int minute = 0) {
        return DateTime(2026, 11, day, hour, minute, 0, platform::DateTimeKind::Utc);
    }

    void SetUp() override {
        platform::DeviceClock::SetUtcNow(Utc(7, 12));
        WriteTerms();
        WriteCatalog(catalogPrice);
        engine = EngineWithTable(data.path(), resources.path(),
                                 R"({"VariableName": "IAP_pick_your_poison_pack_config", "Type": 2, "DefaultValue": ""},)"
                                 R"({"VariableName": "IAP_pick_your_poison_pack_lifecycle", "Type": 2, "DefaultValue": ""},)"
                                 R"({"VariableName": "diziv_udedaruve_lifecycle", "Type": 2, "DefaultValue": ""},)"
                                 R"({"VariableName": "diziv_udedaruve_config", "Type": 2, "DefaultValue": ""})");
        localization.LoadFrom(resources.path() / "Localization");
        localization.SetCurrentLanguage("English");
        platform::LocalizationManager::SetInstance(&localization);
        Metricove::Instance();
        NightmareIapService::OverrideAvailabilityForTests(true);
    }

    void TearDown() override {
        for (platform::GameObject* object : objects)
            if (object) platform::Object::DestroyImmediate(object);
        objects.clear();
        MediationManager::ToggleIsShowingAds(false);
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        NightmareIapService::OverrideAvailabilityForTests(std::nullopt);
        NightmareIapService::ForgetCaches();
        NightmareIapTrackingService::ResetForTests();
        NightmareIapManager::ResetForTests();
        NightmareIapPopup::ResetForTests();
        DizivUdedaruveService::ForgetServerState();
        DizivUdedaruveService::ForgetConfig();
        TooltipContainer::ResetForTests();
        KitTooltipManager::ResetForTests();
        EventPayloadStorage::ForgetAll();
        IAPManager::ResetLastProductsForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        engine.reset();
        platform::Services::Reset();
        platform::LocalizationManager::SetInstance(nullptr);
        platform::DeviceClock::Reset();
    }

    void WriteTerms() {
        std::filesystem::create_directories(resources.path() / "Localization");
        std::ofstream(resources.path() / "Localization" / "English.json")
            << R"({"name": "English", "code": "en", "order": 0, "terms": {)"
            << R"("NIGHTMARE_IAP_CHOOSE3": "Choose 3", "NIGHTMARE_IAP_PACKS_LEFT": "{[PARAM_0]} packs left",)"
            << R"("EVENT_MISMATCH_DATE_TIME": "Check your clock"}})";
    }
    // The default product catalogue with the pack at the given Android list price.
    void WriteCatalog(const char* googlePrice) {
        std::ofstream(resources.path() / "IAPProductCatalog.json")
            << R"({"products": [{"id": ")" << NightmareIapManager::ProductId
            << R"(", "type": "Consumable", "googlePrice": ")" << googlePrice << R"(", "applePrice": ")" << googlePrice
            << R"("}]})";
    }

    // The current pick, as a player left it (saved).
    static void Pick(std::vector<int32_t> slots) {
        NightmareIapService::FindOrCreatePayload()->selected = std::move(slots);
        NightmareIapService::Save();
    }
    static std::vector<int32_t> Picked() { return NightmareIapService::FindOrCreatePayload()->selected; }
    // The stored record as a fresh run would read it.
    std::string Stored() { return engine->Store()->GetString(EventPayloadStorage::Key(NightmareIapService::EventId)); }

    // Trust is taken once per provider and run, so a new trusted time comes with a new provider
    // (the clock reads whichever one runs).
    void Trusted(DateTime utc) {
        if (auto* running = platform::FindObjectOfType<TrustTimeProvider>())
            platform::Object::DestroyImmediate(&running->gameObject());
        platform::GameObject* host = platform::GameObject::Create("TrustTimeProvider");
        host->AddComponent<TrustTimeProvider>()->HandleSuccess(
            platform::DateTimeOffset::FromUnixTimeSeconds(utc.ToUnixTimeSeconds()));
    }
    NightmareIapManager* AddManager() {
        platform::GameObject* object = platform::GameObject::Create("NightmareIapManager");
        objects.push_back(object);
        return object->AddComponent<NightmareIapManager>();
    }

    NightmareIapPopup* Open(IAPPlacement placement = IAPPlacement::home_icon_pack, bool autoOpen = false) {
        NightmareIapPopup::RegisterTemplate();
        NightmareIapPopup* popup = FrameManager::Instance()->Push<NightmareIapPopup>(
            [placement, autoOpen](NightmareIapPopup* p) { p->Init(placement, autoOpen); });
        Frames(1);
        return popup;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Tick();
    }
    // Past the slot tap lock (0.25 s of unscaled time) and any flight.
    void PastTapLock() { Frames(20); }

    const char* catalogPrice = "4.99";
    TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    platform::LocalizationManager localization;
    std::vector<platform::GameObject*> objects;
};

}  // namespace test
