/*
 * Checks that a store receipt is accepted only as it was signed, under the key of the store that
 * signed it, and for the purchase it names. The fixture makes one real purchase before each test
 * and keeps the delivered product with the store's public key. The tests then change the receipt
 * text, the claimed product or the key, and look for a telling piece of the error text. The store
 * answers on an engine tick, so its fetches and purchases are each followed by one before their
 * result is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "platform/crypto/Base64.h"
#include "platform/json/Json.h"
#include "platform/services/store/EmbeddedStoreService.h"
#include "platform/services/store/ReceiptVerifier.h"

namespace platform {
namespace {

// A genuine purchase of the embedded store, and every way a receipt can be forged around it.
class StoreReceiptTest : public test::ServiceTest {
  protected:
    // The order matters: the catalogue and the listener are in place before the fetch, the first
    // tick lets that fetch finish, and the second brings the delivery that every test starts from.
    void SetUp() override {
        store.SetCatalog(ProductCatalog::FromJson(R"({"products": [{"id": "coins", "googlePrice": "4.99"}]})"));
        store.PurchaseCompleted().Add(keep);
        store.Initialize({{"coins", ProductType::Consumable}});
        engine->Tick();
        store.InitiatePurchase("coins");
        engine->Tick();
        // A failed assertion leaves SetUp and gtest then skips the test body, so no test runs with
        // an empty purchase and the index below stays in range.
        ASSERT_EQ(delivered.size(), 1u);
        bought = delivered[0];
        key = store.ReceiptPublicKey();
    }

    // The genuine receipt with one member changed.
    std::string WithMember(const std::string& name, const std::string& value) {
        // The ordered form keeps the members in the order they were written, so the result differs
        // from the genuine text in the named member alone. The receipt must parse, as the optional
        // is dereferenced unchecked.
        auto document = *TryParseOrderedJson(bought.receipt);
        document[name] = value;
        return CompactText(document);
    }

    EmbeddedStoreService store{dir.path()};
    std::vector<StoreProduct> delivered;
    Delegate<const StoreProduct&> keep{[this](const StoreProduct& p) { delivered.push_back(p); }};
    StoreProduct bought;
    std::string key;
};

TEST_F(StoreReceiptTest, AGenuineReceiptVerifiesWithItsFields) {
    std::string error;
    const auto receipt = ReceiptVerifier::Verify(bought, key, &error);
    ASSERT_TRUE(receipt) << error;
    EXPECT_EQ(receipt->store, EmbeddedStoreService::kStoreName);
    EXPECT_EQ(receipt->productId, "coins");
    EXPECT_EQ(receipt->transactionId, bought.transactionId);
    EXPECT_FALSE(receipt->purchaseTime.empty());
    // The fetched list never carries a consumable's receipt.
    EXPECT_FALSE(store.FindProduct("coins")->hasReceipt);
}

TEST_F(StoreReceiptTest, AForgedOrAlteredReceiptIsRefusedWithoutQuotingIt) {
    // An empty path gives a store without a data directory, which still has a key pair of its own.
    EmbeddedStoreService otherStore{std::filesystem::path()};
    const std::string otherKey = otherStore.ReceiptPublicKey();
    auto document = *TryParseOrderedJson(bought.receipt);
    std::string signature = BytesToString(Base64Decode(document["signature"].get<std::string>()));
    // Flipping the lowest bit of the first byte keeps the length, so this case fails on the
    // signature itself and not on the length check.
    signature[0] = static_cast<char>(signature[0] ^ 1);
    struct Case {
        const char* name;
        std::string receipt;
        std::string key;
        const char* reason;
    };
    // The "does not match" rows are well-formed receipts that get as far as the signature check;
    // the others stop earlier, each with its own reason. An empty signature decodes to no bytes
    // and fails on length, while "@@@@" has a plausible length but characters outside the base64
    // alphabet.
    const std::vector<Case> cases = {
        {"altered product", WithMember("productId", "gems"), key, "does not match"},
        {"altered transaction", WithMember("transactionId", "txn-99"), key, "does not match"},
        {"altered time", WithMember("purchaseTime", "2000-01-01T00:00:00.0000000Z"), key, "does not match"},
        {"flipped signature bit", WithMember("signature", Base64Encode(AsBytes(signature))), key, "does not match"},
        {"other store's key", bought.receipt, otherKey, "does not match"},
        {"no signature", WithMember("signature", ""), key, "wrong length"},
        {"signature not base64", WithMember("signature", "@@@@"), key, "not base64"},
        {"empty product", WithMember("productId", ""), key, "productId"},
        {"not JSON", bought.receipt.substr(0, bought.receipt.size() / 2), key, "not a JSON object"},
        {"a JSON array", "[1,2]", key, "not a JSON object"},
        {"too long", std::string(ReceiptVerifier::kMaxReceiptSize + 1, ' '), key, "too long"},
        {"empty", "", key, "no receipt"},
        {"broken key", bought.receipt, "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n", "public key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ReceiptVerifier::Verify(c.receipt, c.key, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // An empty string is found at position 0 of any text, so the empty receipt would fail this
        // search; "[1,2]" with its five characters is skipped too.
        if (c.receipt.size() > 8) {
            EXPECT_EQ(error.find(c.receipt.substr(0, 8)), std::string::npos) << error;
        }
        EXPECT_EQ(error.find(document["signature"].get<std::string>().substr(0, 8)), std::string::npos);
    }
}

// The receipt text stays genuine in every row, so the refusal must come from comparing the signed
// fields with the product that claims them, not from the signature.
TEST_F(StoreReceiptTest, AGenuineReceiptOfAnotherPurchaseDoesNotUnlockThisOne) {
    struct Case {
        const char* name;
        std::string productId;
        std::string transactionId;
        bool hasReceipt;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"other product", "gems", bought.transactionId, true, "another product"},
        {"other transaction", "coins", "txn-77", true, "another transaction"},
        {"receipt flag off", "coins", bought.transactionId, false, "no receipt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreProduct claim = bought;
        claim.definition.id = c.productId;
        claim.transactionId = c.transactionId;
        claim.hasReceipt = c.hasReceipt;
        std::string error;
        EXPECT_FALSE(ReceiptVerifier::Verify(claim, key, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Verify is a static call, so the test interleaves two stores' receipts and keys to show that no
// key or verdict carries over from one call to the next.
TEST_F(StoreReceiptTest, EachReceiptIsCheckedAgainstTheKeyItIsGivenWhateverWasCheckedBefore) {
    // A second store with a key of its own, and its receipt.
    test::TempDir otherDir;
    EmbeddedStoreService other{otherDir.path()};
    other.SetCatalog(ProductCatalog::FromJson(R"({"products": [{"id": "coins", "googlePrice": "4.99"}]})"));
    std::vector<StoreProduct> otherDelivered;
    Delegate<const StoreProduct&> keepOther{[&](const StoreProduct& p) { otherDelivered.push_back(p); }};
    other.PurchaseCompleted().Add(keepOther);
    other.Initialize({{"coins", ProductType::Consumable}});
    engine->Tick();
    other.InitiatePurchase("coins");
    engine->Tick();
    ASSERT_EQ(otherDelivered.size(), 1u);
    const std::string otherKey = other.ReceiptPublicKey();
    // With equal keys the crossed steps below would verify and prove nothing.
    ASSERT_NE(otherKey, key);

    struct Step {
        const StoreProduct* receipt;
        const std::string* publicKey;
        bool verifies;
    };
    const std::string notAKey = "-----BEGIN PUBLIC KEY-----\nnot a key\n-----END PUBLIC KEY-----\n";
    // Each refused pairing comes after a successful check of the same receipt or the same key, and
    // the genuine pair is tried again after the refusals, the last time after a key that does not
    // parse.
    const Step steps[] = {
        {&bought, &key, true},          {&otherDelivered[0], &otherKey, true}, {&bought, &otherKey, false},
        {&bought, &key, true},          {&otherDelivered[0], &key, false},     {&bought, &notAKey, false},
        {&bought, &key, true},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        std::string error;
        EXPECT_EQ(ReceiptVerifier::Verify(*step.receipt, *step.publicKey, &error).has_value(), step.verifies) << error;
    }
    // Locals are destroyed in reverse order, so keepOther goes before the store it listens to; it
    // is taken off while both are alive.
    other.PurchaseCompleted().Remove(keepOther);
}

}  // namespace
}  // namespace platform
