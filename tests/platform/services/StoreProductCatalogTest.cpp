#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/json/Json.h"
#include "platform/services/detail/ServiceSupport.h"
#include "platform/services/store/ProductCatalog.h"

namespace platform {
namespace {

TEST(StoreProductCatalogTest, ReadsGoodRowsAndSkipsBrokenOnesWithAnError) {
    ScopedLogCapture capture;
    const auto catalog = ProductCatalog::FromJson(R"({"products": [
        {"id": "a", "type": "NonConsumable", "googlePrice": "2.99", "applePrice": "3.49"},
        {"id": "b", "googlePrice": 4.99},
        {"id": "c", "type": 2, "googlePrice": 0.1},
        {"id": "", "googlePrice": "1"},
        {"id": "d", "type": "Rental", "googlePrice": "1"},
        {"id": "e", "googlePrice": "free"},
        {"id": "f", "googlePrice": "-1"},
        {"id": "g"},
        "row",
        {"id": "a", "googlePrice": "9.99"}]})");
    ASSERT_EQ(catalog.allProducts.size(), 4u);
    EXPECT_EQ(capture->Count(LogType::Error), 6);
    EXPECT_EQ(capture->Count(LogType::Warning), 1);  // the second "a"

    const auto* a = catalog.Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type, ProductType::NonConsumable);
    EXPECT_EQ(a->googlePrice.ToString(), "2.99");  // the first row wins
    EXPECT_EQ(a->applePrice.ToString(), "3.49");
    // A JSON number keeps the amount it was written with, and the Apple price defaults to it.
    EXPECT_EQ(catalog.Find("b")->googlePrice.ToString(), "4.99");
    EXPECT_EQ(catalog.Find("b")->applePrice.ToString(), "4.99");
    EXPECT_EQ(catalog.Find("c")->googlePrice.ToString(), "0.1");
    EXPECT_EQ(catalog.Find("c")->type, ProductType::Subscription);
    EXPECT_EQ(catalog.Find("zz"), nullptr);

    const auto definitions = catalog.Definitions();
    ASSERT_EQ(definitions.size(), 3u);  // one registration per id
    EXPECT_EQ(definitions[0].id, "a");
    EXPECT_EQ(definitions[2].type, ProductType::Subscription);

    for (const char* text : {"", "[]", "{\"products\": {}}", "{not json"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(ProductCatalog::FromJson(text).allProducts.empty());
    }
}

// The shipped catalogue lists every product of the reward catalogue once, with a price; only the
// two permanent no-ads products are non-consumable.
TEST(StoreProductCatalogTest, TheShippedCatalogueSellsEveryRewardCatalogueProduct) {
    Engine engine;
    ProductCatalog::ResetDefaultForTests();
    ScopedLogCapture capture;
    const ProductCatalog& catalog = ProductCatalog::LoadDefault();
    EXPECT_EQ(&ProductCatalog::LoadDefault(), &catalog);
    EXPECT_EQ(capture->Count(LogType::Error), 0);

    std::string error;
    const auto text = detail::ReadTextFile(Resources::FileFor("Configs/IAPRewardCatalogSO"), &error);
    ASSERT_TRUE(text) << error;
    const auto rewards = *TryParseJson(*text);
    std::set<std::string> rewardIds;
    for (const auto& entry : rewards["entries"]) {
        const std::string id = entry["productId"].get<std::string>();
        rewardIds.insert(id);
        SCOPED_TRACE(id);
        const auto* item = catalog.Find(id);
        ASSERT_NE(item, nullptr);
        const int logicId = entry["logicId"].get<int>();
        EXPECT_EQ(item->type, logicId <= 1 ? ProductType::NonConsumable : ProductType::Consumable);
        EXPECT_GT(Decimal::Compare(item->googlePrice, Decimal::Zero), 0);
    }
    EXPECT_EQ(catalog.allProducts.size(), rewardIds.size());
    ProductCatalog::ResetDefaultForTests();
}

}  // namespace
}  // namespace platform
