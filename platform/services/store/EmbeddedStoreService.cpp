/*
 * Runs an in-app store inside the process: it sells catalogue products, signs receipts with its
 * own Ed25519 key and keeps purchases in a file. Initialize builds the product list and then
 * delivers the purchases left unconfirmed. InitiatePurchase checks a request and hands it to a
 * coroutine, which waits for the scripted answer, records the payment, saves it and raises an
 * event. A completed purchase stays in the kept list until ConfirmPendingPurchase removes it,
 * while an owned non-consumable stays in a second list that Restore reads. Coroutines share the
 * state through Impl, so it outlives their waits.
 */
#include "platform/services/store/EmbeddedStoreService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/json/Json.h"
#include "platform/net/Network.h"
#include "platform/services/detail/ServiceSupport.h"
#include "platform/services/store/ReceiptVerifier.h"
#include "platform/services/store/detail/Ed25519.h"
#include "platform/text/Culture.h"
#include "platform/time/DateTime.h"

namespace platform {

namespace {

constexpr const char* kTag = "[EmbeddedStore] ";

// A transaction id as a real store's order id is: unique across devices and reinstalls, so no
// record that travelled from another phone or survived a reinstall can hold it already: 128 bits
// from the system's generator, written as 32 hexadecimal digits, so it can not equal an id of the
// counted form this store handed out before ("txn-1", "txn-2", ...), which stay valid where stored.
std::optional<std::string> NewTransactionId(std::string* error) {
    try {
        return "txn-" + HexString(SecureRandomBytes(16));
    } catch (const std::exception& e) {
        // A failing generator becomes an empty result with a reason, so that the purchase is
        // refused instead of the exception leaving InitiatePurchase.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// The next id of a seeded sequence (splitmix64, two draws for the 128 bits): the same ids in the
// same order for one seed, in the same form as the system's.
std::string SeededTransactionId(uint64_t& state) {
    auto next = [&state] {
        // The state moves on by a fixed step with each draw, so one id advances it by two steps
        // and the next id continues from there.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    std::array<uint8_t, 16> bytes{};
    for (int half = 0; half < 2; ++half) {
        const uint64_t value = next();
        // The bytes are taken lowest first by shifting, so the id does not depend on the byte
        // order of the machine: a value of 0x0102 starts with the bytes 02 01.
        for (int k = 0; k < 8; ++k) bytes[half * 8 + k] = static_cast<uint8_t>(value >> (8 * k));
    }
    return "txn-" + HexString(ByteView(bytes.data(), bytes.size()));
}

PurchaseFailureDescription Failure(const std::string& productId, PurchaseFailureReason reason, std::string message) {
    return PurchaseFailureDescription{productId, reason, std::move(message)};
}

}  // namespace

struct EmbeddedStoreService::Impl {
    // A purchase the store keeps: delivered and not confirmed, or a payment still pending.
    struct Kept {
        std::string productId;
        std::string transactionId;
        std::string purchaseTime;
        ProductType type = ProductType::Consumable;
        // True while the payment waits for approval. Such a record is not delivered, cannot be
        // confirmed and gives no ownership until Complete clears the flag.
        bool pending = false;
    };
    // A non-consumable that was paid for. It outlives the confirmation of its purchase, and keeps
    // the first transaction id and time so that a receipt can be built again for a restore.
    struct Owned {
        std::string productId;
        std::string transactionId;
        std::string purchaseTime;
    };

    explicit Impl(std::filesystem::path dir) : dataDir(std::move(dir)) {}

    // Empty means nothing is read or written: purchases and the signing key then last for this run
    // only.
    std::filesystem::path dataDir;
    ServiceScript script;
    // Counters of coming purchases to be steered. AnswerPurchase uses up at most one per purchase,
    // tried in the order fail, cancel, pend, twice.
    int failNext = 0;
    int cancelNext = 0;
    int pendNext = 0;
    int twiceNext = 0;
    bool initialized = false;
    // Set when the kept purchases have been delivered after the first successful initialisation,
    // so a second Initialize refreshes the products without delivering them again.
    bool launchDelivered = false;
    // True from an accepted purchase until its answer arrives; a second purchase in that time is
    // refused.
    bool inFlight = false;
    bool loaded = false;
    // SetTransactionIdSeed: the state of the seeded id sequence; none: ids from the system.
    std::optional<uint64_t> idState;
    std::optional<ProductCatalog> catalog;
    const CultureInfo* region = nullptr;
    // The definitions are what the game registered; the products are built from them when the
    // initialisation is answered, so the two can differ while an answer is awaited.
    std::vector<ProductDefinition> definitions;
    std::vector<StoreProduct> products;
    // Entries are appended and not removed, so the index a coroutine holds keeps naming the same
    // purchase even when the vector reallocates.
    std::vector<InitiatedPurchase> initiated;
    std::vector<Kept> kept;
    std::vector<Owned> owned;
    std::optional<detail::Ed25519Key> key;
    std::string publicPem;

    Event<const std::vector<StoreProduct>&> fetched;
    Event<const std::string&> initializeFailed;
    Event<const StoreProduct&> completed;
    Event<const StoreProduct&, const PurchaseFailureDescription&> failed;
    Event<const StoreProduct&> pending;

    const CultureInfo& Region() {
        // When the default region is not found, the pointer stays null and prices fall back to the
        // invariant culture.
        if (!region) region = CultureInfo::Find(kDefaultRegion);
        return region ? *region : CultureInfo::InvariantCulture();
    }

    const ProductCatalog& Catalog() const { return catalog ? *catalog : ProductCatalog::LoadDefault(); }

    std::filesystem::path PurchasesPath() const {
        return dataDir.empty() ? std::filesystem::path() : dataDir / kPurchasesFileName;
    }

    // --- purchases on disk

    void Load() {
        if (loaded) return;
        // Set before reading, so a file that is missing or damaged is not tried again, and later
        // calls cannot append the same rows twice.
        loaded = true;
        const auto path = PurchasesPath();
        if (path.empty() || !std::filesystem::exists(path)) return;
        std::string error;
        const auto text = detail::ReadTextFile(path, &error);
        const auto document = text ? TryParseJson(*text) : std::nullopt;
        if (!document || !document->is_object()) {
            // Moving the damaged file away keeps its content: the next Save writes to the same
            // path and would replace it.
            const std::filesystem::path aside = detail::MoveFileAside(path);
            Debug::LogError(std::string(kTag) + "the saved purchases could not be read; the file is " +
                            detail::AsideNote(aside) + " and the store starts empty");
            return;
        }
        // A "nextTransaction" counter of an older file is not read: ids are drawn, not counted.
        auto readList = [&](const char* name, auto&& each) {
            if (!document->contains(name) || !(*document)[name].is_array()) return;
            for (const auto& row : (*document)[name]) {
                if (!row.is_object()) continue;
                const auto id = TryGetString(row, "productId");
                const auto txn = TryGetString(row, "transactionId");
                // Both ids are required because records are found by transaction id and delivered
                // by product id. One bad row is dropped and the rest of the list is still read.
                if (!id || id->empty() || !txn || txn->empty()) {
                    Debug::LogError(std::string(kTag) + "a saved purchase without product or transaction id is dropped");
                    continue;
                }
                each(row, *id, *txn, TryGetString(row, "purchaseTime").value_or(""));
            }
        };
        readList("purchases", [&](const JsonDocument& row, const std::string& id, const std::string& txn,
                                  const std::string& time) {
            Kept k{id, txn, time, ProductType::Consumable, TryGetBool(row, "pending").value_or(false)};
            const auto type = TryGetInt64(row, "type").value_or(0);
            // The number is checked before the cast, since a file can hold anything: a type of 7
            // leaves the record a Consumable, as does a missing type.
            if (type >= 0 && type <= 2) k.type = static_cast<ProductType>(type);
            kept.push_back(std::move(k));
        });
        readList("owned", [&](const JsonDocument&, const std::string& id, const std::string& txn,
                              const std::string& time) { owned.push_back({id, txn, time}); });
    }

    // Writes both lists as one document, so a purchase and the ownership it gives reach the disk
    // together. A failed write is logged and the lists in memory stay as they are.
    void Save() {
        const auto path = PurchasesPath();
        if (path.empty()) return;
        OrderedJson document = OrderedJson::object();
        OrderedJson list = OrderedJson::array();
        for (const auto& k : kept) {
            OrderedJson row = OrderedJson::object();
            row["productId"] = k.productId;
            row["transactionId"] = k.transactionId;
            row["purchaseTime"] = k.purchaseTime;
            // Stored as a number that Load casts back, so reordering the values of ProductType
            // would change the meaning of files already written.
            row["type"] = static_cast<int>(k.type);
            row["pending"] = k.pending;
            list.push_back(std::move(row));
        }
        document["purchases"] = std::move(list);
        OrderedJson ownedList = OrderedJson::array();
        for (const auto& o : owned) {
            OrderedJson row = OrderedJson::object();
            row["productId"] = o.productId;
            row["transactionId"] = o.transactionId;
            row["purchaseTime"] = o.purchaseTime;
            ownedList.push_back(std::move(row));
        }
        document["owned"] = std::move(ownedList);
        std::string error;
        if (!detail::WritePrivateFile(path, CompactText(document), &error, /*syncDirectory=*/true))
            Debug::LogError(std::string(kTag) + "the purchases could not be saved: " + error);
    }

    // --- signing

    // The key pair, made on first use and kept in the data directory; a file that is not a key
    // is moved aside (receipts signed with it can no longer be checked, which the verifier
    // reports) and a new pair is made.
    detail::Ed25519Key* Key() {
        if (key) return &*key;
        const auto path = dataDir.empty() ? std::filesystem::path() : dataDir / kKeyFileName;
        std::string error;
        if (!path.empty() && std::filesystem::exists(path)) {
            const auto text = detail::ReadTextFile(path, &error);
            if (text) key = detail::Ed25519Key::FromPrivatePem(*text, &error);
            if (key) {
                std::error_code ec;
                // Limits an existing key file to reading and writing by its owner, whatever mode
                // it had. A failure here is ignored and the key is used all the same.
                std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::replace, ec);
            } else {
                Debug::LogError(std::string(kTag) + "the signing key could not be read (" + error +
                                "); it is kept aside and a new key is made");
                detail::MoveFileAside(path);
            }
        }
        if (!key) {
            key = detail::Ed25519Key::Generate(&error);
            if (!key) {
                Debug::LogError(std::string(kTag) + error);
                return nullptr;
            }
            // A key that cannot be written still signs during this run, but the next run makes
            // another pair, and the receipts signed now will not match its public key.
            if (!path.empty() && !detail::WritePrivateFile(path, key->PrivatePem(), &error, /*syncDirectory=*/true))
                Debug::LogError(std::string(kTag) + "the signing key is kept for this run only: " + error);
        }
        // Reached with a loaded key as well as a new one, so the public text matches the key in
        // use.
        publicPem = key->PublicPem();
        return &*key;
    }

    std::string Receipt(const std::string& productId, const std::string& transactionId, const std::string& time) {
        VerifiedReceipt fields{kStoreName, productId, transactionId, time};
        detail::Ed25519Key* signer = Key();
        // The signature covers the canonical form of the same four fields that are written below;
        // changing one of them in the receipt alone would make verification fail.
        const std::string signature = signer ? signer->Sign(ReceiptVerifier::CanonicalPayload(fields)) : std::string();
        // Without a signature the receipt is still built, with an empty signature field, so the
        // purchase goes on and the verifier has to judge it.
        if (signature.empty()) Debug::LogError(std::string(kTag) + "the receipt of " + transactionId + " could not be signed");
        OrderedJson receipt = OrderedJson::object();
        receipt["store"] = fields.store;
        receipt["productId"] = fields.productId;
        receipt["transactionId"] = fields.transactionId;
        receipt["purchaseTime"] = fields.purchaseTime;
        receipt["signature"] = Base64Encode(AsBytes(signature));
        return CompactText(receipt);
    }

    // --- products

    ProductType TypeOf(const std::string& productId) const {
        for (const auto& d : definitions)
            if (d.id == productId) return d.type;
        if (const auto* item = Catalog().Find(productId)) return item->type;
        return ProductType::Consumable;
    }

    const Owned* FindOwned(const std::string& productId) const {
        for (const auto& o : owned)
            if (o.productId == productId) return &o;
        return nullptr;
    }

    StoreProduct Fetch(const ProductDefinition& definition) {
        StoreProduct product;
        product.definition = definition;
        const ProductCatalogItem* item = Catalog().Find(definition.id);
        if (item) {
            const CultureInfo& culture = Region();
            // The iPhone player shows the Apple price; every other platform, the editor and
            // desktop included, shows the Google price.
            const Decimal price =
                Application::platform() == RuntimePlatform::IPhonePlayer ? item->applePrice : item->googlePrice;
            product.availableToPurchase = true;
            product.hasMetadata = true;
            product.metadata.localizedPrice = price;
            product.metadata.localizedPriceString = price.ToString("C", culture);
            product.metadata.isoCurrencyCode = culture.IsoCurrencySymbol();
            product.metadata.localizedTitle = definition.id;
        }
        // An owned non-consumable carries its receipt from the start, so the game can see the
        // ownership in the product list without a restore.
        if (definition.type == ProductType::NonConsumable) {
            if (const Owned* o = FindOwned(definition.id)) {
                product.hasReceipt = true;
                product.transactionId = o->transactionId;
                product.receipt = Receipt(o->productId, o->transactionId, o->purchaseTime);
            }
        }
        return product;
    }

    // The product as the store delivers it for this transaction.
    StoreProduct Delivered(const std::string& productId, const std::string& transactionId, const std::string& time,
                           bool restored) {
        StoreProduct product;
        bool found = false;
        for (const auto& p : products) {
            if (p.Id() != productId) continue;
            product = p;
            found = true;
            break;
        }
        // A kept purchase may name a product the game no longer registers; it is still delivered,
        // with an id and a type but no price.
        if (!found) product.definition = {productId, TypeOf(productId)};
        product.transactionId = transactionId;
        product.hasReceipt = true;
        product.receipt = Receipt(productId, transactionId, time);
        product.isRestored = restored;
        return product;
    }

    // The product without any transaction, for failures and pending payments. If an owned product
    // is bought again, the listed entry holds the first receipt, and passing that on with a
    // failure would look like a payment.
    StoreProduct Bare(const std::string& productId) const {
        for (const auto& p : products)
            if (p.Id() == productId) {
                StoreProduct copy = p;
                copy.hasReceipt = false;
                copy.receipt.clear();
                copy.transactionId.clear();
                return copy;
            }
        StoreProduct product;
        product.definition = {productId, TypeOf(productId)};
        return product;
    }

    // The pointer goes stale as soon as the kept list grows or loses an entry, so callers copy the
    // record before they raise an event.
    Kept* FindKept(const std::string& transactionId) {
        for (auto& k : kept)
            if (k.transactionId == transactionId) return &k;
        return nullptr;
    }

    // A payment went through: the store keeps it until confirmed, and a non-consumable is owned
    // from now on.
    void Complete(Kept& record) {
        record.pending = false;
        // The ownership check keeps the first transaction when a second one for the same product
        // completes, so the owned list holds one entry per product.
        if (record.type == ProductType::NonConsumable && !FindOwned(record.productId)) {
            owned.push_back({record.productId, record.transactionId, record.purchaseTime});
            // The store's own product carries the receipt from now on, as a store's does once bought.
            for (StoreProduct& product : products)
                if (product.Id() == record.productId) {
                    product.hasReceipt = true;
                    product.transactionId = record.transactionId;
                    product.receipt = Receipt(record.productId, record.transactionId, record.purchaseTime);
                }
        }
        Save();
    }

    void Raise(const Kept& record) {
        const StoreProduct product = Delivered(record.productId, record.transactionId, record.purchaseTime, false);
        completed.Invoke(product);
    }

    // --- answers

    static Task<> AnswerInitialize(std::shared_ptr<Impl> self, ScriptStep step) {
        co_await detail::WaitForScriptedAnswer(step);
        if (step.failure) {
            Debug::LogWarning(std::string(kTag) + "initialisation failed: " + *step.failure);
            self->initializeFailed.Invoke(*step.failure);
            co_return;
        }
        self->Load();
        self->products.clear();
        for (const auto& definition : self->definitions) self->products.push_back(self->Fetch(definition));
        self->initialized = true;
        // The handlers get a copy, because one that calls back into the store could cause the
        // product list to be rebuilt while it is being read.
        const std::vector<StoreProduct> snapshot = self->products;
        self->fetched.Invoke(snapshot);
        if (self->launchDelivered) co_return;
        // Set before the loop, so an Initialize made by a handler does not start a second delivery
        // of the same purchases.
        self->launchDelivered = true;
        // Copied first: a handler confirms (and so removes) records while they are delivered.
        std::vector<Kept> launch = self->kept;
        for (const auto& record : launch) {
            // Looked up again for each record: with two purchases A and B, the handler of A may
            // already have confirmed B, which is then skipped.
            Kept* live = self->FindKept(record.transactionId);
            if (!live) continue;
            if (live->pending) {
                Debug::Log(std::string(kTag) + "the pending payment " + record.transactionId + " was approved");
                self->Complete(*live);
            }
            // A second copy is needed because confirming inside the handler erases the element
            // that live points to.
            const Kept deliver = *live;
            self->Raise(deliver);
        }
    }

    void Settle(size_t index, PurchaseOutcome outcome, std::optional<PurchaseFailureDescription> failure = {}) {
        initiated[index].outcome = outcome;
        if (failure) initiated[index].failureReason = failure->reason;
    }

    // Reports a refused request through the failed event after the same wait helper as other
    // answers, with an empty step. No scripted "Purchase" step is used up by a refusal.
    static Task<> Refuse(std::shared_ptr<Impl> self, size_t index, PurchaseFailureDescription failure) {
        co_await detail::WaitForScriptedAnswer(ScriptStep{});
        self->Settle(index, PurchaseOutcome::Failed, failure);
        const StoreProduct product = self->Bare(failure.productId);
        self->failed.Invoke(product, failure);
    }

    static Task<> AnswerPurchase(std::shared_ptr<Impl> self, size_t index, ScriptStep step) {
        co_await detail::WaitForScriptedAnswer(step);
        // Cleared before any event is raised, so a handler can start the next purchase from inside
        // its callback.
        self->inFlight = false;
        // Values are copied: a handler may start another purchase, which grows the record list.
        const std::string productId = self->initiated[index].productId;
        const std::string transactionId = self->initiated[index].transactionId;
        std::optional<PurchaseFailureDescription> failure;
        // A scripted failure comes first and leaves the counters untouched: with FailNext(1) also
        // set, the purchase after this one is declined too.
        if (step.failure) {
            failure = Failure(productId, PurchaseFailureReason::PaymentDeclined, *step.failure);
        } else if (self->failNext > 0) {
            --self->failNext;
            failure = Failure(productId, PurchaseFailureReason::PaymentDeclined, "payment declined");
        } else if (self->cancelNext > 0) {
            --self->cancelNext;
            failure = Failure(productId, PurchaseFailureReason::UserCancelled, "cancelled by the player");
        }
        if (failure) {
            self->Settle(index, PurchaseOutcome::Failed, failure);
            const StoreProduct product = self->Bare(productId);
            self->failed.Invoke(product, *failure);
            co_return;
        }
        // The type is fixed at the time of payment and saved with the record, so a later change of
        // the catalogue does not alter whether it gives ownership.
        Kept record{productId, transactionId, DateTime::UtcNow().ToString("o"), self->TypeOf(productId), false};
        if (self->pendNext > 0) {
            --self->pendNext;
            record.pending = true;
            self->kept.push_back(record);
            self->Save();
            self->Settle(index, PurchaseOutcome::Pending);
            StoreProduct product = self->Bare(productId);
            // The id is given without a receipt, so the game can recognise the payment when it is
            // settled but has no proof of purchase yet.
            product.transactionId = transactionId;
            self->pending.Invoke(product);
            co_return;
        }
        const bool twice = self->twiceNext > 0;
        if (twice) --self->twiceNext;
        self->kept.push_back(record);
        // Works on the stored element and saves before the event is raised. If the process ends
        // inside the handler, the purchase is on disk and is delivered again at the next launch.
        self->Complete(self->kept.back());
        self->Settle(index, PurchaseOutcome::Success);
        self->Raise(record);
        // The second delivery has the same transaction id and happens even if the first handler
        // confirmed it, which lets a game prove that it grants each transaction once.
        if (twice) self->Raise(record);
    }

    static Task<> AnswerRestore(std::shared_ptr<Impl> self, ScriptStep step,
                                std::function<void(bool, const std::string&)> done) {
        co_await detail::WaitForScriptedAnswer(step);
        if (step.failure) {
            if (done) done(false, *step.failure);
            co_return;
        }
        // Checked after the wait, so an initialisation that finishes in the meantime lets the
        // restore succeed.
        if (!self->initialized) {
            if (done) done(false, PurchaseFailureReasonName(PurchaseFailureReason::PurchasingUnavailable));
            co_return;
        }
        // A copy, since a handler may start something that changes the owned list. The products
        // arrive one by one as completed purchases marked as restored, and the callback comes
        // last.
        const std::vector<Owned> list = self->owned;
        for (const auto& o : list) {
            const StoreProduct product = self->Delivered(o.productId, o.transactionId, o.purchaseTime, true);
            self->completed.Invoke(product);
        }
        if (done) done(true, "");
    }

    void Restore(std::function<void(bool, const std::string&)> done) {
        Load();
        AnswerRestore(shared(), script.Next("Restore"), std::move(done)).Forget();
    }

    std::shared_ptr<Impl> shared();
    // Weak, because a shared pointer to itself would keep Impl alive for ever. The service's
    // constructor fills it once the shared pointer exists, which Impl's own constructor could not
    // do.
    std::weak_ptr<Impl> self;
};

std::shared_ptr<EmbeddedStoreService::Impl> EmbeddedStoreService::Impl::shared() {
    return self.lock();
}

EmbeddedStoreService::EmbeddedStoreService() : EmbeddedStoreService(Application::persistentDataPath()) {}

EmbeddedStoreService::EmbeddedStoreService(const std::filesystem::path& dataDir)
    : impl_(std::make_shared<Impl>(dataDir)) {
    impl_->self = impl_;
}

// An answer that is still waiting holds its own reference to Impl, so the state goes away when the
// last such coroutine has ended.
EmbeddedStoreService::~EmbeddedStoreService() = default;

// Replaces the registered definitions at once, but the product list changes when the answer
// arrives. Of several definitions with one id the first wins: "gems" as Consumable and then as
// NonConsumable stays Consumable.
void EmbeddedStoreService::Initialize(const std::vector<ProductDefinition>& products) {
    impl_->definitions.clear();
    for (const auto& definition : products) {
        if (definition.id.empty()) {
            Debug::LogError(std::string(kTag) + "a product without id is not registered");
            continue;
        }
        bool seen = false;
        for (const auto& d : impl_->definitions) seen = seen || d.id == definition.id;
        if (!seen) impl_->definitions.push_back(definition);
    }
    Impl::AnswerInitialize(impl_, impl_->script.Next("Initialize")).Forget();
}

bool EmbeddedStoreService::IsInitialized() const {
    return impl_->initialized;
}

const std::vector<StoreProduct>& EmbeddedStoreService::Products() const {
    return impl_->products;
}

// The pointer refers into the product list and is valid until the next initialisation is answered;
// a caller that needs the product longer must copy it.
const StoreProduct* EmbeddedStoreService::FindProduct(const std::string& productId) const {
    for (const auto& p : impl_->products)
        if (p.Id() == productId) return &p;
    return nullptr;
}

void EmbeddedStoreService::InitiatePurchase(const std::string& productId) {
    auto& self = *impl_;
    self.Load();
    InitiatedPurchase record;
    record.productId = productId;
    record.frame = Time::frameCount();
    // Recorded before the checks, so refused requests show up in Initiated as well, with an empty
    // transaction id.
    self.initiated.push_back(record);
    const size_t index = self.initiated.size() - 1;

    // The checks run from the general to the particular and the first that fails gives the reason.
    // If purchase 0 is still waiting, a request for a sold product gets index 1 and
    // ExistingPurchasePending, and entry 0 is left alone.
    auto refuse = [&](PurchaseFailureReason reason, const std::string& why) {
        Debug::LogWarning(std::string(kTag) + "purchase of \"" + productId + "\" refused: " + why);
        Impl::Refuse(impl_, index, Failure(productId, reason, why)).Forget();
    };
    if (!self.initialized) return refuse(PurchaseFailureReason::PurchasingUnavailable, "the store is not initialised");
    // A phone without network cannot reach the store's payment sheet.
    if (Network::Reachability() == NetworkReachability::NotReachable)
        return refuse(PurchaseFailureReason::PurchasingUnavailable, "no network");
    const StoreProduct* product = FindProduct(productId);
    if (!product || !product->availableToPurchase)
        return refuse(PurchaseFailureReason::ProductUnavailable, "the store does not sell this product");
    if (self.inFlight)
        return refuse(PurchaseFailureReason::ExistingPurchasePending, "another purchase is in progress");
    if (product->definition.type == ProductType::NonConsumable && self.FindOwned(productId))
        return refuse(PurchaseFailureReason::DuplicateTransaction, "the product is already owned");

    std::string error;
    // Drawn after the checks, so a refused request does not use up an id of the seeded sequence.
    const std::optional<std::string> transactionId =
        self.idState ? std::optional<std::string>(SeededTransactionId(*self.idState)) : NewTransactionId(&error);
    if (!transactionId) {
        Debug::LogError(std::string(kTag) + "no transaction id could be drawn: " + error);
        return refuse(PurchaseFailureReason::PurchasingUnavailable, "the store cannot number the payment");
    }
    self.initiated[index].transactionId = *transactionId;
    self.inFlight = true;
    Impl::AnswerPurchase(impl_, index, self.script.Next("Purchase")).Forget();
}

void EmbeddedStoreService::ConfirmPendingPurchase(const StoreProduct& product) {
    auto& self = *impl_;
    self.Load();
    for (auto it = self.kept.begin(); it != self.kept.end(); ++it) {
        // Matching goes by transaction id alone. A pending payment is passed over, and an id that
        // is unknown or already confirmed changes nothing, so confirming twice is harmless.
        if (it->transactionId != product.transactionId || it->pending) continue;
        // The erase makes the iterator invalid, so the loop must end here. The owned list is not
        // touched: a confirmed non-consumable can still be restored.
        self.kept.erase(it);
        self.Save();
        return;
    }
}

void EmbeddedStoreService::RestoreTransactionsAndroid(std::function<void(bool, const std::string&)> done) {
    impl_->Restore(std::move(done));
}

void EmbeddedStoreService::RestoreTransactionsApple(std::function<void(bool, const std::string&)> done) {
    impl_->Restore(std::move(done));
}

std::string EmbeddedStoreService::ReceiptPublicKey() const {
    // Loads or makes the key first, because the public text is filled there; it stays empty when
    // no key could be made.
    impl_->Key();
    return impl_->publicPem;
}

Event<const std::vector<StoreProduct>&>& EmbeddedStoreService::ProductsFetched() {
    return impl_->fetched;
}
Event<const std::string&>& EmbeddedStoreService::InitializeFailed() {
    return impl_->initializeFailed;
}
Event<const StoreProduct&>& EmbeddedStoreService::PurchaseCompleted() {
    return impl_->completed;
}
Event<const StoreProduct&, const PurchaseFailureDescription&>& EmbeddedStoreService::PurchaseFailed() {
    return impl_->failed;
}
Event<const StoreProduct&>& EmbeddedStoreService::PurchasePending() {
    return impl_->pending;
}

ServiceScript& EmbeddedStoreService::Script() {
    return impl_->script;
}

// Counts add up: FailNext(2) followed by FailNext(1) declines three purchases. Zero and negative
// counts are ignored.
void EmbeddedStoreService::FailNext(int count) {
    if (count > 0) impl_->failNext += count;
}
void EmbeddedStoreService::CancelNext(int count) {
    if (count > 0) impl_->cancelNext += count;
}
// Used up by a purchase that is neither failed nor cancelled: after FailNext(1) and PendNext(1)
// the first purchase is declined and the second becomes pending.
void EmbeddedStoreService::PendNext(int count) {
    if (count > 0) impl_->pendNext += count;
}
void EmbeddedStoreService::DeliverTwiceNext(int count) {
    if (count > 0) impl_->twiceNext += count;
}

// Ends a pending payment from outside. Answers false, with no event, for an unknown id or a
// payment that is no longer pending.
bool EmbeddedStoreService::SettlePending(const std::string& transactionId, bool approved) {
    auto& self = *impl_;
    Impl::Kept* record = self.FindKept(transactionId);
    if (!record || !record->pending) return false;
    for (auto& i : self.initiated)
        if (i.transactionId == transactionId) i.outcome = approved ? PurchaseOutcome::Success : PurchaseOutcome::Failed;
    if (approved) {
        self.Complete(*record);
        // Copied after Complete and before the event, since the handler may confirm the purchase
        // and so erase the record.
        const Impl::Kept copy = *record;
        self.Raise(copy);
        return true;
    }
    // The product id must be taken before the erase, which leaves the record pointer dangling.
    const std::string productId = record->productId;
    std::erase_if(self.kept, [&](const Impl::Kept& k) { return k.transactionId == transactionId; });
    self.Save();
    StoreProduct product = self.Bare(productId);
    product.transactionId = transactionId;
    self.failed.Invoke(product, Failure(productId, PurchaseFailureReason::PaymentDeclined, "payment declined"));
    return true;
}

void EmbeddedStoreService::SetCatalog(ProductCatalog catalog) {
    // Products already listed keep their prices until the next initialisation is answered.
    impl_->catalog = std::move(catalog);
}

void EmbeddedStoreService::SetTransactionIdSeed(std::optional<uint64_t> seed) {
    // Giving the same seed again restarts the sequence and repeats its ids; an empty seed returns
    // to ids from the system.
    impl_->idState = seed;
}

bool EmbeddedStoreService::SetRegion(const std::string& cultureName) {
    const CultureInfo* culture = CultureInfo::Find(cultureName);
    // The invariant culture is refused along with unknown names, as it stands for no region. The
    // region set before stays in force.
    if (!culture || culture->IsInvariant()) {
        Debug::LogError(std::string(kTag) + "unknown region \"" + cultureName + "\"; prices stay in " +
                        impl_->Region().Name());
        return false;
    }
    impl_->region = culture;
    return true;
}

const std::vector<EmbeddedStoreService::InitiatedPurchase>& EmbeddedStoreService::Initiated() const {
    return impl_->initiated;
}

std::vector<std::string> EmbeddedStoreService::UnconfirmedTransactions() const {
    // Loading first lets this answer from the saved file even before Initialize. Pending payments
    // are left out, as they cannot be confirmed yet.
    impl_->Load();
    std::vector<std::string> ids;
    for (const auto& k : impl_->kept)
        if (!k.pending) ids.push_back(k.transactionId);
    return ids;
}

std::vector<std::string> EmbeddedStoreService::OwnedProducts() const {
    impl_->Load();
    std::vector<std::string> ids;
    for (const auto& o : impl_->owned) ids.push_back(o.productId);
    return ids;
}

}  // namespace platform
