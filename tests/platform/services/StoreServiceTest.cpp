/*
 * Runs the embedded store through purchases, failures, deferred payments, restores and relaunches,
 * and compares what it delivered as short text lines. The fixture's listeners turn every answer
 * into such a line, and a launch is a new store object over the same data directory, so what one
 * launch knows of the last came through files. Store answers usually need an engine tick; the
 * script can delay them, fail them or bring them at once. Transaction labels outlive a launch,
 * which lets a test tell a redelivered purchase from a new one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/net/Network.h"
#include "platform/services/store/EmbeddedStoreService.h"
#include "platform/services/store/ReceiptVerifier.h"

namespace platform {
namespace {

// The gems price has four whole digits and a single decimal, so its formatted text shows both
// digit grouping and padding, as in "$1,234.50".
const char* kCatalog = R"({"products": [
    {"id": "coins", "type": "Consumable", "googlePrice": "4.99"},
    {"id": "noads", "type": "NonConsumable", "googlePrice": "2.99"},
    {"id": "gems", "type": "Consumable", "googlePrice": "1234.5"}]})";

// "unpriced" is registered here but has no entry in the catalogue, which gives the tests a product
// the store knows and cannot sell.
const std::vector<ProductDefinition> kDefinitions = {{"coins", ProductType::Consumable},
                                                     {"noads", ProductType::NonConsumable},
                                                     {"gems", ProductType::Consumable},
                                                     {"unpriced", ProductType::Consumable}};

// One launch of the store over the test's data directory, with every answer as one line. A
// delivered product's line says whether its receipt checks out against the store's key; a
// transaction is named by the order it was first seen in ("t1", "t2", ...), so a line shows
// whether an id came back or is new whatever the ids look like.
class StoreServiceTest : public test::ServiceTest {
  protected:
    void SetUp() override { Launch(); }

    // Passing false stops before the fetch, so a test can buy too early or attach a listener of
    // its own before anything is delivered.
    void Launch(bool initialize = true) { LaunchOver(dir.path(), initialize); }
    void LaunchOver(const std::filesystem::path& dataDir, bool initialize = true) {
        // The new store is constructed before the assignment destroys the old one, so it can find
        // only what the old one wrote while running. State saved no earlier than destruction would
        // be missed here.
        store = std::make_unique<EmbeddedStoreService>(dataDir);
        store->SetCatalog(ProductCatalog::FromJson(kCatalog));
        store->PurchaseCompleted().Add(onCompleted);
        store->PurchaseFailed().Add(onFailed);
        store->PurchasePending().Add(onPending);
        if (initialize) {
            store->Initialize(kDefinitions);
            // This tick answers the fetch and also redelivers purchases left unconfirmed by an
            // earlier launch, so answers may already hold lines when Launch returns.
            engine->Tick();
        }
    }

    std::string Checked(const StoreProduct& p) {
        // The key is asked of the current store each time, so after a relaunch a receipt of the
        // last run is checked against the key the new store loaded.
        return ReceiptVerifier::Verify(p, store->ReceiptPublicKey()) ? "signed" : "UNSIGNED";
    }

    std::string Label(const std::string& transactionId) {
        if (transactionId.empty()) return "(none)";
        // The new label is built from the size before insertion and dropped if the id is known.
        // With two ids known, a third becomes "t3", while asking for the first again still gives
        // "t1".
        auto [it, added] = labels.try_emplace(transactionId, "t" + std::to_string(labels.size() + 1));
        return it->second;
    }
    std::vector<std::string> Labels(const std::vector<std::string>& transactionIds) {
        std::vector<std::string> out;
        for (const auto& id : transactionIds) out.push_back(Label(id));
        return out;
    }

    std::unique_ptr<EmbeddedStoreService> store;
    // Kept across launches on purpose; clearing it would let a repeated id pass as a new one.
    // Tests that relaunch clear only answers.
    std::map<std::string, std::string> labels;
    std::vector<std::string> answers;
    Delegate<const StoreProduct&> onCompleted{[this](const StoreProduct& p) {
        answers.push_back(std::string(p.isRestored ? "restored " : "bought ") + p.Id() + " " + Label(p.transactionId) + " " +
                          Checked(p));
    }};
    Delegate<const StoreProduct&, const PurchaseFailureDescription&> onFailed{
        [this](const StoreProduct& p, const PurchaseFailureDescription& f) {
            // The suffix appears only when the product and the failure description name different
            // ids, so a plain expected line also proves that the two agree.
            answers.push_back("failed " + f.productId + ": " + PurchaseFailureReasonName(f.reason) +
                              (p.Id() == f.productId ? "" : " (wrong product)"));
        }};
    Delegate<const StoreProduct&> onPending{
        [this](const StoreProduct& p) { answers.push_back("pending " + p.Id() + " " + Label(p.transactionId)); }};
};

TEST_F(StoreServiceTest, ScriptedOutcomesAnswerEachPurchaseOnce) {
    store->InitiatePurchase("coins");
    EXPECT_TRUE(answers.empty());  // answers come from the store later, never inside the call
    engine->Tick();

    store->FailNext();
    store->InitiatePurchase("coins");
    engine->Tick();
    store->CancelNext();
    store->InitiatePurchase("coins");
    engine->Tick();
    // A failure scripted with a free message is still reported as PaymentDeclined; the message
    // does not change the reason.
    store->Script().FailNext("card expired", "Purchase");
    store->InitiatePurchase("gems");
    engine->Tick();

    store->DeliverTwiceNext();
    // With a delay of three frames the count is still four after two frames, and both copies of
    // the delivery have arrived after two more.
    store->Script().DelayFrames(3, "Purchase");
    store->InitiatePurchase("gems");
    engine->RunFrames(2);
    EXPECT_EQ(answers.size(), 4u);
    engine->RunFrames(2);

    EXPECT_EQ(answers, (std::vector<std::string>{"bought coins t1 signed", "failed coins: PaymentDeclined",
                                                 "failed coins: UserCancelled", "failed gems: PaymentDeclined",
                                                 "bought gems t2 signed", "bought gems t2 signed"}));
    // One record is kept per purchase and not per answer: five purchases gave six answers, as the
    // last was delivered twice.
    const auto& records = store->Initiated();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[1].outcome, PurchaseOutcome::Failed);
    EXPECT_EQ(records[2].failureReason, PurchaseFailureReason::UserCancelled);
    EXPECT_EQ(records[4].outcome, PurchaseOutcome::Success);
    EXPECT_EQ(store->Script().Calls("Purchase"), 5);
}

// A seeded store numbers its payments the same way every run (a repeatable simulation); ids keep
// their form, differ within a run, and the system's generator takes over again without a seed.
TEST_F(StoreServiceTest, ASeededStoreNumbersItsPaymentsTheSameEveryRun) {
    // Setting the seed restarts the id sequence, so two calls with 7 must give the same pair
    // although they run on one store, one after the other.
    auto ids = [this](std::optional<uint64_t> seed) {
        store->SetTransactionIdSeed(seed);
        // Initiated grows over the life of the store, so the ids of this run are those past the
        // earlier size.
        const size_t before = store->Initiated().size();
        for (int k = 0; k < 2; ++k) {
            store->InitiatePurchase("coins");
            engine->Tick();
        }
        std::vector<std::string> out;
        for (size_t k = before; k < store->Initiated().size(); ++k) out.push_back(store->Initiated()[k].transactionId);
        return out;
    };
    const auto first = ids(7);
    const auto again = ids(7);
    const auto other = ids(8);
    const auto system = ids(std::nullopt);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(again, first);
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(other, first);
    EXPECT_NE(system, first);
    for (const auto& id : first) EXPECT_TRUE(std::regex_match(id, std::regex("txn-[0-9a-f]{32}"))) << id;
    // Four runs of two purchases each: the repeated ids of the second seeded run do not keep its
    // purchases from being answered.
    EXPECT_EQ(answers.size(), 8u);
}

TEST_F(StoreServiceTest, PurchasesTheStoreCannotTakeAreRefusedWithTheirReason) {
    // SetUp has already fetched, so a store that has not is needed to see the first refusal.
    Launch(false);
    store->InitiatePurchase("coins");  // before any fetch
    engine->Tick();
    store->Initialize(kDefinitions);
    engine->Tick();
    store->InitiatePurchase("");
    store->InitiatePurchase("unpriced");     // registered, but the catalogue has no price
    store->InitiatePurchase("not_listed");  // never registered
    // No tick follows before the next call, so this purchase is still open when coins is asked
    // for. Its own answer comes first in the list, ahead of that refusal.
    store->InitiatePurchase("noads");
    store->InitiatePurchase("coins");  // the payment sheet of noads is still up
    engine->Tick();
    store->InitiatePurchase("noads");  // owned now
    engine->Tick();
    // Reachability is set by a static call and not on the store, so it is put back right after the
    // tick rather than left for later tests.
    Network::SetReachability(NetworkReachability::NotReachable);
    store->InitiatePurchase("coins");  // no network, no payment sheet
    engine->Tick();
    Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(answers, (std::vector<std::string>{
                           "failed coins: PurchasingUnavailable", "failed : ProductUnavailable",
                           "failed unpriced: ProductUnavailable", "failed not_listed: ProductUnavailable",
                           "bought noads t1 signed", "failed coins: ExistingPurchasePending",
                           "failed noads: DuplicateTransaction", "failed coins: PurchasingUnavailable"}));
    // Refusals never reach the script and take no transaction id.
    EXPECT_EQ(store->Script().Calls("Purchase"), 1);
}

// The region changes the format and the currency code, not the amount: one catalogue number is
// shown as dollars, euros or yen without conversion.
TEST_F(StoreServiceTest, FetchedProductsCarryPricesOfTheStoresRegion) {
    struct Case {
        const char* region;
        const char* coins;
        const char* gems;
        const char* iso;
    };
    // Yen has no decimals here, so 4.99 shows as 5, and 1234.5 shows as 1,235, the half going up.
    const std::vector<Case> cases = {
        {"en-US", "$4.99", "$1,234.50", "USD"},
        {"de-DE", "4,99 \u20AC", "1.234,50 \u20AC", "EUR"},
        {"ja-JP", "\u00A55", "\u00A51,235", "JPY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        ASSERT_TRUE(store->SetRegion(c.region));
        store->Initialize(kDefinitions);  // a second call fetches again
        engine->Tick();
        const StoreProduct* coins = store->FindProduct("coins");
        const StoreProduct* gems = store->FindProduct("gems");
        ASSERT_TRUE(coins && gems);
        EXPECT_TRUE(coins->availableToPurchase && coins->hasMetadata);
        EXPECT_EQ(coins->metadata.localizedPriceString, c.coins);
        EXPECT_EQ(gems->metadata.localizedPriceString, c.gems);
        EXPECT_EQ(coins->metadata.isoCurrencyCode, c.iso);
        // The unrounded amount stays available even where the text is rounded, as in the yen row.
        EXPECT_EQ(coins->metadata.localizedPrice.ToString(), "4.99");
    }
    const StoreProduct* unpriced = store->FindProduct("unpriced");
    // A registered product without a price is found but cannot be bought, while one never
    // registered is not found at all; callers must tell a null pointer from an unavailable
    // product.
    ASSERT_NE(unpriced, nullptr);
    EXPECT_FALSE(unpriced->availableToPurchase || unpriced->hasMetadata);
    EXPECT_EQ(store->FindProduct("not_listed"), nullptr);

    ScopedLogCapture capture;
    EXPECT_FALSE(store->SetRegion("xx-XX"));
    EXPECT_EQ(capture->Count(LogType::Error), 1);
}

TEST_F(StoreServiceTest, AnUnconfirmedPurchaseComesBackAtTheNextLaunchUntilConfirmed) {
    StoreProduct delivered;
    Delegate<const StoreProduct&> keep{[&](const StoreProduct& p) { delivered = p; }};
    store->PurchaseCompleted().Add(keep);
    store->InitiatePurchase("coins");
    store->Script().AnswerAtOnce("Purchase");
    engine->Tick();
    // No tick follows, since the scripted answer arrives inside the call. It overwrites delivered,
    // so the confirmation below settles gems and leaves coins open.
    store->InitiatePurchase("gems");
    store->ConfirmPendingPurchase(delivered);  // gems granted; coins never confirmed
    ASSERT_EQ(delivered.Id(), "gems");
    EXPECT_EQ(Labels(store->UnconfirmedTransactions()), std::vector<std::string>{"t1"});

    answers.clear();
    // The fetch inside Launch redelivers coins under its old id; the extra fetch below adds no
    // second line.
    Launch();  // the next launch
    store->Initialize(kDefinitions);
    engine->Tick();  // a second fetch in the same run delivers nothing again
    EXPECT_EQ(answers, std::vector<std::string>{"bought coins t1 signed"});
    // Labels t1 and t2 are taken by coins and gems, so "t3" shows that the relaunched store gave
    // an id not seen before.
    store->InitiatePurchase("coins");
    engine->Tick();
    EXPECT_EQ(answers.back(), "bought coins t3 signed");  // ids never repeat in one data directory
}

TEST_F(StoreServiceTest, APendingPaymentIsDeliveredAtTheNextLaunchOnce) {
    store->PendNext();
    store->InitiatePurchase("coins");
    engine->Tick();
    store->InitiatePurchase("gems");  // a deferred payment does not block the next one
    engine->Tick();
    EXPECT_EQ(answers, (std::vector<std::string>{"pending coins t1", "bought gems t2 signed"}));
    // A deferred payment is not listed as unconfirmed, because it has not been delivered yet; only
    // the gems purchase is waiting.
    EXPECT_EQ(Labels(store->UnconfirmedTransactions()), std::vector<std::string>{"t2"});

    std::vector<StoreProduct> delivered;
    // The listener only collects; the confirmations are given after the tick, outside the delivery
    // callback.
    Delegate<const StoreProduct&> confirm{[&](const StoreProduct& p) { delivered.push_back(p); }};
    // The first round delivers the deferred coins together with the unconfirmed gems and confirms
    // both. The second must then find nothing, which shows that the confirmations were stored.
    for (int launch = 0; launch < 2; ++launch) {
        answers.clear();
        // The fetch is held back so that the collecting listener is attached before it delivers
        // anything.
        Launch(false);
        store->PurchaseCompleted().Add(confirm);
        store->Initialize(kDefinitions);
        engine->Tick();
        for (const auto& p : delivered) store->ConfirmPendingPurchase(p);
        delivered.clear();
        if (launch == 0) {
            EXPECT_EQ(answers, (std::vector<std::string>{"bought coins t1 signed", "bought gems t2 signed"}));
        } else {
            EXPECT_TRUE(answers.empty());
        }
    }
}

// SettlePending returns true only for a payment still waiting: a second settlement of the same id
// and an unknown id both give false and add no answer. No tick runs before the check, so the
// answers arrive inside the call.
TEST_F(StoreServiceTest, SettlingAPendingPaymentAnswersOnce) {
    store->PendNext(2);
    store->InitiatePurchase("coins");
    engine->Tick();
    store->InitiatePurchase("gems");
    engine->Tick();
    ASSERT_EQ(store->Initiated().size(), 2u);
    const std::string coins = store->Initiated()[0].transactionId;
    const std::string gems = store->Initiated()[1].transactionId;
    EXPECT_TRUE(store->SettlePending(coins, true));
    EXPECT_FALSE(store->SettlePending(coins, true));
    EXPECT_TRUE(store->SettlePending(gems, false));
    EXPECT_FALSE(store->SettlePending("txn-9", false));
    EXPECT_EQ(answers, (std::vector<std::string>{"pending coins t1", "pending gems t2",
                                                 "bought coins t1 signed", "failed gems: PaymentDeclined"}));
    // The declined payment is gone for good; the approved one waits for its confirmation.
    answers.clear();
    Launch();
    EXPECT_EQ(answers, std::vector<std::string>{"bought coins t1 signed"});
}

TEST_F(StoreServiceTest, OwnedNonConsumablesAreFetchedWithReceiptAndRestoredByBothRestores) {
    StoreProduct noads;
    // The lambda looks store up when it runs, so it confirms with whichever store is current at
    // that moment. Both purchases are confirmed as they are delivered, which leaves nothing for
    // the next launch to redeliver.
    Delegate<const StoreProduct&> confirm{[&](const StoreProduct& p) { store->ConfirmPendingPurchase(p); }};
    store->PurchaseCompleted().Add(confirm);
    store->InitiatePurchase("noads");
    engine->Tick();
    store->InitiatePurchase("coins");
    engine->Tick();

    // Ownership must come from disk here: the new store knows noads as bought, with its receipt
    // and old transaction id, while the confirmed consumable has left no receipt.
    Launch();
    const StoreProduct* fetched = store->FindProduct("noads");
    ASSERT_NE(fetched, nullptr);
    EXPECT_TRUE(fetched->hasReceipt);
    EXPECT_EQ(Label(fetched->transactionId), "t1");
    EXPECT_TRUE(ReceiptVerifier::Verify(*fetched, store->ReceiptPublicKey()));
    EXPECT_FALSE(store->FindProduct("coins")->hasReceipt);

    answers.clear();
    std::vector<std::string> results;
    // The error text is appended in both cases, so a plain "ok" also proves that a successful
    // restore reports no error.
    auto done = [&](bool ok, const std::string& error) { results.push_back((ok ? "ok" : "failed: ") + error); };
    store->RestoreTransactionsAndroid(done);
    engine->Tick();
    store->RestoreTransactionsApple(done);
    engine->Tick();
    // The failed restore calls back with its message and delivers no product, so three restores
    // give only two lines.
    store->Script().FailNext("no account", "Restore");
    store->RestoreTransactionsApple(done);
    engine->Tick();
    // Consumables are never restored; the non-consumable comes flagged as a restore each time.
    EXPECT_EQ(answers, (std::vector<std::string>{"restored noads t1 signed", "restored noads t1 signed"}));
    EXPECT_EQ(results, (std::vector<std::string>{"ok", "ok", "failed: no account"}));
    EXPECT_EQ(store->OwnedProducts(), std::vector<std::string>{"noads"});
}

TEST_F(StoreServiceTest, TheSigningKeyIsMadeOnceAndReadableByItsOwnerOnly) {
    const std::string key = store->ReceiptPublicKey();
    EXPECT_NE(key.find("BEGIN PUBLIC KEY"), std::string::npos);
    const auto keyFile = dir.path() / EmbeddedStoreService::kKeyFileName;
    struct stat info {};
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    // The mask keeps the nine permission bits and drops the file type; 0600 is read and write for
    // the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    Launch();
    EXPECT_EQ(store->ReceiptPublicKey(), key);  // receipts of the last run still check out

    // A damaged key file is kept aside and a new pair made.
    {
        // The block closes the stream, so the damaged text is on disk before the next launch reads
        // the file.
        std::ofstream out(keyFile, std::ios::trunc);
        out << "not a key";
    }
    ScopedLogCapture capture;
    Launch();
    // A new pair means that receipts signed under the old key no longer verify with the key this
    // store now gives out.
    const std::string fresh = store->ReceiptPublicKey();
    EXPECT_NE(fresh.find("BEGIN PUBLIC KEY"), std::string::npos);
    EXPECT_NE(fresh, key);
    EXPECT_TRUE(std::filesystem::exists(keyFile.string() + ".corrupt"));
    EXPECT_EQ(capture->Count(LogType::Error), 1);
}

// The memory-only store runs beside the fixture's store, which supplies a second key; the
// fixture's store makes no purchase, so a purchases file in its directory would be unexpected from
// either.
TEST_F(StoreServiceTest, WithoutADataDirectoryNothingIsWrittenAndReceiptsStillCheckOut) {
    EmbeddedStoreService memoryOnly{std::filesystem::path()};
    memoryOnly.SetCatalog(ProductCatalog::FromJson(kCatalog));
    std::vector<StoreProduct> delivered;
    Delegate<const StoreProduct&> keep{[&](const StoreProduct& p) { delivered.push_back(p); }};
    memoryOnly.PurchaseCompleted().Add(keep);
    memoryOnly.Initialize(kDefinitions);
    engine->Tick();
    memoryOnly.InitiatePurchase("noads");
    engine->Tick();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(ReceiptVerifier::Verify(delivered[0], memoryOnly.ReceiptPublicKey()));
    EXPECT_FALSE(ReceiptVerifier::Verify(delivered[0], store->ReceiptPublicKey()));  // another store's key
    EXPECT_FALSE(std::filesystem::exists(dir.path() / EmbeddedStoreService::kPurchasesFileName));
}

TEST_F(StoreServiceTest, ABrokenPurchasesFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The array and the object are never closed, so the file cannot be parsed. Nothing in it is
    // delivered, and the store sells as usual afterwards.
    WriteFile(EmbeddedStoreService::kPurchasesFileName, "{\"purchases\": [");
    ScopedLogCapture capture;
    Launch();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(capture->Count(LogType::Error), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / (std::string(EmbeddedStoreService::kPurchasesFileName) + ".corrupt")));
    store->InitiatePurchase("coins");
    engine->Tick();
    EXPECT_EQ(answers, std::vector<std::string>{"bought coins t1 signed"});
}

// The player record carries the ids it granted to other phones and across reinstalls: an id
// this store hands out must never be one handed out before, whatever happened to its file.
TEST_F(StoreServiceTest, TransactionIdsNeverRepeatOnAnotherPhoneAfterAReinstallOrADamagedFile) {
    // A file of the counted form an older store wrote: its unconfirmed purchase is still delivered.
    WriteFile(EmbeddedStoreService::kPurchasesFileName,
              R"({"nextTransaction": 2, "purchases": [{"productId": "coins", "transactionId": "txn-1",)"
              R"( "purchaseTime": "2026-01-05T10:00:00.0000000Z", "type": 0, "pending": false}], "owned": []})");
    Launch();
    ASSERT_EQ(answers, std::vector<std::string>{"bought coins t1 signed"});
    // The counted id is kept as it was written and not replaced by one of the new form, so a
    // player record that already holds it still matches.
    EXPECT_EQ(store->UnconfirmedTransactions(), std::vector<std::string>{"txn-1"});
    store->InitiatePurchase("coins");
    engine->Tick();

    test::TempDir otherPhone;
    struct Case {
        const char* name;
        std::function<void()> before;
    };
    // The cases run in this order and build on each other: the first three go on in the same
    // directory, the last starts in an empty one, and labels remembers every id across them all.
    const std::vector<Case> cases = {
        {"the next launch", [&] { Launch(); }},
        {"a damaged purchases file",
         [&] {
             WriteFile(EmbeddedStoreService::kPurchasesFileName, "{\"nextTransaction\": 1, \"purch");
             Launch();
         }},
        {"a reinstall",
         [&] {
             // The store is destroyed before its files are removed, so none is working on the
             // directory while it is emptied.
             store.reset();
             for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
                 std::filesystem::remove_all(entry.path());
             Launch();
         }},
        {"another phone", [&] { LaunchOver(otherPhone.path()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedLogCapture capture;
        c.before();
        // Cleared after the relaunch and not before, because that launch may redeliver older
        // purchases, which are not what this case checks.
        answers.clear();
        // In the first case txn-1 holds t1 and the purchase after it t2, so seen is 2 and a fresh
        // id must be labelled t3; a repeated id would come back as t1 or t2.
        const size_t seen = labels.size();
        store->InitiatePurchase("coins");
        engine->Tick();
        // Purchase records belong to one store object and redeliveries are not among them, so a
        // relaunched store holds just this purchase.
        ASSERT_EQ(store->Initiated().size(), 1u);
        const std::string id = store->Initiated()[0].transactionId;
        EXPECT_TRUE(std::regex_match(id, std::regex("txn-[0-9a-f]{32}"))) << id;
        EXPECT_EQ(answers, std::vector<std::string>{"bought coins t" + std::to_string(seen + 1) + " signed"});
    }
}

}  // namespace
}  // namespace platform
