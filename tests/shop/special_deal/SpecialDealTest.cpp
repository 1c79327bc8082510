#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "framework/events/CommonHook.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "remote_config/UserSegmentData.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/special_deal/SpecialDeal.h"
#include "shop/special_deal/SpecialDealIAPItemView.h"
#include "shop/special_deal/SpecialDealPopup.h"
#include "shop/special_deal/SpecialDealService.h"
#include "shop/special_deal/SpecialDealTimeRemain.h"
#include "shop/support/StoreRoad.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/CountDownTextUI.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;
using Type = Reward::Type;

constexpr const char* kProduct = "puzzle.tanglory.mirthwind.specialdealnew";

// Tiers of 100, 200 and 300 coins (the big one also 3 hammers and 90 minutes of hearts) and an
// old-logic pack of 50 coins.
constexpr const char* kConfig = R"({"NewPackages":[
    {"packageName":"small","reward":[{"chestType":0,"rewards":[{"type":0,"amount":100}]}]},
    {"packageName":"medium","reward":[{"chestType":0,"rewards":[{"type":0,"amount":200}]}]},
    {"packageName":"big","reward":[{"chestType":0,"rewards":[{"type":0,"amount":300}]},
                                   {"chestType":0,"rewards":[{"type":2,"amount":3}]},
                                   {"chestType":0,"rewards":[{"type":1,"amount":90}]},
                                   {"chestType":0,"rewards":[{"type":5,"amount":1}]}]}],
    "DefaultPackage":{"packageName":"default","reward":[{"chestType":0,"rewards":[{"type":0,"amount":50}]},
                                                       {"chestType":0,"rewards":[{"type":0,"amount":70}]}]}})";

// A player at 10:00 local time (UTC+7) on 10 March, the deal's packs, the remote window length
// of the old logic (one hour), the popups' templates and a ready analytics backend.
class SpecialDealTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 3, 0, 0, DateTimeKind::Utc));
        std::filesystem::create_directories(resources.path() / "Configs");
        std::ofstream(resources.path() / "Configs" / "SpecialDealConfig.json") << kConfig;
        std::ofstream(resources.path() / "IAPProductCatalog.json") << R"({"products": [
            {"id": "puzzle.tanglory.mirthwind.specialdealnew", "type": "Consumable", "googlePrice": "2.99", "applePrice": "2.99"}]})";
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "specialdeal_duration", "Type": 0, "DefaultValue": "3600"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        SpecialDealPopup::RegisterTemplate();
        PurchaseSuccessPopup::RegisterTemplate();
        GameConst::OnBuySpecialDeal.Add(onDeal);
        backend_test::RunUntilReady(*engine);
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        GameConst::OnBuySpecialDeal.Remove(onDeal);
        StopStore();
        MediationManager::IsShowingAds = false;
        TempData::IsPauseUpdateCoinBar = false;
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        GameData::Install(nullptr);
        engine.reset();
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        CommonHook::IAP::ClearAll();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    GameData& Data() { return *GameData::Instance(); }
    // A window that starts now, under the new (24 h) or old (remote) logic, at that price tier.
    void StartWindow(bool newLogic, int32_t priceId) {
        Data().SetSpecialDealStartTime(DateTime::Now());
        Data()._isNewSpecialDealLogic = newLogic;
        Data().SetSpecialDealPriceId(priceId);
        Data().SetSpecialLastChance(false);
    }
    static std::string TextOf(const platform::Ref<platform::Text>& text) {
        return text ? text->text() : "(none)";
    }

    // The purchase manager selling the deal, fed by the embedded store. The reward catalogue lists
    // coins for the deal's product too, as a careless edit of the asset could.
    void StartStore() {
        std::vector<IAPRewardCatalogSO::Entry> entries;
        IAPRewardCatalogSO::Entry entry;
        entry.productId = kProduct;
        entry.logicId = IapLogicId::SpecialDealNew;
        entry.rewards = {{Type::Coins, 999}};
        entry.packName = "specialdeal_new_1";
        entries = {entry};
        road.Start(*engine, std::move(entries));
    }
    void StopStore() { road.Stop(); }
    void Buy() { road.Buy(*engine, kProduct); }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    int deals = 0;
    platform::Delegate<SpecialDealArgs> onDeal{[this](SpecialDealArgs) { ++deals; }};
    test::StoreRoad road;
    std::vector<IAPManager::PurchaseReport>& reports = road.reports;
    platform::ScopedLogCapture log;
};

