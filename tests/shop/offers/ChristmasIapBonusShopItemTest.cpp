/*
 * Checks the christmas bonus offer from its stored payload to its card in the shop. The fixture
 * starts an engine on temporary folders with a three-package config, forces the bonus switch on
 * and stores an open run, so a test edits just the payload fields it is about. The pack manager's
 * Init then places a card built from the registered template, and the purchase event or RefreshUI
 * makes it read the payload again and either change the visual or remove the card. The switch
 * override, the log sink and the analytics service are set through static calls, so TearDown has
 * to undo them before the next test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/EventService.h"
#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/cloud/EventIds.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/offers/christmas/ChristmasIapBonusPayload.h"
#include "shop/offers/christmas/ChristmasIapBonusShopItem.h"
#include "shop/offers/christmas/ChristmasIapBonusShopPackManager.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

constexpr const char* kItemTemplate = "Test/ChristmasIapBonusShopItem";
constexpr int kVisuals = 3;

// Copies each message into a string of its own, since a string_view need not outlive the call. The
// log type is dropped, so a match may come from a line of whatever severity.
class LogCapture : public platform::ILogSink {
  public:
    void Write(platform::LogType, std::string_view message) override { lines.emplace_back(message); }
    // Matches a substring, so a test can name just the part it cares about. With nothing captured
    // the answer is false.
    bool Has(std::string_view text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// The card as the shop's template lays it out: three visuals, two buy buttons with their
// analytics companions, one grey substitute button (hidden at rest).
void BuildItem(platform::GameObject& root) {
    auto* item = root.AddComponent<ChristmasIapBonusShopItem>();
    // Filled in index order: Visual0 lands in objects[0], Visual2 in objects[2]. That position is
    // what a package's index refers to.
    for (int i = 0; i < kVisuals; ++i)
        item->objects.emplace_back(UiTemplate::Child(root, "Visual" + std::to_string(i)));
    // Both buttons get the same pack_name, so the pack reported for a tap does not depend on which
    // of them is pressed.
    for (const char* name : {"BtnBuy", "BtnBuyAlt"}) {
        platform::Button* buy = UiTemplate::ButtonChild(root, name);
        auto* metric = buy->gameObject().AddComponent<MetricoveButtonIAP>();
        metric->pack_name = "christmas_bonus";
        item->buttonsIAP.emplace_back(metric);
    }
    platform::Button* grey = UiTemplate::ButtonChild(root, "BtnDisable");
    grey->gameObject().SetActive(false);
    item->btnDisables.emplace_back(grey->gameObject().AddComponent<KitButton>());
}

class ChristmasIapBonusShopItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Package 10 shows the third visual, 11 the first, 12 the second.
        const auto file = resources.path() / "Configs" / "ChristmasIapBonusConfig.json";
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before the engine starts. List position and index differ for each package (10 comes
        // first but has index 2), so picking a visual by position would show the wrong one.
        std::ofstream(file) << R"({"packages":[{"id":10,"index":2,"segmentsType":[],"iapLogicId":49},)"
                               R"({"id":11,"index":0,"segmentsType":[],"iapLogicId":50},)"
                               R"({"id":12,"index":1,"segmentsType":[],"iapLogicId":51}]})";
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        analytics = std::make_shared<platform::EmbeddedAnalyticsService>(data.path());
        analytics->SetReady(true);
        platform::Services::SetAnalytics(analytics);
        // The buy buttons report through the analytics bridge, which holds events until ready.
        backend_test::RunUntilReady(*engine);
        // Attached once the engine is ready, so log->Has searches lines from here on and not those
        // of the start-up.
        platform::Debug::AddSink(log);
        KitTooltipManager::ResetForTests();
        ChristmasIapService::OverrideBonusSwitchForTests(true);
        UiTemplate::RegisterOnce(kItemTemplate, &BuildItem);

        SaveOffer([](ChristmasIapBonusPayload&) {});
        itemTemplate = platform::Templates::Build(kItemTemplate, nullptr, true);
        auto* area = platform::GameObject::CreateWith<platform::RectTransform>("LimitedOffers");
        manager = area->AddComponent<ChristmasIapBonusShopPackManager>();
        // The parent is the manager's own transform, so a placed card becomes its direct child.
        // The parent and childCount checks rely on this.
        manager->parent = &area->transform();
        manager->itemTemplate = itemTemplate->GetComponent<ChristmasIapBonusShopItem>();
        manager->onRefreshUI.AddListener(onRefresh);
    }
    void TearDown() override {
        // nullopt takes the override away, which is not the same as forcing the switch off. Left
        // at true, it would carry over into tests that run later in the same process.
        ChristmasIapService::OverrideBonusSwitchForTests(std::nullopt);
        KitTooltipManager::ResetForTests();
        platform::Debug::RemoveSink(log);
        platform::Services::SetAnalytics(nullptr);
        analytics.reset();
        engine.reset();
    }

    // An open run showing package 10, changed by `edit`, stored through the event service.
    void SaveOffer(const std::function<void(ChristmasIapBonusPayload&)>& edit) {
        // A new payload per call keeps the edits of one case out of the next. Login 1000 lies
        // before expiry 2000, so an edit that does nothing leaves the offer open.
        auto payload = std::make_shared<ChristmasIapBonusPayload>();
        payload->startedSession = true;
        payload->currentPackageId = 10;
        payload->lastLoginUnixTime = 1000;
        payload->expiredOfferUnixTime = 2000;
        // Runs after the defaults are set, so an edit can replace them and can also read them, as
        // the "login at expiry" case does with expiredOfferUnixTime.
        edit(*payload);
        EventService::SavePayload(EventIds::ChristmasIapBonus, payload);
    }

    // Null until an Init has placed a card, and null again after a refresh has removed it, so
    // tests check it before they use it.
    ChristmasIapBonusShopItem* Item() const { return manager->instance(); }

    // Members are destroyed in reverse order, so both folders outlive the engine and the analytics
    // service that were given their paths.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<platform::EmbeddedAnalyticsService> analytics;
    std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>();
    platform::GameObject* itemTemplate = nullptr;
    ChristmasIapBonusShopPackManager* manager = nullptr;
    int refreshes = 0;
    // Counts how often the manager raises onRefreshUI. The lambda holds `this`, which stays valid
    // because gtest keeps one fixture object in place for the whole test.
    platform::Delegate<> onRefresh{[this] { ++refreshes; }};
};

TEST_F(ChristmasIapBonusShopItemTest,
       CanOpenNeedsTheSwitchAStartedRunNotEndedNorClosedAndALoginBeforeExpiry) {
    struct Case {
        const char* name;
        bool switchOn;
        std::function<void(ChristmasIapBonusPayload&)> edit;
        bool open;
    };
    // Each case changes one thing about an open run. Login and expiry are compared strictly: with
    // expiry at 2000, a login at 1999 opens the offer and one at 2000 does not.
    const std::vector<Case> cases = {
        {"open run", true, [](auto&) {}, true},
        {"switch off", false, [](auto&) {}, false},
        {"not started", true, [](auto& p) { p.startedSession = false; }, false},
        {"ended", true, [](auto& p) { p.endedSession = true; }, false},
        {"closed", true, [](auto& p) { p.isClosedSession = true; }, false},
        {"login at expiry", true, [](auto& p) { p.lastLoginUnixTime = p.expiredOfferUnixTime; }, false},
        {"login after expiry", true, [](auto& p) { p.lastLoginUnixTime = 2500; }, false},
        {"login just before expiry", true, [](auto& p) { p.lastLoginUnixTime = 1999; }, true},
    };
    for (const auto& c : cases) {
        // Set anew for each case, because the override stays in force until the next call and
        // "switch off" would otherwise close the cases after it.
        ChristmasIapService::OverrideBonusSwitchForTests(c.switchOn);
        SaveOffer(c.edit);
        // The first overload judges the payload it is handed, the one without arguments looks up
        // the stored run itself. Both must give the same answer.
        EXPECT_EQ(ChristmasIapService::CanOpenChristmasIapBonus(ChristmasIapService::FindIapBonusPayload()),
                  c.open)
            << c.name;
        EXPECT_EQ(ChristmasIapService::CanOpenChristmasIapBonus(), c.open) << c.name;
    }
    EXPECT_FALSE(ChristmasIapService::CanOpenChristmasIapBonus(nullptr));
    EventService::ResetPayload(EventIds::ChristmasIapBonus);
    EXPECT_FALSE(ChristmasIapService::CanOpenChristmasIapBonus()) << "no stored run";

    // The game's own switch is fixed off: without the override nothing opens.
    ChristmasIapService::OverrideBonusSwitchForTests(std::nullopt);
    // The stored run is an open one again, so the switch is the one condition left that can hold
    // the offer back.
    SaveOffer([](auto&) {});
    EXPECT_FALSE(ChristmasIapService::CanOpenChristmasIapBonus());
}

TEST_F(ChristmasIapBonusShopItemTest, InitPlacesOneCardShowingOnlyThePackageVisualOnce) {
    manager->Init(IAPPlacement::home_shop);
    ChristmasIapBonusShopItem* item = Item();
    ASSERT_NE(item, nullptr);
    // The card is a new object and the template stays untouched, so further managers can use the
    // same template.
    EXPECT_NE(&item->gameObject(), itemTemplate);
    EXPECT_EQ(item->transform().parent(), &manager->transform());
    EXPECT_EQ(item->transform().localScale().x, 1.f);
    // transform() hands out the base type, while anchoredPosition belongs to RectTransform. The
    // cast also proves that the card kept a UI transform.
    const auto* rect = dynamic_cast<const platform::RectTransform*>(&item->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition().x, 0.f);
    EXPECT_EQ(rect->anchoredPosition().y, 0.f);
    EXPECT_EQ(item->placement(), IAPPlacement::home_shop);
    // Package 10 has index 2: only the third visual shows.
    ASSERT_EQ(item->objects.size(), static_cast<size_t>(kVisuals));
    EXPECT_FALSE(item->objects[0]->activeSelf());
    EXPECT_FALSE(item->objects[1]->activeSelf());
    EXPECT_TRUE(item->objects[2]->activeSelf());
    for (const auto& button : item->buttonsIAP)
        EXPECT_TRUE(button->placementTypeHolder == IAPPlacement::home_shop);
    // The log line names the package id, 10, and not its index, 2.
    EXPECT_TRUE(log->Has("christmas_iap: bonus: shop show package with id <color=green>10</color>"));

    // A second Init (the shop opened in a level) neither adds a card nor moves the placement.
    manager->Init(IAPPlacement::ingame_coin_display);
    EXPECT_EQ(Item(), item);
    EXPECT_EQ(manager->transform().childCount(), 1);
    EXPECT_EQ(item->placement(), IAPPlacement::home_shop);

    // After a purchase the offer moves to package 12: a refresh shows its visual instead.
    SaveOffer([](auto& p) { p.currentPackageId = 12; });
    PurchasedIapBonusArgs args;
    // Nothing is called on the manager here: it has to be listening for the purchase event itself.
    // Package 12 has index 1, so objects[1] is now the visible one.
    GameConst::InvokePurchasedIapBonus(args);
    ASSERT_EQ(Item(), item);
    EXPECT_FALSE(item->objects[0]->activeSelf());
    EXPECT_TRUE(item->objects[1]->activeSelf());
    EXPECT_FALSE(item->objects[2]->activeSelf());
    // A changed visual is no reason to raise onRefreshUI. It is raised when the card is removed,
    // as the refresh test below shows.
    EXPECT_EQ(refreshes, 0);

    // A tap on a buy button reports the shop placement once.
    platform::Button* buy = item->buttonsIAP[0]->gameObject().GetComponent<platform::Button>();
    buy->Press();
    // The tap hands the placement from the button to the shared Metricove data and leaves none
    // behind in the button, so the value is passed on once.
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_shop);
    EXPECT_EQ(item->buttonsIAP[0]->placementTypeHolder, IAPPlacement::none);
    const auto clicks = analytics->Events("iap_click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].Find("pack_name")->Text(), "christmas_bonus");
}

TEST_F(ChristmasIapBonusShopItemTest, InitPlacesNothingWhileTheOfferCannotOpenOrItsPackageIsUnknown) {
    // The first two cases fail the test for an open offer. The last two leave session and times as
    // they are, but neither -1 nor 0 is an id in the config, which lists 10 to 12.
    const std::vector<std::pair<const char*, std::function<void(ChristmasIapBonusPayload&)>>> cases = {
        {"closed", [](auto& p) { p.isClosedSession = true; }},
        {"expired", [](auto& p) { p.lastLoginUnixTime = p.expiredOfferUnixTime; }},
        {"no package left", [](auto& p) { p.currentPackageId = -1; }},
        {"unknown package 0", [](auto& p) { p.currentPackageId = 0; }},
    };
    for (const auto& [name, edit] : cases) {
        SaveOffer(edit);
        // The cases share one manager. This works because a failed Init leaves hasInit false, so
        // each case starts from the same state.
        manager->Init(IAPPlacement::home_shop);
        EXPECT_EQ(Item(), nullptr) << name;
        EXPECT_FALSE(manager->hasInit()) << name;
    }
    EventService::ResetPayload(EventIds::ChristmasIapBonus);
    manager->Init(IAPPlacement::home_shop);
    EXPECT_EQ(Item(), nullptr) << "no stored run";

    // Not marked done, so the first Init that finds the offer open places the card.
    SaveOffer([](auto&) {});
    manager->Init(IAPPlacement::home_shop);
    EXPECT_NE(Item(), nullptr);
    EXPECT_TRUE(manager->hasInit());
}

TEST_F(ChristmasIapBonusShopItemTest, ARefreshThatFindsTheOfferGoneRemovesTheCardForGood) {
    struct Case {
        const char* name;
        std::function<void(ChristmasIapBonusPayload&)> edit;
        bool byPurchase;  // refreshed by the bonus-purchase event rather than by the shop
    };
    // The cases are spread over both triggers, since the purchase event and a direct RefreshUI
    // must lead to the same removal.
    const std::vector<Case> cases = {
        {"closed", [](auto& p) { p.isClosedSession = true; }, true},
        {"ended", [](auto& p) { p.endedSession = true; }, false},
        {"expired", [](auto& p) { p.lastLoginUnixTime = 2000; }, false},
        {"unknown package", [](auto& p) { p.currentPackageId = 99; }, true},
    };
    for (const auto& c : cases) {
        // A manager of its own per case: a removed card never comes back to the same one.
        auto* area = platform::GameObject::CreateWith<platform::RectTransform>(std::string("Area ") + c.name);
        auto* own = area->AddComponent<ChristmasIapBonusShopPackManager>();
        own->parent = &area->transform();
        own->itemTemplate = itemTemplate->GetComponent<ChristmasIapBonusShopItem>();
        int raised = 0;
        platform::Delegate<> counter{[&] { ++raised; }};
        own->onRefreshUI.AddListener(counter);

        SaveOffer([](auto&) {});
        own->Init(IAPPlacement::home_shop);
        ChristmasIapBonusShopItem* item = own->instance();
        ASSERT_NE(item, nullptr) << c.name;
        // A refresh while the offer is open is the baseline: same card, no event. The single raise
        // counted further down therefore belongs to the removal.
        own->RefreshUI();
        EXPECT_EQ(own->instance(), item) << c.name << ": an open offer keeps its card";
        EXPECT_EQ(raised, 0) << c.name;

        SaveOffer(c.edit);
        // Taken while the card still exists. The raw item pointer dangles after the removal,
        // whereas the Ref turns false once its object is destroyed.
        const platform::Ref<platform::GameObject> card(&item->gameObject());
        if (c.byPurchase) {
            PurchasedIapBonusArgs args;
            GameConst::InvokePurchasedIapBonus(args);
        } else {
            own->RefreshUI();
        }
        EXPECT_EQ(own->instance(), nullptr) << c.name;
        EXPECT_FALSE(card) << c.name << ": the card is destroyed";
        EXPECT_EQ(raised, 1) << c.name;

        // Open again: neither a refresh nor an Init brings the card back, and nothing is raised.
        SaveOffer([](auto&) {});
        // The payload is open again, so it is the manager's own memory of the removal that keeps
        // the card away. The count stays at 1.
        own->RefreshUI();
        own->Init(IAPPlacement::home_shop);
        EXPECT_EQ(own->instance(), nullptr) << c.name;
        EXPECT_EQ(raised, 1) << c.name;
        // Destroyed at once, while counter and raised are still in scope, so the manager cannot
        // call a lambda whose captures are gone. It also keeps this manager from hearing the next
        // case's purchase event.
        platform::Object::DestroyImmediate(area);
    }
    // Destroyed managers no longer hear the purchase event.
    PurchasedIapBonusArgs args;
    // No expectation follows: the test passes if the event runs through without calling into a
    // destroyed manager.
    GameConst::InvokePurchasedIapBonus(args);
}

TEST_F(ChristmasIapBonusShopItemTest, TheGreyButtonsExplainTheEndAndTheCardRestsWithBuyButtonsShown) {
    manager->Init(IAPPlacement::home_shop);
    ChristmasIapBonusShopItem* item = Item();
    ASSERT_NE(item, nullptr);
    KitButton* grey = item->btnDisables[0].Get();
    EXPECT_FALSE(grey->gameObject().activeSelf());

    // Swaps the two sets of buttons: the grey one appears and both buy buttons disappear.
    item->DisableAllButton();
    EXPECT_TRUE(grey->gameObject().activeSelf());
    for (const auto& button : item->buttonsIAP) EXPECT_FALSE(button->gameObject().activeSelf());

    // The press goes to the Button on the same object as the KitButton, so it takes the route of a
    // real tap up to the tooltip.
    grey->gameObject().GetComponent<platform::Button>()->Press();
    EXPECT_TRUE(KitTooltipManager::IsShowing());
    EXPECT_EQ(KitTooltipManager::CurrentText(),
              TMPLocalizeUtils::GetLocalizedString("IAP_EVENT_END_TOOLTIP"));
    EXPECT_EQ(analytics->Events("iap_click").size(), 0u) << "a grey button buys nothing";

    // Disabled, the card goes back to its resting state.
    item->SetEnabled(false);
    EXPECT_FALSE(grey->gameObject().activeSelf());
    for (const auto& button : item->buttonsIAP) EXPECT_TRUE(button->gameObject().activeSelf());
}

}  // namespace
