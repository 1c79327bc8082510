/*
 * Checks the text that IAPProductsUtils makes of a store product and the log lines it prints for a
 * list of them. A helper builds one filled-in purchase whose receipt carries a recognisable
 * signature, and the tests use it to show that the receipt reaches neither the text nor the log.
 * Product text is compared whole, while printed output is read back from a log capture set up
 * before the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/LogUtils.h"
#include "platform/engine/Debug.h"
#include "platform/services/store/StoreService.h"
#include "shop/IAPProductsUtils.h"

namespace {

// The store name and the signature occur only inside the receipt, so finding either in the output
// proves that the receipt was printed. The transaction id is no such sign, since it is also a
// field of its own that the text does show.
platform::StoreProduct Bought() {
    platform::StoreProduct product;
    product.definition = platform::ProductDefinition("coin600", platform::ProductType::Consumable, "store.coin600");
    product.availableToPurchase = true;
    product.hasMetadata = true;
    product.metadata.localizedPriceString = "$1.99";
    product.metadata.localizedPrice = platform::Decimal::Parse("1.99");
    product.metadata.isoCurrencyCode = "USD";
    product.metadata.localizedTitle = "600 coins";
    product.metadata.localizedDescription = "A pile";
    product.hasReceipt = true;
    product.receipt = R"({"store":"EmbeddedStore","transactionId":"txn-7","signature":"SECRET-SIGNATURE"})";
    product.transactionId = "txn-7";
    return product;
}

TEST(IAPProductsUtilsTest, TheProductTextShowsDefinitionMetadataAvailabilityAndTransactionButNoReceipt) {
    platform::StoreProduct disabled;
    // The last argument turns the product off, which the text reports as "enabled: false".
    disabled.definition = platform::ProductDefinition("noads", platform::ProductType::NonConsumable, "", false);
    const struct {
        const char* name;
        platform::StoreProduct product;
        std::string text;
    } rows[] = {
        {"a delivered purchase", Bought(),
         "definition: [id: coin600, storeSpecificId: store.coin600, type: Consumable, enabled: true]\n"
         "metadata: [localizedPriceString: $1.99, localizedTitle: 600 coins, localizedDescription: A pile, "
         "isoCurrencyCode: USD, localizedPrice: 1.99],\n"
         "availableToPurchase: true,\n"
         "transactionID: txn-7"},
        {"a product without price data: the store's id is its own, fields empty", disabled,
         "definition: [id: noads, storeSpecificId: noads, type: NonConsumable, enabled: false]\n"
         "metadata: [localizedPriceString: , localizedTitle: , localizedDescription: , "
         "isoCurrencyCode: , localizedPrice: 0],\n"
         "availableToPurchase: false,\n"
         "transactionID: "},
    };
    // The whole text is compared, so an extra line, such as one for the receipt, fails here
    // without a check of its own.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IAPProductsUtils::MapToString(row.product), row.text);
    }
}

TEST(IAPProductsUtilsTest, TheCollectionIsCountedInCyanThenListedInGreenWithTabbedLines) {
    platform::ScopedLogCapture log;
    IAPProductsUtils::PrintProductCollection({Bought(), platform::StoreProduct{}});

    std::vector<std::string> lines;
    for (const auto& entry : log->Entries()) lines.push_back(entry.message);
    // One line for the count and one for each of the two products. The assertion ends the test
    // before the indexing below could run past the end.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "<color=#00FFFF>ProductCollection count: 2</color>");
    const std::string first =
        "[0] Product: [\n"
        "\tdefinition: [id: coin600, storeSpecificId: store.coin600, type: Consumable, enabled: true]\n"
        "\tmetadata: [localizedPriceString: $1.99, localizedTitle: 600 coins, localizedDescription: A pile, "
        "isoCurrencyCode: USD, localizedPrice: 1.99],\n"
        "\tavailableToPurchase: true,\n"
        "\ttransactionID: txn-7\n"
        "]";
    // The expected line goes through WrapLines as well, so this checks the text and the choice of
    // green, not how WrapLines places its tags.
    EXPECT_EQ(lines[1], LogUtils::WrapLines(first, LogUtils::Color::green()));
    EXPECT_TRUE(lines[2].find("[1] Product: [") != std::string::npos);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("SECRET-SIGNATURE"), std::string::npos);
        EXPECT_EQ(line.find("EmbeddedStore"), std::string::npos);
    }
}

TEST(IAPProductsUtilsTest, AnEmptyCollectionIsCountedAndSaysSo) {
    platform::ScopedLogCapture log;
    IAPProductsUtils::PrintProductCollection({});
    const auto entries = log->Entries();
    // Nothing to list still gives two entries: the count, then a placeholder in place of the
    // products.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "<color=#00FFFF>ProductCollection count: 0</color>");
    EXPECT_EQ(entries[1].message, "<color=#00FF00><Empty List></color>");
}

}  // namespace