TEST_F(SpecialDealTest, PackNamesFollowThePriceTierOnlyUnderTheNewLogic) {
    const struct {
        bool newLogic;
        int32_t index;
        const char* name;
    } cases[] = {
        {true, 0, "specialdealsmall"},
        {true, 1, "specialdealmedium"},
        {true, 2, "specialdealbig"},
        {true, 3, ""},
        {true, -1, ""},
        {false, 0, "specialdeal"},
        {false, 2, "specialdeal"},
        {false, -1, "specialdeal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.newLogic) + " " + std::to_string(c.index));
        Data()._isNewSpecialDealLogic = c.newLogic;
        EXPECT_EQ(SpecialDealService::GetPackName(c.index), c.name);
        EXPECT_EQ(SpecialDeal::GetPackName(c.index), c.name);
    }
}

// The card shows the tier's pack and exactly one buy button: the tier's under the new logic, the
// last one under the old logic; a tier below 1 becomes the big tier under the new logic (saved).
TEST_F(SpecialDealTest, TheCardShowsTheTiersPackAndItsButton) {
    struct Case {
        bool newLogic;
        int32_t priceId;
        int32_t shownPriceId;
        int32_t button;
        const char* coins;
        const char* packName;
    };
    const Case cases[] = {
        {true, 0, 3, 2, "300", "specialdealbig"},   {true, -4, 3, 2, "300", "specialdealbig"},
        {true, 1, 1, 0, "100", "specialdealsmall"}, {true, 2, 2, 1, "200", "specialdealmedium"},
        {false, 0, 0, 2, "70", "specialdeal"},      {false, 1, 1, 2, "70", "specialdeal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.newLogic) + " tier " + std::to_string(c.priceId));
        Data()._isNewSpecialDealLogic = c.newLogic;
        Data().SetSpecialDealPriceId(c.priceId);
        SpecialDealIAPItemView* card = SpecialDealIAPItemView::Create(nullptr);
        ASSERT_NE(card, nullptr);
        card->SetUp();
        EXPECT_EQ(Data().SpecialDealPriceId(), c.shownPriceId);
        EXPECT_EQ(card->ShownButtonIndex(), c.button);
        int shown = 0;
        for (int i = 0; i < card->iapBtnContainer->childCount(); ++i)
            shown += card->iapBtnContainer->GetChild(i)->gameObject().activeSelf();
        EXPECT_EQ(shown, 1);
        // A later entry of the same kind overwrites the text (the default pack lists 50, then 70).
        EXPECT_EQ(TextOf(card->coinText), c.coins);
        EXPECT_EQ(TextOf(card->discountText), "3.5x");
        ASSERT_NE(card->ShownButton(), nullptr);
        EXPECT_EQ(card->ShownButton()->GetComponent<MetricoveButtonIAP>()->PackName(), c.packName);
        platform::Object::DestroyImmediate(&card->gameObject());
    }
    // The big tier's boosters and hearts; no-ads has no place on the card.
    Data()._isNewSpecialDealLogic = true;
    Data().SetSpecialDealPriceId(3);
    SpecialDealIAPItemView* card = SpecialDealIAPItemView::Create(nullptr);
    card->SetUp();
    EXPECT_EQ(TextOf(card->hammerText), "x3");
    EXPECT_EQ(TextOf(card->infiHeartText), "1h30m");
    EXPECT_EQ(TextOf(card->broomText), "");
}

TEST_F(SpecialDealTest, WithoutAPackTheCardOffersNothingAndAPurchaseGrantsNothing) {
    std::filesystem::remove(resources.path() / "Configs" / "SpecialDealConfig.json");
    Data()._isNewSpecialDealLogic = true;
    Data().SetSpecialDealPriceId(2);
    SpecialDealIAPItemView* card = SpecialDealIAPItemView::Create(nullptr);
    card->SetUp();
    EXPECT_FALSE(card->HasPackage());
    EXPECT_EQ(card->ShownButton(), nullptr);
    const int32_t coins = Data().Coin();
    SpecialDealService::OnPurchaseComplete(nullptr);
    EXPECT_EQ(Data().Coin(), coins);
    EXPECT_FALSE(RuzIRE::IsBuySpecialDeal());
    EXPECT_EQ(deals, 0);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "no pack configured for price tier 2"));
}

