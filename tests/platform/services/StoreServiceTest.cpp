#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "platform/services/store/EmbeddedStoreService.h"

namespace platform {
namespace {

// Every answer the store gives, as one line each.
class StoreServiceTest : public test::ServiceTest {
  protected:
    void SetUp() override {
        store.PurchaseCompleted().Add(onCompleted);
        store.PurchaseFailed().Add(onFailed);
        store.PurchasePending().Add(onPending);
    }

    EmbeddedStoreService store;
    std::vector<std::string> answers;
    Delegate<const PurchasedProduct&> onCompleted{
        [this](const PurchasedProduct& p) { answers.push_back("bought " + p.productId + " " + p.transactionId); }};
    Delegate<const PurchaseFailure&> onFailed{
        [this](const PurchaseFailure& f) { answers.push_back("failed " + f.productId + ": " + f.reason); }};
    Delegate<const PurchasedProduct&> onPending{
        [this](const PurchasedProduct& p) { answers.push_back("pending " + p.productId + " " + p.transactionId); }};
};

TEST_F(StoreServiceTest, ScriptedOutcomesAnswerEachPurchaseOnce) {
    store.InitiatePurchase("coins_1");
    EXPECT_TRUE(answers.empty());  // answers come from the store later, never inside the call
    engine->Tick();

    store.Script().FailNext("card declined", "Purchase");
    store.InitiatePurchase("coins_2");
    engine->Tick();

    store.PendNext();
    store.InitiatePurchase("coins_3");
    engine->Tick();

    store.Script().DelayFrames(3, "Purchase");
    store.InitiatePurchase("coins_4");
    engine->RunFrames(2);
    EXPECT_EQ(answers.size(), 3u);
    engine->RunFrames(2);

    EXPECT_EQ(answers, (std::vector<std::string>{"bought coins_1 txn-1", "failed coins_2: card declined",
                                                 "pending coins_3 txn-3", "bought coins_4 txn-4"}));
    const auto& records = store.Initiated();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].outcome, PurchaseOutcome::Failed);
    EXPECT_EQ(records[2].outcome, PurchaseOutcome::Pending);
    EXPECT_EQ(store.Script().Calls("Purchase"), 4);
}

TEST_F(StoreServiceTest, ASecondPurchaseWhileOneIsUnansweredIsRefused) {
    store.InitiatePurchase("");
    store.InitiatePurchase("gems");
    store.InitiatePurchase("gems");
    engine->Tick();
    EXPECT_EQ(answers, (std::vector<std::string>{"failed : ProductUnavailable", "bought gems txn-2",
                                                 "failed gems: ExistingPurchasePending"}));
    // Refusals never reach the script, and the next purchase goes through again.
    EXPECT_EQ(store.Script().Calls("Purchase"), 1);
    store.InitiatePurchase("gems");
    engine->Tick();
    EXPECT_EQ(answers.back(), "bought gems txn-4");
}

TEST_F(StoreServiceTest, APendingPurchaseIsSettledOnceAndFreesTheStore) {
    store.PendNext();
    store.InitiatePurchase("vip");
    engine->Tick();
    store.InitiatePurchase("coins");  // a deferred payment does not block the next one
    engine->Tick();
    EXPECT_TRUE(store.SettlePending("txn-1", true));
    EXPECT_FALSE(store.SettlePending("txn-1", true));
    EXPECT_FALSE(store.SettlePending("txn-2", false));  // already bought
    EXPECT_FALSE(store.SettlePending("txn-9", false));
    EXPECT_EQ(answers, (std::vector<std::string>{"pending vip txn-1", "bought coins txn-2", "bought vip txn-1"}));

    store.PendNext();
    store.InitiatePurchase("vip");
    engine->Tick();
    EXPECT_TRUE(store.SettlePending("txn-3", false));
    EXPECT_EQ(answers.back(), "failed vip: Declined");
}

}  // namespace
}  // namespace platform
