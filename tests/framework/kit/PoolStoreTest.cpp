/*
 * Tests PoolStore on plain ints, with no engine running. Recorder supplies the store's callbacks,
 * numbers the items it creates and writes each callback to a trace, which the tests compare with
 * the exact expected sequence. That way they check both the item handed out and the order in which
 * create, take, return and drop run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kit/PoolStore.h"
#include "platform/engine/Exceptions.h"

namespace {

// A store of numbered items that records every action in order.
struct Recorder {
    // Numbering starts at 1 and follows creation, so an item's value tells when it was made.
    int next = 1;
    std::vector<std::string> trace;

    // The callbacks capture this, so the Recorder has to outlive the store; the tests declare it
    // first for that reason.
    PoolStore<int>::Actions Actions() {
        PoolStore<int>::Actions a;
        a.create = [this] {
            trace.push_back("create " + std::to_string(next));
            return next++;
        };
        a.onTake = [this](int& i) { trace.push_back("take " + std::to_string(i)); };
        a.onReturn = [this](int& i) { trace.push_back("return " + std::to_string(i)); };
        a.onDrop = [this](int& i) { trace.push_back("drop " + std::to_string(i)); };
        return a;
    }
};

TEST(PoolStoreTest, TakesTheLastReturnedAndDropsPastTheMaximum) {
    Recorder r;
    PoolStore<int> store(r.Actions(), 1, 2);
    // The declarators are evaluated from left to right, which fixes a = 1, b = 2 and c = 3.
    const int a = store.Take(), b = store.Take(), c = store.Take();  // empty stock: three new
    store.Return(a);
    store.Return(b);
    store.Return(c);  // the stock holds two: c is dropped
    EXPECT_EQ(store.CountInStock(), 2);
    EXPECT_EQ(store.Take(), b) << "last in, first out";
    EXPECT_EQ(store.Take(), a);
    store.Return(a);
    store.Clear();
    EXPECT_EQ(store.CountInStock(), 0);
    // onReturn runs before the limit is applied, so 3 shows "return 3" and then "drop 3". Clear
    // drops only what is in stock: 1 was given back, while 2 is still out and gets no entry.
    EXPECT_EQ(r.trace, (std::vector<std::string>{"create 1", "take 1", "create 2", "take 2", "create 3", "take 3",
                                                 "return 1", "return 2", "return 3", "drop 3", "take 2", "take 1",
                                                 "return 1", "drop 1"}));
}

TEST(PoolStoreTest, AMaximumBelowOneIsAnArgumentError) {
    Recorder r;
    for (int maxSize : {0, -1}) {
        SCOPED_TRACE(maxSize);
        EXPECT_THROW(PoolStore<int>(r.Actions(), 10, maxSize), platform::ArgumentException);
    }
    // Capacity has no such lower bound: 0 is accepted as long as the maximum is at least 1.
    EXPECT_NO_THROW(PoolStore<int>(r.Actions(), 0, 1));
}

TEST(PoolStoreTest, ReturningTwiceStocksTwiceAndUnusableItemsAreSkipped) {
    Recorder r;
    PoolStore<int>::Actions actions = r.Actions();
    // Marks the value 2 as unusable; isUsable is the one callback that Recorder leaves unset.
    actions.isUsable = [](const int& i) { return i != 2; };
    PoolStore<int> store(std::move(actions), 4, 4);
    // The store itself has no double-return check; services ask InStock first.
    store.Return(7);
    store.Return(7);
    EXPECT_TRUE(store.InStock(7));
    EXPECT_EQ(store.CountInStock(), 2);
    // Both sevens come from the stock, since a newly created item would have been 1.
    EXPECT_EQ(store.Take(), 7);
    EXPECT_EQ(store.Take(), 7);

    store.Return(1);
    store.Return(2);  // unusable by the time it is taken: skipped, never handed out
    // 2 lies on top, fails isUsable and is discarded, so Take goes on to the 1 below it and the
    // stock ends empty.
    EXPECT_EQ(store.Take(), 1);
    EXPECT_EQ(store.CountInStock(), 0);
}

TEST(PoolStoreTest, TakingTheStockHandsItOverUntouchedAndLeavesTheStoreEmpty) {
    Recorder r;
    PoolStore<int> store(r.Actions(), 4, 4);
    store.Return(1);
    store.Return(2);
    // Forgets the two returns, so whatever is in the trace afterwards was caused by TakeStock.
    r.trace.clear();
    // The stock is handed over in the order of return, oldest first, the reverse of what repeated
    // Take calls would give.
    EXPECT_EQ(store.TakeStock(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(r.trace.empty()) << "no action runs on what is handed over";
    EXPECT_EQ(store.CountInStock(), 0);
    // This 1 has the same value as the item handed over, so the "create 1" in the trace below is
    // what proves it new.
    EXPECT_EQ(store.Take(), 1) << "a new one: nothing is left to take";
    EXPECT_EQ(r.trace, (std::vector<std::string>{"create 1", "take 1"}));
}

}  // namespace
