#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

using platform::GameObject;

class SplashItemTest : public ::testing::Test {
  protected:
    void Splash(int count, GameObject* from, GameObject* to) {
        SplashItem::SplashCoin(
            count, from, to, 0.3f, [this] { journal.push_back("each"); },
            [this] { journal.push_back("first"); },
            [this] {
                journal.push_back("last");
                lastAt = platform::Time::unscaledTime();
            });
    }
    bool RunUntilLast(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && lastAt < 0; ++i) engine.Tick();
        return lastAt >= 0;
    }
    platform::Engine engine;
    std::vector<std::string> journal;
    float lastAt = -1;
};

TEST_F(SplashItemTest, CoinsArriveOneAfterAnotherAndTheLastCallbackWaitsItsDelay) {
    auto* from = GameObject::CreateWith<platform::RectTransform>("From");
    auto* to = GameObject::CreateWith<platform::RectTransform>("To");
    to->transform().SetPosition({100, 200, 0});
    engine.Tick();
    const float start = platform::Time::unscaledTime();
    Splash(3, from, to);
    EXPECT_TRUE(journal.empty());
    ASSERT_TRUE(RunUntilLast(5));
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "each", "each", "each", "last"}));
    const float flight = SplashItem::FlyDuration + 2 * SplashItem::Stagger;
    EXPECT_NEAR(lastAt - start, flight + 0.3f, 0.05f);
    engine.Tick();
    EXPECT_EQ(GameObject::Find("SplashCoin0"), nullptr) << "arrived icons are gone";
}

TEST_F(SplashItemTest, WithoutAnEndpointTheCallbacksStillRun) {
    auto* from = GameObject::CreateWith<platform::RectTransform>("From");
    Splash(2, from, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "each", "each"}));
    ASSERT_TRUE(RunUntilLast(1));
    EXPECT_EQ(journal.back(), "last");

    journal.clear();
    lastAt = -1;
    Splash(0, from, from);
    ASSERT_TRUE(RunUntilLast(1));
    EXPECT_EQ(journal, std::vector<std::string>{"last"});
}

TEST_F(SplashItemTest, ManyCoinsDrawABoundedNumberOfIconsButCountEveryArrival) {
    auto* from = GameObject::CreateWith<platform::RectTransform>("From");
    auto* to = GameObject::CreateWith<platform::RectTransform>("To");
    Splash(100, from, to);
    EXPECT_EQ(SplashItem::FlyingIconCount(), SplashItem::MaxIcons);
    ASSERT_TRUE(RunUntilLast(10));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "each"), 100);
    EXPECT_EQ(journal.back(), "last");
}

TEST_F(SplashItemTest, ClearingStopsFlightsUnderWayAndLeavesNewOnesAlone) {
    auto* from = GameObject::CreateWith<platform::RectTransform>("From");
    auto* to = GameObject::CreateWith<platform::RectTransform>("To");
    Splash(3, from, to);
    engine.Tick();
    EXPECT_EQ(SplashItem::FlyingIconCount(), 3);
    SplashItem::ClearSplashItem();
    EXPECT_EQ(SplashItem::FlyingIconCount(), 0);
    EXPECT_FALSE(RunUntilLast(2));
    EXPECT_TRUE(journal.empty()) << "a cleared flight calls back no more";

    // A flight whose icons have landed but whose last callback still waits is stopped too.
    Splash(1, from, nullptr);
    SplashItem::ClearSplashItem();
    EXPECT_FALSE(RunUntilLast(1));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "last"), 0);

    journal.clear();
    Splash(1, from, to);
    ASSERT_TRUE(RunUntilLast(2));
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "each", "last"}));
}

}  // namespace
