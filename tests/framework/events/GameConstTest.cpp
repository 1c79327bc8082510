/*
 * Checks the events of GameConst, from raising with no listeners to registration from several
 * threads. The events are static and shared by all tests here, so each test removes the delegates
 * it added. A raise calls the listeners in the order of addition, over the list as it was when the
 * raise began, and an exception from one of them ends it. Removal needs the registered delegate or
 * a copy of it, which is why the tests keep their delegates in variables.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/events/GameConst.h"

namespace {

// Covers three kinds of argument, a struct, none and a plain integer, since an empty list must be
// harmless for each.
TEST(GameConstTest, RaisingWithoutListenersDoesNothing) {
    EXPECT_NO_THROW(GameConst::InvokeChangeCoin(ChangeCoinArgs(true, 10, 10)));
    EXPECT_NO_THROW(GameConst::InvokeClickHomeBarButton());
    EXPECT_NO_THROW(GameConst::InvokeRvTicketChanged(3));
}

TEST(GameConstTest, ListenersRunInOrderWithTheSameArgumentAndRemoveTakesTheLastOccurrence) {
    std::vector<std::string> calls;
    // The two listeners print different fields, so one raise shows both order and content:
    // arguments (true, 4, 1) give "a4" from the current value and "b1" from the delta.
    platform::Delegate<ChangeHeartArgs> a(
        [&](ChangeHeartArgs e) { calls.push_back("a" + std::to_string(e.CurrentHeart)); });
    platform::Delegate<ChangeHeartArgs> b(
        [&](ChangeHeartArgs e) { calls.push_back("b" + std::to_string(e.DeltaHeart)); });
    GameConst::OnChangeHeart.Add(a);
    GameConst::OnChangeHeart.Add(b);
    GameConst::OnChangeHeart.Add(a);
    GameConst::InvokeChangeHeart(ChangeHeartArgs(true, 4, 1));
    EXPECT_EQ(calls, (std::vector<std::string>{"a4", "b1", "a4"}));

    calls.clear();
    GameConst::OnChangeHeart.Remove(a);  // the last a goes; the first stays in front of b
    GameConst::InvokeChangeHeart(ChangeHeartArgs(false, 2, 2));
    // From a, b, a the removal leaves a, b. Had the first a gone instead, the result would be
    // "b2", "a2".
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));

    calls.clear();
    // A delegate made from its own lambda equals neither a nor b, although the signature is the
    // same.
    platform::Delegate<ChangeHeartArgs> never([](ChangeHeartArgs) {});
    GameConst::OnChangeHeart.Remove(never);  // not there: nothing changes
    GameConst::InvokeChangeHeart(ChangeHeartArgs(false, 1, 1));
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    GameConst::OnChangeHeart.Remove(a);
    GameConst::OnChangeHeart.Remove(b);
}

TEST(GameConstTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    int selfCalls = 0, addedCalls = 0;
    platform::Delegate<ChangeStarArgs> added([&](ChangeStarArgs) { ++addedCalls; });
    // Declared empty and assigned afterwards, so that the lambda can refer to the variable holding
    // it. By the time it runs, self equals the registered copy and Remove finds it.
    platform::Delegate<ChangeStarArgs> self;
    self = platform::Delegate<ChangeStarArgs>([&](ChangeStarArgs) {
        ++selfCalls;
        GameConst::OnChangeStar.Remove(self);
        GameConst::OnChangeStar.Add(added);
    });
    GameConst::OnChangeStar.Add(self);
    GameConst::InvokeChangeStar(ChangeStarArgs(true, 1, 1));
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(addedCalls, 0);  // the raise walked the list it started with
    GameConst::InvokeChangeStar(ChangeStarArgs(true, 2, 1));
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(addedCalls, 1);
    // One removal is enough: self ran only once, so it added this delegate only once.
    GameConst::OnChangeStar.Remove(added);
}

TEST(GameConstTest, AThrowingListenerStopsTheRaiseAndReachesTheRaiser) {
    std::vector<int> calls;
    const platform::Delegate<int32_t> listeners[] = {
        platform::Delegate<int32_t>([&](int32_t n) { calls.push_back(n); }),
        platform::Delegate<int32_t>([](int32_t) { throw std::runtime_error("listener failed"); }),
        platform::Delegate<int32_t>([&](int32_t n) { calls.push_back(-n); }),
    };
    for (const auto& listener : listeners) GameConst::OnRvTicketChanged.Add(listener);
    EXPECT_THROW(GameConst::InvokeRvTicketChanged(7), std::runtime_error);
    // The first listener recorded 7 and the second threw, so the third never stored -7.
    EXPECT_EQ(calls, (std::vector<int>{7}));
    for (const auto& listener : listeners) GameConst::OnRvTicketChanged.Remove(listener);
}

TEST(GameConstTest, PurchaseBonusListenersAppendWorkThatRunsOnceAtTheEnd) {
    int finished = 0;
    // These delegates take the arguments by reference. What a listener adds to OnFinishAll must
    // land in the raiser's own object; with a copy, the Invoke below would find nothing to run.
    const platform::Delegate<PurchasedIapBonusArgs&> listeners[] = {
        platform::Delegate<PurchasedIapBonusArgs&>([&](PurchasedIapBonusArgs& args) {
            args.OnFinishAll.Add(platform::Delegate<>([&] { ++finished; }));
        }),
        platform::Delegate<PurchasedIapBonusArgs&>([&](PurchasedIapBonusArgs& args) {
            args.OnFinishAll.Add(platform::Delegate<>([&] { finished += 10; }));
        }),
    };
    for (const auto& listener : listeners) GameConst::OnPurchasedIapBonus.Add(listener);
    PurchasedIapBonusArgs args;
    args.ProductId = "puzzle.tanglory.mirthwind.coins_1";
    GameConst::InvokePurchasedIapBonus(args);
    EXPECT_EQ(finished, 0);  // nothing before the presentation closed
    args.OnFinishAll.Invoke();
    // 1 from the first listener's work plus 10 from the second's: each ran exactly once.
    EXPECT_EQ(finished, 11);
    for (const auto& listener : listeners) GameConst::OnPurchasedIapBonus.Remove(listener);
}

TEST(GameConstTest, RegistrationFromManyThreadsLosesNone) {
    constexpr int kThreads = 4, kEach = 500;
    // The count is compared with this starting value rather than with zero, because the event is
    // shared by the whole process.
    const size_t before = GameConst::OnChangeCoin.Count();
    std::vector<std::vector<platform::Delegate<ChangeCoinArgs>>> added(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread fills its own vector, bound here by reference, so the event is the only
        // thing the threads contend for. The outer vector has its full size beforehand and its
        // elements do not move.
        threads.emplace_back([&mine = added[t]] {
            for (int i = 0; i < kEach; ++i) {
                mine.emplace_back([](ChangeCoinArgs) {});
                GameConst::OnChangeCoin.Add(mine.back());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // 4 threads with 500 listeners each must add 2000; a lost update would show as a smaller
    // count.
    EXPECT_EQ(GameConst::OnChangeCoin.Count(), before + static_cast<size_t>(kThreads * kEach));
    for (const auto& mine : added)
        for (const auto& listener : mine) GameConst::OnChangeCoin.Remove(listener);
    EXPECT_EQ(GameConst::OnChangeCoin.Count(), before);
}

}  // namespace
