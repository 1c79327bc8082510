#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/services/store/StoreListener.h"
#include "platform/ui/Selectable.h"

namespace platform {
namespace {

const std::string kCoins = "puzzle.tanglory.mirthwind.coin600";
const std::string kNoAds = "puzzle.tanglory.mirthwind.puzzle.noads";

// A scene with the store listener on the shipped catalogue, and buy buttons made on demand.
class StoreButtonsTest : public test::ServiceTest {
  protected:
    void SetUp() override {
        ProductCatalog::ResetDefaultForTests();
        listener = GameObject::Create("IAP")->AddComponent<StoreListener>();
        listener->onProductsFetched.Add(onFetched);
        listener->onPurchaseComplete.Add(onComplete);
        engine->RunFrames(2);  // Start, then the store's answer
    }
    void TearDown() override {
        engine.reset();
        Services::Reset();
        ProductCatalog::ResetDefaultForTests();
    }

    ProductButton* MakeButton(const std::string& productId, ProductButtonType type = ProductButtonType::Purchase) {
        auto* object = GameObject::Create("buy " + productId);
        object->AddComponent<Button>();
        ConstructionScope scope;
        auto* product = object->AddComponent<ProductButton>();
        product->productId = productId;
        product->buttonType = type;
        product->onPurchaseComplete.Add(
            Delegate<const StoreProduct&>([this, product](const StoreProduct& p) {
                lines.push_back(product->productId + " button: complete " + p.Id() + (p.isRestored ? " restored" : ""));
            }));
        product->onPurchaseFailed.Add(Delegate<const StoreProduct&, const PurchaseFailureDescription&>(
            [this, product](const StoreProduct& p, const PurchaseFailureDescription& f) {
                lines.push_back(product->productId + " button: failed " + p.Id() + " " + PurchaseFailureReasonName(f.reason));
            }));
        product->onProductFetched.Add(Delegate<const StoreProduct&>([this, product](const StoreProduct& p) {
            lines.push_back(product->productId + " button: fetched " + p.metadata.localizedPriceString);
        }));
        return product;
    }

    // The id the store gave the first purchase of the test.
    static std::string FirstTransaction() {
        const auto& initiated = Services::EmbeddedStore().Initiated();
        return initiated.empty() ? "(none)" : initiated.front().transactionId;
    }

    StoreListener* listener = nullptr;
    std::vector<std::string> lines;
    size_t fetchedCount = 0;
    Delegate<const std::vector<StoreProduct>&> onFetched{
        [this](const std::vector<StoreProduct>& products) { fetchedCount = products.size(); }};
    Delegate<const StoreProduct&> onComplete{
        [this](const StoreProduct& p) { lines.push_back("listener: complete " + p.Id() + " " + p.transactionId); }};
};

TEST_F(StoreButtonsTest, TheListenerInitialisesTheStoreWithTheCatalogueAndForwardsItsAnswers) {
    EXPECT_EQ(StoreListener::Instance(), listener);
    EXPECT_TRUE(Services::Store().IsInitialized());
    EXPECT_EQ(fetchedCount, ProductCatalog::LoadDefault().allProducts.size());
    ASSERT_NE(listener->FindProduct(kCoins), nullptr);
    EXPECT_EQ(listener->FindProduct(kCoins)->metadata.localizedPriceString, "$1.99");

    // One listener per scene set-up: a second one initialises nothing and forwards nothing.
    ScopedLogCapture capture;
    auto* second = GameObject::Create("IAP 2")->AddComponent<StoreListener>();
    second->onPurchaseComplete.Add(onComplete);
    engine->Tick();
    EXPECT_EQ(capture->Count(LogType::Error), 1);
    EXPECT_EQ(Services::EmbeddedStore().Script().Calls("Initialize"), 1);

    Services::Store().InitiatePurchase(kCoins);
    engine->Tick();
    EXPECT_EQ(lines, std::vector<std::string>{"listener: complete " + kCoins + " " + FirstTransaction()});
    Object::DestroyImmediate(&second->gameObject());
    EXPECT_EQ(StoreListener::Instance(), listener);
}

TEST_F(StoreButtonsTest, AProductButtonBuysOnClickAndHearsOnlyItsOwnProduct) {
    auto* coins = MakeButton(kCoins);
    auto* noAds = MakeButton(kNoAds);
    engine->Tick();  // Start: the store already knows both prices
    EXPECT_EQ(lines, (std::vector<std::string>{kCoins + " button: fetched $1.99", kNoAds + " button: fetched $2.99"}));

    lines.clear();
    coins->GetComponent<Button>()->Press();
    engine->Tick();
    Services::EmbeddedStore().CancelNext();
    noAds->GetComponent<Button>()->Press();
    engine->Tick();
    EXPECT_EQ(lines, (std::vector<std::string>{"listener: complete " + kCoins + " " + FirstTransaction(), kCoins + " button: complete " + kCoins,
                                               kNoAds + " button: failed " + kNoAds + " UserCancelled"}));

    // A companion that owns the tap switches the button's own purchase off.
    lines.clear();
    coins->purchaseOnClick = false;
    coins->GetComponent<Button>()->Press();
    engine->Tick();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(Services::EmbeddedStore().Initiated().size(), 2u);
}

TEST_F(StoreButtonsTest, ARestoreButtonRestoresTheOwnedProducts) {
    auto* noAds = MakeButton(kNoAds);
    auto* restore = MakeButton("", ProductButtonType::Restore);
    engine->Tick();
    noAds->GetComponent<Button>()->Press();
    engine->Tick();
    lines.clear();
    restore->GetComponent<Button>()->Press();
    engine->Tick();
    EXPECT_EQ(lines, (std::vector<std::string>{"listener: complete " + kNoAds + " " + FirstTransaction(),
                                               kNoAds + " button: complete " + kNoAds + " restored"}));
    EXPECT_EQ(Services::EmbeddedStore().Initiated().size(), 1u);  // restoring buys nothing
}

}  // namespace
}  // namespace platform