// The window runs on the device's local clock: 24 hours under the new logic, the remote length
// under the old one. Countdowns count what is left from now; once the end has passed the label
// reads the last chance without the clock, and the popup's showing settles the last chance once.
TEST_F(SpecialDealTest, TheWindowEndsOnTheLocalClockAcrossAClockMove) {
    struct Case {
        bool newLogic;
        TimeSpan advance;
        bool running;
        const char* left;  // the countdown's text while running
    };
    const Case cases[] = {
        {true, TimeSpan::FromHours(23), true, "01:00:00"},
        {true, TimeSpan::FromHours(24) - TimeSpan::FromSeconds(1), true, "00:01"},
        {true, TimeSpan::FromHours(24) + TimeSpan::FromSeconds(1), false, ""},
        {true, TimeSpan::FromDays(3), false, ""},
        {false, TimeSpan::FromMinutes(59), true, "01:00"},
        {false, TimeSpan::FromMinutes(61), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.newLogic) + " +" + std::to_string(c.advance.TotalSeconds()) + "s");
        DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 3, 0, 0, DateTimeKind::Utc));
        StartWindow(c.newLogic, 2);
        auto* root = platform::GameObject::CreateWith<platform::RectTransform>("Root");
        SpecialDealTimeRemain* label = SpecialDealTimeRemain::Create(*root);
        label->pos = {30, 0, 0};
        label->posNoClock = {0, 0, 0};
        ASSERT_TRUE(label->countdown->IsCounting());
        EXPECT_TRUE(label->objClock->activeSelf());

        DeviceClock::Advance(c.advance);
        label->OnApplicationFocus(true);
        EXPECT_EQ(label->countdown->IsCounting(), c.running);
        EXPECT_EQ(label->objClock->activeSelf(), c.running);
        EXPECT_EQ(label->countdown->transform().localPosition().x, c.running ? 30.f : 0.f);
        if (c.running)
            EXPECT_EQ(TextOf(label->countdown->text), c.left);
        else
            EXPECT_EQ(TextOf(label->countdown->text), "Last chance!");

        deals = 0;
        SpecialDealPopup* popup = FrameManager::Instance()->Push<SpecialDealPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Data().IsSpecialLastChance(), !c.running);
        EXPECT_EQ(deals, c.running ? 0 : 1);
        popup->OnClickClose();
        FrameManager::Instance()->Push<SpecialDealPopup>();
        EXPECT_EQ(deals, c.running ? 0 : 1) << "the last chance is announced once";
        popup->OnClickClose();
        platform::Object::DestroyImmediate(root);
    }
}

// A countdown that reaches the end checks again by itself and turns to the last chance.
TEST_F(SpecialDealTest, TheCountdownTurnsToTheLastChanceAtItsEnd) {
    StartWindow(false, 1);
    auto* root = platform::GameObject::CreateWith<platform::RectTransform>("Root");
    SpecialDealTimeRemain* label = SpecialDealTimeRemain::Create(*root);
    DeviceClock::Advance(TimeSpan::FromMinutes(60));
    engine->RunFrames(2);
    EXPECT_FALSE(label->countdown->IsCounting());
    EXPECT_FALSE(label->objClock->activeSelf());
    EXPECT_EQ(TextOf(label->countdown->text), "Last chance!");
}

TEST_F(SpecialDealTest, TheDelayedLabelChecksOneSecondAfterItIsEnabled) {
    StartWindow(true, 1);
    auto* root = platform::GameObject::CreateWith<platform::RectTransform>("Root");
    SpecialDealTimeRemain* label = SpecialDealTimeRemain::Create(*root);
    label->gameObject().SetActive(false);
    label->countdown->StopCountDown("idle", false);
    label->delayCheckCountDown = true;
    label->gameObject().SetActive(true);
    engine->RunFrames(54);  // 0.9 s
    EXPECT_FALSE(label->countdown->IsCounting());
    engine->RunFrames(12);  // 1.1 s
    EXPECT_TRUE(label->countdown->IsCounting());
}

