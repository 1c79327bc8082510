/*
 * Drives a buy button through taps, store answers and engine time, and checks what the support
 * component does around them. An online tap counts itself, covers the screen, blocks reward popups
 * and holds back resume ads; a completion, a failure or a time-out then undoes the cover, each in
 * its own way. The last two tests cover the price and discount labels. The flags a tap raises are
 * static and shared with the ads and reward code, so TearDown puts them back after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/frames/WaitingResponseManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/presentation/IAPPurchaseFailedPopUp.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

// The list prices live in the catalogue that SetUp writes, so a change there must be matched here
// and in the expected labels.
constexpr const char* kHalf = "test.half";  // list price 4.5
constexpr const char* kFree = "test.free";  // list price 0

// A buy button as a template builds it: a cover that counts waits (no minimum time), the
// failed-purchase popup's template, and an object carrying Button + ProductButton + the support
// with a price label. The ready-made button does not buy by itself here: the tests play the
// store's answers through its events.
class ButtonIAPSupportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the engine is given its directory.
        std::ofstream(resources.path() / "IAPProductCatalog.json")
            << R"({"products": [{"id": "test.half", "type": "Consumable", "googlePrice": "4.5", "applePrice": "4.5"},
                                {"id": "test.free", "type": "Consumable", "googlePrice": "0", "applePrice": "0"}]})";
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        // A table of the test's own (empty): the run's shared one stays untouched.
        platform::LocalizationManager::SetInstance(&localization);
        // Drops a catalogue loaded by an earlier test, so that the next use reads the file written
        // above.
        platform::ProductCatalog::ResetDefaultForTests();
        IAPManager::ResetLastProductsForTests();
        IAPPurchaseFailedPopUp::RegisterTemplate();
        {
            platform::ConstructionScope scope;
            auto* root = platform::GameObject::Create("WaitingResponseManager");
            waits = root->AddComponent<WaitingResponseManager>();
            // With a longer minimum the cover could still be up after the few frames the tests
            // run, and ActiveCount would not be back at 0.
            waits->minimumWaitTime = 0.f;
        }
    }
    void TearDown() override {
        // The engine goes first, while the localization table it may still use is set; only then
        // is the pointer to the fixture's member cleared.
        engine.reset();
        platform::LocalizationManager::SetInstance(nullptr);
        platform::Services::Reset();
        platform::ProductCatalog::ResetDefaultForTests();
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        KitTooltipManager::ResetForTests();
        // Some tests end with a tap still waiting, such as the second tap of the completion test,
        // and would otherwise leave these flags raised for the next one.
        TempData::IsBlockRewardPopUp = false;
        MediationManager::CanResetResume = true;
        MediationManager::IsSkipResumeAds = false;
    }

    // Each call points button, product, price and discount at the newest button, while earlier
    // ones stay in the engine. Run Start() before tapping; text set between the two calls is what
    // the label holds when the price fallback runs.
    ButtonIAPSupport* MakeButton(const std::string& productId, bool handleResume = true) {
        platform::ConstructionScope scope;
        auto* go = platform::GameObject::CreateWith<platform::RectTransform>("BuyButton");
        go->AddComponent<platform::Image>();
        button = go->AddComponent<platform::Button>();
        product = go->AddComponent<platform::ProductButton>();
        product->productId = productId;
        product->purchaseOnClick = false;
        auto* support = go->AddComponent<ButtonIAPSupport>();
        support->shouldHandleResume = handleResume;
        auto* label = platform::GameObject::CreateWith<platform::RectTransform>("TxtPrice", &go->transform());
        price = label->AddComponent<platform::Text>();
        support->_txtPrice = price;
        auto* discountObject =
            platform::GameObject::CreateWith<platform::RectTransform>("TxtDiscount", &go->transform());
        discount = discountObject->AddComponent<platform::Text>();
        support->productDiscountText = discount;
        return support;
    }
    void Start() { engine->RunFrames(1); }

    // Reads the stored tap counter. A missing key also reads as 0, so the offline test asks HasKey
    // instead.
    int AmountBuy() const { return engine->Store()->GetInt(ButtonIAPSupport::AmountBuyKey, 0); }
    // A store answer whose price text differs from the $4.50 list price, so a label shows which
    // source filled it. Only the text follows the argument; the numeric price stays 4.99.
    platform::StoreProduct Product(const std::string& id, const std::string& text = "$4.99") {
        platform::StoreProduct p;
        p.definition.id = id;
        p.availableToPurchase = true;
        p.hasMetadata = true;
        p.metadata.localizedPriceString = text;
        p.metadata.localizedPrice = platform::Decimal::Parse("4.99");
        p.metadata.isoCurrencyCode = "USD";
        return p;
    }
    // The reason and message reappear in the log line that the failure test looks for.
    platform::PurchaseFailureDescription Failure(const std::string& id) {
        return {id, platform::PurchaseFailureReason::PaymentDeclined, "declined"};
    }
    IAPPurchaseFailedPopUp* ShownFailedPopup() {
        return FrameManager::Instance()->CheckShowingFrame<IAPPurchaseFailedPopUp>();
    }

    test::TempDir data;
    test::TempDir resources;
    platform::LocalizationManager localization;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    // The engine owns these objects, so the pointers are good only until TearDown resets it.
    WaitingResponseManager* waits = nullptr;
    platform::Button* button = nullptr;
    platform::ProductButton* product = nullptr;
    platform::Text* price = nullptr;
    platform::Text* discount = nullptr;
};

TEST_F(ButtonIAPSupportTest, OfflineTapShowsTheTooltipAndChangesNothingElse) {
    auto* support = MakeButton(kHalf);
    Start();
    platform::Network::SetReachability(platform::NetworkReachability::NotReachable);

    button->Press();

    // Without a translation the term itself is shown.
    EXPECT_EQ(KitTooltipManager::Shown(), (std::vector<std::string>{ButtonIAPSupport::NoInternetTerm}));
    // The tap stops at the network check, before the counter is written, so not even a 0 is
    // stored.
    EXPECT_FALSE(engine->Store()->HasKey(ButtonIAPSupport::AmountBuyKey));
    EXPECT_FALSE(support->IsWaiting());
    EXPECT_EQ(waits->ActiveCount(), 0);
    EXPECT_FALSE(TempData::IsBlockRewardPopUp);
    EXPECT_TRUE(MediationManager::CanResetResume);
    EXPECT_FALSE(MediationManager::IsSkipResumeAds);
}

TEST_F(ButtonIAPSupportTest, OnlineTapCoversTheScreenUntilTheCompletion) {
    auto* support = MakeButton(kHalf);
    Start();

    button->Press();
    EXPECT_EQ(AmountBuy(), 1);
    EXPECT_TRUE(support->IsWaiting());
    EXPECT_EQ(waits->ActiveCount(), 1);
    EXPECT_TRUE(TempData::IsBlockRewardPopUp);
    EXPECT_FALSE(MediationManager::CanResetResume);
    EXPECT_TRUE(MediationManager::IsSkipResumeAds);

    product->onPurchaseComplete.Invoke(Product(kHalf));
    // The answer comes between frames; a few frames let the cover come down before it is counted.
    engine->RunFrames(3);
    EXPECT_TRUE(support->IsPurchaseSuccessful());
    EXPECT_FALSE(support->IsWaiting());
    EXPECT_EQ(waits->ActiveCount(), 0);
    EXPECT_FALSE(TempData::IsBlockRewardPopUp);
    EXPECT_TRUE(MediationManager::CanResetResume);
    EXPECT_EQ(ShownFailedPopup(), nullptr);
    EXPECT_TRUE(log->Contains(std::string("[PurchaseSuccess] product : ") + kHalf));

    // A second tap counts again and starts a fresh tap state.
    button->Press();
    EXPECT_EQ(AmountBuy(), 2);
    // Success belongs to the latest tap, so the new tap clears the result of the one before.
    EXPECT_FALSE(support->IsPurchaseSuccessful());
}

// A failure ends in two steps. The cover comes down at once, but reward popups stay blocked while
// the failure popup is open, so that none appears over it; hiding the popup lifts the block.
TEST_F(ButtonIAPSupportTest, FailureShowsThePopupAndGivesRewardPopupsBackWhenItHides) {
    MakeButton(kHalf);
    Start();
    button->Press();

    product->onPurchaseFailed.Invoke(Product(kHalf), Failure(kHalf));
    engine->RunFrames(3);
    EXPECT_TRUE(log->Contains("[PurchaseFailed] reason: PaymentDeclined message: declined"));
    auto* popup = ShownFailedPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(waits->ActiveCount(), 0);
    EXPECT_TRUE(TempData::IsBlockRewardPopUp);  // until the player closes the popup

    // Guards the press below, since a popup without its button would crash the run rather than
    // fail the test.
    ASSERT_TRUE(popup->btnContinue);
    popup->btnContinue->Press();
    engine->RunFrames(3);
    EXPECT_EQ(ShownFailedPopup(), nullptr);
    EXPECT_FALSE(TempData::IsBlockRewardPopUp);
    EXPECT_TRUE(MediationManager::CanResetResume);
}

// The time-out falls between 4.5 and 5.5 seconds after the tap. It ends the wait and lifts the
// reward block without a popup.
TEST_F(ButtonIAPSupportTest, TimeOutTakesTheCoverDownAndLateAnswersShowNothing) {
    auto* support = MakeButton(kHalf);
    Start();
    button->Press();

    engine->RunSeconds(4.5);
    EXPECT_TRUE(support->IsWaiting());  // the engine's clock, not a wall-clock timer
    engine->RunSeconds(1.0);
    EXPECT_FALSE(support->IsWaiting());
    EXPECT_EQ(waits->ActiveCount(), 0);
    EXPECT_FALSE(TempData::IsBlockRewardPopUp);

    // The tap no longer waits, so a late failure has no cover to remove and must not surprise the
    // player with a popup.
    product->onPurchaseFailed.Invoke(Product(kHalf), Failure(kHalf));
    engine->RunFrames(3);
    EXPECT_EQ(ShownFailedPopup(), nullptr);

    // A late completion still marks the purchase successful, but the cover count stays at 0
    // because the time-out already released it.
    product->onPurchaseComplete.Invoke(Product(kHalf));
    engine->RunFrames(3);
    EXPECT_TRUE(support->IsPurchaseSuccessful());
    EXPECT_EQ(waits->ActiveCount(), 0);
    EXPECT_FALSE(TempData::IsBlockRewardPopUp);
}

TEST_F(ButtonIAPSupportTest, CompletionBeforeTheTimeOutIsNotUndoneByIt) {
    auto* support = MakeButton(kHalf);
    Start();
    button->Press();
    product->onPurchaseComplete.Invoke(Product(kHalf));
    engine->RunFrames(2);
    // A new tap's cover must survive the first tap's stopped time-out.
    button->Press();
    // Counted from the second tap: still waiting at 4.0 seconds, over at 5.5.
    engine->RunSeconds(4.0);
    EXPECT_TRUE(support->IsWaiting());
    EXPECT_TRUE(TempData::IsBlockRewardPopUp);
    engine->RunSeconds(1.5);
    EXPECT_FALSE(support->IsWaiting());
}

// Blocking the loading cover also drops the waiting state and the reward block, while the counter
// and the resume-ad skip work as usual. With no wait under way, a failure shows no popup either.
TEST_F(ButtonIAPSupportTest, BlockedLoadingTakesNoCoverButStillCounts) {
    auto* support = MakeButton(kHalf);
    Start();
    support->SetBlockLoading(true);

    button->Press();
    EXPECT_EQ(AmountBuy(), 1);
    EXPECT_FALSE(support->IsWaiting());
    EXPECT_EQ(waits->ActiveCount(), 0);
    EXPECT_FALSE(TempData::IsBlockRewardPopUp);
    EXPECT_TRUE(MediationManager::IsSkipResumeAds);

    product->onPurchaseFailed.Invoke(Product(kHalf), Failure(kHalf));
    engine->RunFrames(3);
    EXPECT_EQ(ShownFailedPopup(), nullptr);
    EXPECT_FALSE(TempData::IsBlockRewardPopUp);
}

TEST_F(ButtonIAPSupportTest, CatalogueFallbackUntilTheStorePriceArrives) {
    struct Case {
        const char* id;
        std::string before;
        std::string expected;
    };
    const Case cases[] = {
        {kHalf, "", "$4.50"},
        {kHalf, "$4.50", "$4.50"},
        {kFree, "label", "label"},          // a price of 0 leaves the label alone
        {"test.absent", "label", "label"},  // not in the catalogue
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* support = MakeButton(c.id);
        // Set before Start, because the fallback fills the label in the first frame. The 4.5 list
        // price becomes "$4.50", with two decimals.
        price->SetText(c.before);
        Start();
        EXPECT_EQ(price->text(), c.expected);
        // A label filled from the catalogue does not count as a store price, so a later store
        // answer may still replace it.
        EXPECT_FALSE(support->HasStorePrice());
    }

    auto* support = MakeButton(kHalf);
    Start();
    // Plays the store's answer; from here on HasStorePrice keeps the fallback away from the label.
    product->onProductFetched.Invoke(Product(kHalf, "$4.99"));
    EXPECT_EQ(price->text(), "$4.99");
    EXPECT_TRUE(support->HasStorePrice());
    support->ApplyCatalogPriceFallback();  // a store price is never replaced by the list price
    EXPECT_EQ(price->text(), "$4.99");
}

// Three outcomes: a percentage above 0 is written as "25%", a 0 clears the label, and a product
// without an entry leaves the text as it was.
TEST_F(ButtonIAPSupportTest, DiscountLabelFollowsTheCatalogueEntry) {
    auto catalogSO = std::make_unique<IAPRewardCatalogSO>();
    for (auto [id, percent] : {std::pair{"test.d25", 25}, std::pair{"test.d0", 0}}) {
        IAPRewardCatalogSO::Entry entry;
        entry.productId = id;
        entry.logicId = IapLogicId::_52000Coin;
        entry.productDiscountPercent = percent;
        catalogSO->entries.push_back(entry);
    }
    IAPRewardCatalogService catalogue;
    // Init takes a raw pointer. catalogSO is declared before the service and so is destroyed after
    // it.
    catalogue.Init(catalogSO.get());

    const std::pair<const char*, const char*> cases[] = {
        {"test.d25", "25%"}, {"test.d0", ""}, {"test.none", "old"}};
    for (auto [id, expected] : cases) {
        SCOPED_TRACE(id);
        auto* support = MakeButton(id);
        // A non-empty start value is what separates a cleared label from an untouched one.
        discount->SetText("old");
        Start();
        // Calls the handler directly instead of raising onProductFetched, so the label is checked
        // right after it without running another frame.
        support->OnProuctFetChed(Product(id));
        EXPECT_EQ(discount->text(), expected);
    }
}

}  // namespace
