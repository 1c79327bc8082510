#pragma once
// The store of the headless platform: it sells the products of its catalogue (the default
// ProductCatalog, or one set by a test) that the game registered with Initialize, answers their
// prices formatted for its region, signs a receipt for every purchase and keeps what must
// survive a restart in its data directory:
//   store_purchases.json   purchases delivered but not confirmed, payments still pending, and the
//                          non-consumables the player owns (written durably: synced, renamed,
//                          the directory synced; a damaged file is kept aside and the store starts
//                          empty);
//   store_signing_key.pem  the Ed25519 private key it signs receipts with, made on first use
//                          (file mode 0600). Without a data directory the key and the purchases
//                          live in memory for the run.
//
// Launch order, as a real store: Initialize answers ProductsFetched at the next frame (owned
// non-consumables carry their receipt), then, on the first Initialize of this store only, every
// unconfirmed purchase is delivered again and every payment left pending at the last run is
// delivered as completed (each once per launch). ConfirmPendingPurchase forgets a delivered
// purchase; an owned non-consumable stays owned and can not be bought again (DuplicateTransaction).
// Without network (Network::Reachability NotReachable) a purchase fails with PurchasingUnavailable.
//
// Scripting. Operations: "Initialize", "Purchase", "Restore". Script() delays answers or fails
// calls (an Initialize failure raises InitializeFailed, a Purchase failure fails with
// PaymentDeclined and the message, a Restore failure ends the restore with (false, message)).
// The outcome of the next purchases that are not refused: FailNext (PaymentDeclined), CancelNext
// (UserCancelled), PendNext (answers pending; the payment is kept on disk and delivered at the
// next launch, or settled in this run with SettlePending), DeliverTwiceNext (the same completion,
// same transaction id, raised twice). Counted outcomes are used in that order of precedence.
// Transaction ids are "txn-" + 32 hexadecimal digits drawn from the system's generator: unique
// across devices, reinstalls and a lost or damaged purchases file, as a real store's order ids
// are. Ids of the older counted form ("txn-7") kept in the file stay valid.
#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ServiceScript.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/services/store/StoreService.h"

namespace platform {

class EmbeddedStoreService : public IStoreService {
  public:
    static constexpr const char* kPurchasesFileName = "store_purchases.json";
    static constexpr const char* kKeyFileName = "store_signing_key.pem";
    static constexpr const char* kStoreName = "EmbeddedStore";
    static constexpr const char* kDefaultRegion = "en-US";

    struct InitiatedPurchase {
        std::string productId;
        std::string transactionId;  // empty for a purchase refused before it reached the store
        int frame = 0;              // Time::frameCount() when initiated
        // Empty while unanswered; Pending until settled.
        std::optional<PurchaseOutcome> outcome;
        std::optional<PurchaseFailureReason> failureReason;
    };

    // Keeps its files in dataDir; the default is Application::persistentDataPath(). An empty
    // path keeps nothing on disk.
    EmbeddedStoreService();
    explicit EmbeddedStoreService(const std::filesystem::path& dataDir);
    ~EmbeddedStoreService() override;

    void Initialize(const std::vector<ProductDefinition>& products) override;
    bool IsInitialized() const override;
    const std::vector<StoreProduct>& Products() const override;
    const StoreProduct* FindProduct(const std::string& productId) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const StoreProduct& product) override;
    void RestoreTransactionsAndroid(std::function<void(bool, const std::string&)> done) override;
    void RestoreTransactionsApple(std::function<void(bool, const std::string&)> done) override;
    std::string ReceiptPublicKey() const override;
    Event<const std::vector<StoreProduct>&>& ProductsFetched() override;
    Event<const std::string&>& InitializeFailed() override;
    Event<const StoreProduct&>& PurchaseCompleted() override;
    Event<const StoreProduct&, const PurchaseFailureDescription&>& PurchaseFailed() override;
    Event<const StoreProduct&>& PurchasePending() override;

    // --- for tests and the host
    ServiceScript& Script();
    void FailNext(int count = 1);
    void CancelNext(int count = 1);
    void PendNext(int count = 1);
    void DeliverTwiceNext(int count = 1);
    // Settles a payment left pending in this run: approved delivers it as completed, otherwise it
    // fails (PaymentDeclined) and is forgotten. False (and nothing raised) when the transaction is
    // not pending.
    bool SettlePending(const std::string& transactionId, bool approved);
    // The catalogue it sells from (the default one until set); takes effect at the next fetch.
    void SetCatalog(ProductCatalog catalog);
    // The culture name whose currency and number format the prices are written in ("en-US" by
    // default). The list amount is kept as it stands: the store converts no currencies. An
    // unknown name logs an error and keeps the region.
    bool SetRegion(const std::string& cultureName);
    // Transaction ids from a seeded sequence from now on, for a run that must repeat byte for byte
    // (the host's simulation); none: from the system's generator again. Seeds of different runs
    // give different ids, but only the system's ids are unique across devices.
    void SetTransactionIdSeed(std::optional<uint64_t> seed);
    // Every purchase initiated, refused ones too, in order.
    const std::vector<InitiatedPurchase>& Initiated() const;
    // Transaction ids delivered and not yet confirmed.
    std::vector<std::string> UnconfirmedTransactions() const;
    // Product ids of the owned non-consumables.
    std::vector<std::string> OwnedProducts() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
