#include <gtest/gtest.h>

#include <utility>

#include "home/flow/HomeAutoPopupGate.h"

namespace {

TEST(HomeAutoPopupGate, FiresWhenTheLastHoldGoesAndEveryTimeItIsIdleAgain) {
    int fired = 0;
    HomeAutoPopupGate::Init([&] { ++fired; });
    EXPECT_FALSE(HomeAutoPopupGate::IsInitialAutoPopupResolved());

    HomeAutoPopupGate::Release("token_flow");  // nothing held: nothing happens
    EXPECT_EQ(fired, 0);
    HomeAutoPopupGate::FireIfIdle();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(HomeAutoPopupGate::IsInitialAutoPopupResolved());

    {
        auto token = HomeAutoPopupGate::Acquire("token_flow");
        auto pass = HomeAutoPopupGate::Acquire("master_pass");
        HomeAutoPopupGate::FireIfIdle();  // held: no fire
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 2);

        auto moved = std::move(token);  // the hold moves with the handle, it is not given back twice
        EXPECT_FALSE(token.IsHeld());
        moved.Dispose();
        moved.Dispose();
        EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 1);
        EXPECT_EQ(HomeAutoPopupGate::TagHolds("token_flow"), 0);
        EXPECT_EQ(fired, 1);
    }  // pass released here: back to 0
    EXPECT_EQ(fired, 2);

    // A tag that holds nothing still counts the total down.
    auto streak = HomeAutoPopupGate::Acquire("win_streak");
    HomeAutoPopupGate::Release("anniversary");
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("win_streak"), 1);
    streak.Dispose();  // the total is already 0
    EXPECT_EQ(fired, 3);

    // A new home show forgets every hold and the resolved flag.
    auto stale = HomeAutoPopupGate::Acquire("halloween_flow");
    int firedAfterInit = 0;
    HomeAutoPopupGate::Init([&] { ++firedAfterInit; });
    EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 0);
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("halloween_flow"), 0);
    EXPECT_FALSE(HomeAutoPopupGate::IsInitialAutoPopupResolved());
    stale.Dispose();
    EXPECT_EQ(firedAfterInit, 0);
}

}  // namespace
