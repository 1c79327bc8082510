/*
 * Drives the purchasing wrapper through RuzIRE's static calls against a store that answers only
 * when a test tells it to. The fixture wires the boot hooks, starts an engine with a remote table,
 * puts the fake store into Services and creates the PurchaseManager component. Requests travel
 * from RuzIRE to PurchaseManager to the store, and answers come back through the store's events.
 * Tests judge the result by the recorded store calls, the captured log, the callbacks and the sent
 * analytics events. Most tests call Initialize() first, which also empties the call record so that
 * later comparisons cover just their own requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "ads/RuzIRE.h"
#include "boot/wiring/Wiring.h"
#include "framework/kit/KitVariableRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Culture.h"
#include "shop/kit/PurchaseManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::PurchaseFailureReason;
using platform::StoreProduct;

// A store the test answers by hand: it records what the wrapper asks, in order, in `calls`.
class FakeStore : public platform::IStoreService {
  public:
    std::vector<std::string> calls;
    std::vector<StoreProduct> products;
    // Turned on by Answer(), or set directly by a test that plays a store the game has already
    // started.
    bool initialized = false;
    bool restoreSucceeds = true;

    void Initialize(const std::vector<platform::ProductDefinition>& definitions) override {
        // The ids are joined in the order given, so one entry such as "Initialize
        // kit.coins,kit.noads" checks both the content and the order of the list.
        std::string ids;
        for (const auto& d : definitions) ids += (ids.empty() ? "" : ",") + d.id;
        calls.push_back("Initialize " + ids);
    }
    bool IsInitialized() const override { return initialized; }
    const std::vector<StoreProduct>& Products() const override { return products; }
    // The result points into `products`, so it must not be kept across a push_back; an unknown id
    // gives null.
    const StoreProduct* FindProduct(const std::string& id) const override {
        for (const auto& p : products)
            if (p.Id() == id) return &p;
        return nullptr;
    }
    void InitiatePurchase(const std::string& id) override { calls.push_back("Purchase " + id); }
    void ConfirmPendingPurchase(const StoreProduct& p) override {
        calls.push_back("Confirm " + p.transactionId);
    }
    void RestoreTransactionsAndroid(std::function<void(bool, const std::string&)> done) override {
        calls.push_back("RestoreAndroid");
        // The answer comes before this method returns, so a restore is settled by the time the
        // request for it is over.
        done(restoreSucceeds, restoreSucceeds ? "" : "offline");
    }
    void RestoreTransactionsApple(std::function<void(bool, const std::string&)> done) override {
        calls.push_back("RestoreApple");
        done(restoreSucceeds, restoreSucceeds ? "" : "offline");
    }
    std::string ReceiptPublicKey() const override { return ""; }
    platform::Event<const std::vector<StoreProduct>&>& ProductsFetched() override { return fetched; }
    platform::Event<const std::string&>& InitializeFailed() override { return initializeFailed; }
    platform::Event<const StoreProduct&>& PurchaseCompleted() override { return completed; }
    platform::Event<const StoreProduct&, const platform::PurchaseFailureDescription&>& PurchaseFailed()
        override {
        return failed;
    }
    platform::Event<const StoreProduct&>& PurchasePending() override { return pending; }

    // The store's answer to Initialize.
    void Answer() {
        // The flag goes up before the event, so a handler that asks IsInitialized() during the
        // answer already gets true.
        initialized = true;
        fetched.Invoke(products);
    }
    void Complete(const std::string& id, const std::string& transaction) {
        // The receipt and transaction go on a copy: the listed product stays without a receipt and
        // a later restore does not see it as owned. The id must be in `products`, because the
        // lookup result is dereferenced directly.
        StoreProduct p = *FindProduct(id);
        p.hasReceipt = true;
        p.transactionId = transaction;
        completed.Invoke(p);
    }
    void Fail(const std::string& id, PurchaseFailureReason reason) {
        // As in Complete, the id must be listed. The braces build the failure description from the
        // product id, the reason and a fixed message.
        failed.Invoke(*FindProduct(id), {id, reason, "no"});
    }

    platform::Event<const std::vector<StoreProduct>&> fetched;
    platform::Event<const std::string&> initializeFailed;
    platform::Event<const StoreProduct&> completed;
    platform::Event<const StoreProduct&, const platform::PurchaseFailureDescription&> failed;
    platform::Event<const StoreProduct&> pending;
};

// A product on sale with its price parsed from text, so 4.99 does not pass through a binary float.
// It carries no receipt or transaction; tests add those where ownership matters.
StoreProduct Sold(const std::string& id, const char* price, const char* iso) {
    StoreProduct p;
    p.definition.id = id;
    p.availableToPurchase = true;
    p.hasMetadata = true;
    p.metadata.localizedPrice = platform::Decimal::Parse(price);
    p.metadata.isoCurrencyCode = iso;
    return p;
}

constexpr const char* kCoins = "kit.coins";
constexpr const char* kNoAds = "kit.noads";

// Holds one wrapper and one fake store per test. Most of what it touches is static (wiring,
// services, culture, sent events, the wrapper's instance), which is why TearDown undoes it piece
// by piece.
class PurchaseManagerTest : public ::testing::Test {
  protected:
    // The wiring comes first, so the hooks are in place before the engine and the wrapper exist.
    // This method is also called by hand in the middle of a test, so it must be repeatable after
    // TearDown.
    void SetUp() override {
        // What the ads and the events reach above them comes through the boot's wiring.
        wiring::Cores();
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        // The 50 is the percentage of the price reported as revenue: 4.99 becomes 2.495.
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "af_net_IAP_android", "Type": 0, "DefaultValue": "50"})");
        store = std::make_shared<FakeStore>();
        store->products = {Sold(kCoins, "4.99", "USD"), Sold(kNoAds, "2.99", "EUR")};
        platform::Services::SetStore(store);
        auto* go = platform::GameObject::Create("PurchaseManager");
        kit = go->AddComponent<PurchaseManager>();
        // The wrapper learns from this field which product removes ads; the restore test depends
        // on it matching kNoAds.
        kit->noAdsProductId = kNoAds;
        RuzIRE::ClearSentEvents();
    }
    void TearDown() override {
        wiring::UnwireCores();
        wiring::UnwireFoundation();
        RuzIRE::ClearSentEvents();
        // The culture is global to the process, and the tests that switch to German would
        // otherwise change number texts in the tests after them.
        platform::CultureInfo::SetCurrentCulture(platform::CultureInfo::InvariantCulture());
        engine.reset();
        platform::Services::Reset();
        // Clears the static instance, which the forwarder test at the end of this file requires to
        // be null.
        PurchaseManager::ResetForTests();
    }
    // Registers both products and lets the store answer. The answer triggers a restore request, so
    // the record is cleared afterwards; otherwise each expected list would have to begin with
    // "Initialize ..." and "RestoreAndroid".
    void Initialize() {
        RuzIRE::InitializePurchasing({{kCoins, 0}, {kNoAds, 1}});
        store->Answer();
        store->calls.clear();
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<FakeStore> store;
    PurchaseManager* kit = nullptr;
    platform::ScopedLogCapture log;
};

// Initialisation is asynchronous: the request alone leaves the wrapper uninitialised, and the
// store's answer both completes it and sets off the restore. A second request with another list
// must add no store call, so the count stays at two.
TEST_F(PurchaseManagerTest, InitialisesOnceInListOrderAndRestoresOnTheAnswer) {
    EXPECT_EQ(PurchaseManager::Instance, kit);
    RuzIRE::InitializePurchasing({{kCoins, 0}, {kNoAds, 1}});
    EXPECT_FALSE(PurchaseManager::IsInitialized());  // until the store answers
    store->Answer();
    EXPECT_TRUE(PurchaseManager::IsInitialized());
    EXPECT_EQ(store->calls, (std::vector<std::string>{"Initialize kit.coins,kit.noads", "RestoreAndroid"}));
    EXPECT_TRUE(log->Contains("PurchaseManager ==> AddProduct: kit.coins"));
    EXPECT_TRUE(log->Contains("PurchaseManager ==> OnInitialized"));

    RuzIRE::InitializePurchasing({{kCoins, 0}});
    EXPECT_EQ(store->calls.size(), 2u);  // already initialised
}

// No Answer() is needed here, since the wrapper sees the running store and takes it over at once.
// It sends no Initialize of its own but still asks for the restore, and a requested id the store
// does not sell, "kit.unsold", gets a warning.
TEST_F(PurchaseManagerTest, AdoptsAStoreTheGameAlreadyInitialised) {
    store->initialized = true;
    RuzIRE::InitializePurchasing({{kCoins, 0}, {"kit.unsold", 0}});
    EXPECT_TRUE(PurchaseManager::IsInitialized());
    EXPECT_EQ(store->calls, (std::vector<std::string>{"RestoreAndroid"}));  // the game's list stays
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "kit.unsold"));
}

TEST_F(PurchaseManagerTest, OnePurchaseAtATimeAndTheFailureEndsIt) {
    Initialize();
    std::vector<int32_t> failures;
    int successes = 0;
    RuzIRE::PurchaseProduct(
        kCoins, [&] { ++successes; }, [&](int32_t r) { failures.push_back(r); });
    // The log size is taken while the first purchase is still running, so the comparison below
    // shows that the second request leaves no entry at all.
    const auto logged = log->Entries().size();
    RuzIRE::PurchaseProduct(
        kNoAds, [&] { ++successes; }, [&](int32_t r) { failures.push_back(r); });
    EXPECT_EQ(log->Entries().size(), logged);  // ignored without a log
    EXPECT_EQ(store->calls, (std::vector<std::string>{"Purchase kit.coins"}));

    // Another product's failure (a game button's) does not end the running purchase.
    store->Fail(kNoAds, PurchaseFailureReason::UserCancelled);
    EXPECT_TRUE(kit->IsPurchasing());
    EXPECT_TRUE(failures.empty());

    store->Fail(kCoins, PurchaseFailureReason::UserCancelled);
    // Exactly one entry shows two things: the reason reaches the caller as its integer value, and
    // the failure callback of the ignored no-ads request was dropped, not queued.
    EXPECT_EQ(failures, (std::vector<int32_t>{static_cast<int32_t>(PurchaseFailureReason::UserCancelled)}));
    EXPECT_FALSE(kit->IsPurchasing());
    EXPECT_TRUE(log->Contains("PurchaseManager ==> OnPurchaseFailed: kit.coins, Reason: UserCancelled"));

    // The failure released the wrapper, so the product refused before now reaches the store. A
    // missing failure callback does not stop a purchase from starting.
    RuzIRE::PurchaseProduct(
        kNoAds, [&] { ++successes; }, nullptr);
    EXPECT_EQ(store->calls.back(), "Purchase kit.noads");
    EXPECT_EQ(successes, 0);
}

// If the store were told first and the game closed before the grant, the player would have paid
// for nothing. The test therefore fixes the order: purchase, grant, confirm.
TEST_F(PurchaseManagerTest, ConfirmsOnlyAfterTheCallbackGrantedAndSendsRevenueInTheDeviceCulture) {
    Initialize();
    ASSERT_TRUE(platform::CultureInfo::SetCurrentCulture("de-DE"));
    // The callback writes into the store's own record, which puts the grant and the confirmation
    // in one sequence that can be compared.
    RuzIRE::PurchaseProduct(
        kCoins, [&] { store->calls.push_back("granted"); }, nullptr);

    store->Complete(kCoins, "t-1");
    EXPECT_EQ(store->calls, (std::vector<std::string>{"Purchase kit.coins", "granted", "Confirm t-1"}));
    EXPECT_FALSE(kit->IsPurchasing());
    // An ASSERT, because the next line reads the first element and needs the list to have one.
    ASSERT_EQ(RuzIRE::SentAppsflyerEvents(), (std::vector<std::string>{"af_purchase"}));
    const auto& values = RuzIRE::SentAppsflyerValues()[0];
    EXPECT_EQ(values.at("af_revenue"), "2,495");  // 4.99 x 50 / 100, German decimal comma
    EXPECT_EQ(values.at("af_currency"), "USD");
    EXPECT_EQ(values.at("af_quantity"), "1");
    EXPECT_EQ(values.at("product_id"), kCoins);
}

// A purchase with no success callback has granted nothing, so it must stay pending for the store
// to deliver again. It is not announced as revenue either.
TEST_F(PurchaseManagerTest, WithoutACallbackNothingIsConfirmedOrAnnounced) {
    Initialize();
    // A delivery nobody here asked for (a purchase left from the last launch), and a purchase
    // started without a success callback: neither may be confirmed ungranted.
    store->Complete(kCoins, "t-old");
    RuzIRE::PurchaseProduct(kCoins, nullptr, nullptr);
    store->Complete(kCoins, "t-2");

    // The single entry is the request made without a callback; neither of the two deliveries added
    // a "Confirm".
    EXPECT_EQ(store->calls, (std::vector<std::string>{"Purchase kit.coins"}));
    // Calling the handler directly shows its verdict: with no callback held, it answers Pending.
    EXPECT_EQ(kit->ProcessPurchase(Sold(kCoins, "4.99", "USD")), PurchaseManager::ProcessingResult::Pending);
    // The unconfirmed delivery still ends the running purchase, so the next request is not
    // blocked.
    EXPECT_FALSE(kit->IsPurchasing());
    EXPECT_TRUE(RuzIRE::SentAppsflyerEvents().empty());
    EXPECT_TRUE(log->Contains("PurchaseManager ==> ProcessPurchase callback is empty"));
    // No purchase manager in this scene: said, and left for the store to deliver again.
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "left unconfirmed"));

    // Products the wrapper never registered are not its business at all.
    store->products.push_back(Sold("game.only", "1.99", "USD"));
    // The deliveries above have already logged such lines, so the test compares counts instead of
    // looking for absence.
    const auto logged = log->CountContaining("ProcessPurchase");
    store->Complete("game.only", "t-3");
    EXPECT_EQ(log->CountContaining("ProcessPurchase"), logged);
}

// A restore grants the no-ads purchase only if it succeeds and the no-ads product holds a receipt
// with a transaction id. Each of the three failing cases breaks one of these conditions and leaves
// the others met.
TEST_F(PurchaseManagerTest, AndroidRestoreReappliesOnlyTheNoAdsProduct) {
    struct Case {
        const char* name;
        bool restoreSucceeds;
        const char* ownedId;  // the product holding a receipt, or none
        const char* transaction;
        bool noAds;
        const char* line;
    };
    const Case cases[] = {
        {"no-ads owned", true, kNoAds, "t-9", true, "PurchaseManager ==> handle purchase no ads!"},
        {"another product owned", true, kCoins, "t-9", false, "No product to restore!"},
        {"no transaction id", true, kNoAds, "", false, "No product to restore!"},
        {"restore failed", false, kNoAds, "t-9", false, "PurchaseManager ==> Restore purchase fail!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds engine, store and wrapper, since a wrapper that is already initialised ignores
        // a second initialisation. The temporary directories are members and are kept, so the
        // stored no-ads key has to be deleted separately.
        TearDown();
        SetUp();
        // Each case starts without the no-ads purchase.
        engine->Store()->DeleteKey(RuzIRE::NoAdKey);
        KitVariableRegistry::ResetAll();
        store->restoreSucceeds = c.restoreSucceeds;
        for (auto& p : store->products) {
            // Id() is a std::string, so this compares the text and not the pointers.
            if (p.Id() != c.ownedId) continue;
            p.hasReceipt = true;
            p.transactionId = c.transaction;
        }
        RuzIRE::InitializePurchasing({{kCoins, 0}, {kNoAds, 1}});
        // The restore runs inside this answer, so the receipts above must be in place before it.
        store->Answer();
        EXPECT_EQ(RuzIRE::IsNoAds(), c.noAds);
        if (c.noAds) {
            EXPECT_TRUE(RuzIRE::IsMRECHidden());
        }
        EXPECT_TRUE(log->Contains(c.line));
    }
}

// Three outcomes are told apart: before initialisation there is no call back, a successful restore
// passes the ids that hold a receipt, and a failed one still calls back, with an empty list. Of
// the three requests only the last two leave an answer.
TEST_F(PurchaseManagerTest, AppleRestoreCallsBackWithTheProductsHoldingAReceipt) {
    std::vector<std::vector<std::string>> answers;
    kit->RestorePurchase([&](const std::vector<std::string>& ids) { answers.push_back(ids); });
    EXPECT_TRUE(answers.empty());  // not initialised: no call back
    EXPECT_TRUE(log->Contains("PurchaseManager ==> Store controller is not initialized."));

    Initialize();
    // The second product is the no-ads one, so the first answer must be {kit.noads} without
    // kit.coins.
    store->products[1].hasReceipt = true;
    kit->RestorePurchase([&](const std::vector<std::string>& ids) { answers.push_back(ids); });
    store->restoreSucceeds = false;
    kit->RestorePurchase([&](const std::vector<std::string>& ids) { answers.push_back(ids); });
    EXPECT_EQ(answers, (std::vector<std::vector<std::string>>{{kNoAds}, {}}));
    EXPECT_TRUE(log->Contains("PurchaseManager ==> Purchases successfully restored: kit.noads, True"));
    EXPECT_TRUE(log->Contains("PurchaseManager ==> Failed to restore purchases."));
}

// The currency picks the format, not the device: under a German culture a USD price still reads
// "$4.99". A code with no culture of its own, such as XXX, falls back to the bare number in the
// device culture, so 3.5 becomes "3,5".
TEST_F(PurchaseManagerTest, PriceInTheCultureOfItsCurrencyElseThePlainNumber) {
    EXPECT_EQ(RuzIRE::GetProductPrice(kCoins), "");  // no store yet
    EXPECT_TRUE(log->Contains("PurchaseManager ==> <color=red>Controller is null</color>"));

    Initialize();
    ASSERT_TRUE(platform::CultureInfo::SetCurrentCulture("de-DE"));
    // Added after initialisation and never registered with the wrapper, so finding its price shows
    // that the lookup goes to the store's current products.
    store->products.push_back(Sold("kit.odd", "3.5", "XXX"));
    EXPECT_EQ(RuzIRE::GetProductPrice(kCoins), "$4.99");
    EXPECT_EQ(RuzIRE::GetProductPrice("kit.odd"), "3,5");
    EXPECT_EQ(RuzIRE::GetProductPrice("kit.absent"), "");
}

// Runs without the fixture, so no PurchaseManager exists. The forwarders must then neither crash
// nor call back: a purchase reports not even a failure, a price is empty, and the two calls leave
// two errors in the log.
TEST(RuzIREPurchasingTest, ForwardersWithoutAWrapperDoNothing) {
    platform::ScopedLogCapture log;
    ASSERT_EQ(PurchaseManager::Instance, nullptr);
    bool called = false;
    RuzIRE::PurchaseProduct(
        "x", [&] { called = true; }, [&](int32_t) { called = true; });
    EXPECT_EQ(RuzIRE::GetProductPrice("x"), "");
    EXPECT_FALSE(called);
    EXPECT_EQ(log->Count(platform::LogType::Error), 2);
}

}  // namespace