// The first showing reports "reach_level" whoever opened it; later showings keep the opener's
// placement. Each showing reports "iap_show" for the tier, holds back ads until it closes and
// records the suggestion; the close counts once per showing.
TEST_F(SpecialDealTest, ThePopupsShowingsReportAndHoldBackAdsUntilClosed) {
    StartWindow(true, 0);
    FrameManager* frames = FrameManager::Instance();
    ASSERT_TRUE(UserSegmentData::CanTriggerSuggestSpecialDeal());

    Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
    SpecialDealPopup* popup = frames->Push<SpecialDealPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::reach_level);
    EXPECT_TRUE(Data().IsSpecialDealOpenFirstTime());
    EXPECT_EQ(Data().SpecialDealPriceId(), 3);
    EXPECT_TRUE(MediationManager::IsShowingAds);
    EXPECT_FALSE(UserSegmentData::CanTriggerSuggestSpecialDeal());
    int hides = 0;
    popup->SetActionHide([&](FrameBase*) { ++hides; });
    popup->OnClickClose();
    popup->OnClickClose();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(MediationManager::IsShowingAds);

    Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
    frames->Push<SpecialDealPopup>();
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack);
    EXPECT_FALSE(popup->IsClicked());
    // A purchase's close lowers the flag too, so ads are not held back for the rest of the run.
    popup->OnPurchaseComplete(platform::StoreProduct{});
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(MediationManager::IsShowingAds);

    const auto shows = platform::Services::EmbeddedAnalytics().Events("iap_show");
    ASSERT_EQ(shows.size(), 2u);
    for (const auto& show : shows) {
        for (const auto& p : show.parameters) {
            if (p.name == "pack_name") { EXPECT_EQ(std::get<std::string>(p.value), "specialdealbig"); }
            if (p.name == "show_type") { EXPECT_EQ(std::get<std::string>(p.value), "pack"); }
        }
    }
}

// One purchase of the deal, bought on the popup's card with the continue-screen banner also on
// screen: the manager grants nothing of the catalogue's coins, the service grants the tier's pack
// once, the banner grants nothing, and the presentation shows what was granted.
TEST_F(SpecialDealTest, APurchaseIsGrantedExactlyOnce) {
    StartWindow(true, 3);
    StartStore();
    SpecialDeal::RegisterTemplate();
    platform::GameObject* bannerObject = platform::Templates::Build(SpecialDeal::TemplateName);
    ASSERT_NE(bannerObject, nullptr);
    SpecialDeal* banner = bannerObject->GetComponent<SpecialDeal>();
    banner->Init();
    SpecialDealPopup* popup = FrameManager::Instance()->Push<SpecialDealPopup>();
    ASSERT_NE(popup, nullptr);
    engine->RunFrames(2);
    const int32_t coins = Data().Coin();
    const int32_t hammers = Data().GetCount(BoosterType::AddSlot);
    deals = 0;

    Buy();
    engine->RunFrames(2);
    ASSERT_EQ(reports.back().outcome, "granted");
    // The report lists the tier's pack the service granted, and none of the catalogue's coins.
    EXPECT_EQ(reports.back().granted, (std::vector<Reward>{Reward(Type::Coins, 300), Reward(Type::HeartTime, 90),
                                                          Reward(Type::AddSlot, 3)}));
    EXPECT_EQ(Data().Coin(), coins + 300);
    EXPECT_EQ(Data().GetCount(BoosterType::AddSlot), hammers + 3);
    EXPECT_TRUE(RuzIRE::IsBuySpecialDeal());
    EXPECT_GE(deals, 1);
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    EXPECT_EQ(banner->CompletionsSeen(), 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());

    PurchaseSuccessPopup* shown = FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->InitCount(), 1);
    ASSERT_EQ(shown->Rewards().size(), 6u);
    EXPECT_EQ(shown->Rewards()[0], Reward(Type::Coins, 300));
    EXPECT_EQ(shown->Rewards()[2], Reward(Type::AddSlot, 3));
    EXPECT_TRUE(shown->OverrideCoin());
    EXPECT_EQ(shown->Index(), BigRewardType::Iap);
    EXPECT_EQ(shown->PlacementClaimCardPack(), "");
    // Without a home screen the presentation's actions only resume the flow.
    ASSERT_TRUE(shown->ActionOnFinishSplash());
    shown->ActionOnFinishSplash()();
    EXPECT_EQ(Data().Coin(), coins + 300);
}

}  // namespace
