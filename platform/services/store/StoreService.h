#pragma once
// The in-app purchasing service as the game sees it: initialise with the products the game sells,
// hear the fetched product list, start the purchase of a product id and hear how it ended, confirm
// a delivered purchase once it is granted, and restore what the player owns. Answers come later,
// on the main thread, through the events below.
//
// A delivered purchase stays unconfirmed until ConfirmPendingPurchase: the store delivers every
// unconfirmed purchase again at the next Initialize (the next launch), so a purchase whose grant
// never finished is not lost. Receipts are signed by the store; the game checks them with
// ReceiptVerifier against the store's public key before it grants anything.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/text/Decimal.h"

namespace platform {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
const char* ProductTypeName(ProductType type);

enum class PurchaseOutcome { Success = 0, Failed = 1, Pending = 2 };

// The store's price data of a product.
struct ProductMetadata {
    std::string localizedPriceString;  // "$4.99", as the store formats it for the player's region
    Decimal localizedPrice;            // 4.99
    std::string isoCurrencyCode;       // "USD"
    std::string localizedTitle;
    std::string localizedDescription;
};

// What the game registers with the store.
struct ProductDefinition {
    ProductDefinition() = default;
    ProductDefinition(std::string id_, ProductType type_ = ProductType::Consumable, std::string storeSpecificId_ = {},
                      bool enabled_ = true)
        : id(std::move(id_)), type(type_), storeSpecificId(std::move(storeSpecificId_)), enabled(enabled_) {}

    std::string id;
    ProductType type = ProductType::Consumable;
    // The id the store itself sells the product under; empty: the same as id.
    std::string storeSpecificId;
    // The store offers the product to this game (a product switched off in the store console is
    // still listed, but cannot be bought).
    bool enabled = true;

    const std::string& StoreSpecificId() const { return storeSpecificId.empty() ? id : storeSpecificId; }
};

// A product as the store knows it. The purchase fields (receipt, transaction id) are filled on a
// delivered purchase, and on fetched non-consumables the player owns.
struct StoreProduct {
    ProductDefinition definition;
    bool availableToPurchase = false;
    bool hasMetadata = false;  // the store answered with price data
    ProductMetadata metadata;
    bool hasReceipt = false;
    std::string receipt;  // the signed receipt (see ReceiptVerifier); empty without one
    std::string transactionId;
    // Set by the store on a purchase it delivers again from a restore of owned products (not on a
    // new purchase, nor on an unconfirmed purchase delivered again at launch).
    bool isRestored = false;

    const std::string& Id() const { return definition.id; }
};

enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
// The value's declared name ("UserCancelled", ...), as the game logs it.
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

class IStoreService {
  public:
    virtual ~IStoreService() = default;

    // Registers the products and asks the store for them. ProductsFetched follows (or
    // InitializeFailed); then every purchase still unconfirmed, and every deferred payment
    // approved since, is delivered through PurchaseCompleted. A second call with the store ready
    // fetches again.
    virtual void Initialize(const std::vector<ProductDefinition>& products) = 0;
    virtual bool IsInitialized() const = 0;
    // The last fetched products (empty before the first fetch).
    virtual const std::vector<StoreProduct>& Products() const = 0;
    // The fetched product of the id, or null.
    virtual const StoreProduct* FindProduct(const std::string& productId) const = 0;

    // Starts the purchase; while another purchase is still unanswered this one fails with
    // ExistingPurchasePending, as a store refuses a second payment sheet.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // The game has granted the purchase: the store forgets it (a consumable can be bought again;
    // a non-consumable stays owned). Unknown or already confirmed transactions are ignored.
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;

    // The store's two ways of restoring owned products. Each delivers the owned non-consumables
    // again through PurchaseCompleted with isRestored set, then calls done (success, error text).
    virtual void RestoreTransactionsAndroid(std::function<void(bool, const std::string&)> done) = 0;
    virtual void RestoreTransactionsApple(std::function<void(bool, const std::string&)> done) = 0;

    // The store's public key (PEM), against which receipts are verified.
    virtual std::string ReceiptPublicKey() const = 0;

    virtual Event<const std::vector<StoreProduct>&>& ProductsFetched() = 0;
    virtual Event<const std::string&>& InitializeFailed() = 0;
    // The purchase went through (or is delivered again): the product carries receipt and
    // transaction id.
    virtual Event<const StoreProduct&>& PurchaseCompleted() = 0;
    // The purchase ended without buying anything.
    virtual Event<const StoreProduct&, const PurchaseFailureDescription&>& PurchaseFailed() = 0;
    // The store deferred the payment (an approval is awaited): nothing is bought yet; the
    // approval arrives as a PurchaseCompleted of the same transaction, at the latest at the next
    // Initialize.
    virtual Event<const StoreProduct&>& PurchasePending() = 0;
};

}  // namespace platform
