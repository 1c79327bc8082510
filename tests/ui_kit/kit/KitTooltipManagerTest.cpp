/*
 * Sends requests to the static tooltip service, lets game time pass, and checks which banners are
 * up, which wait in the pool and which requests were accepted. A shown banner comes from the pool
 * or is newly made, sits under the service's parent, and goes back to the pool when its time is
 * over or it is hidden by force. Service, pool and time scale are reached through static calls and
 * outlive a test, so the fixture resets them. Requests less than a second of game time apart are
 * dropped, so tests that show several banners either run the engine or reset the service in
 * between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kit/KitPool.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/KitTooltip.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

// The key under which the pool counts the banners waiting to be reused.
constexpr const char* Banner = "KitTooltip";

class KitTooltipManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KitTooltipManager::ResetForTests();
        engine.Tick();
    }
    void TearDown() override {
        KitTooltipManager::ResetForTests();
        // Some tests stop game time, and a stopped clock must not carry over into the next test.
        platform::Time::SetTimeScale(1.f);
        KitPool::Clear();
    }
    // Banners under the service's parent that are up now.
    std::vector<KitTooltip*> Up() const {
        std::vector<KitTooltip*> up;
        KitTooltipManager* manager = KitTooltipManager::Instance();
        if (!manager || !manager->parent) return up;
        for (platform::Transform* child : manager->parent->children())
            if (child->gameObject().activeSelf())
                if (auto* banner = child->gameObject().GetComponent<KitTooltip>()) up.push_back(banner);
        return up;
    }
    // Every banner object there is, showing or waiting in the pool.
    size_t Copies() const {
        // The argument true includes inactive objects. Without it, banners waiting in the pool
        // would be missed and leaked copies would go unnoticed.
        return platform::FindObjectsOfType<KitTooltip>(true).size();
    }

    platform::ScopedLogCapture log;
    platform::Engine engine;
};

// The gate counts game time: a request within a second of the last banner is dropped, and while
// time stands still no second passes.
TEST_F(KitTooltipManagerTest, OneNewBannerPerSecondOfGameTime) {
    struct Case {
        const char* name;
        float timeScale;
        double secondLater;  // real seconds between the first and the second request
        bool secondShows;
    };
    const std::vector<Case> cases{
        {"at once", 1.f, 0.0, false},
        {"half a second later", 1.f, 0.5, false},
        {"a second later", 1.f, 1.0, true},
        {"time scale 0: a second of real time is none of game time", 0.f, 1.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the gate and the list of shown texts. Otherwise the "first" of one row would fall
        // within a second of the last banner of the row before and be dropped.
        KitTooltipManager::ResetForTests();
        platform::Time::SetTimeScale(c.timeScale);
        KitTooltipManager::Show("first", 3.f);
        // Runs real seconds. At time scale 0 the 1.5 s of the last row add nothing to game time,
        // so the gate stays shut.
        engine.RunSeconds(c.secondLater);
        KitTooltipManager::Show("second", 3.f);
        const std::vector<std::string> shown =
            c.secondShows ? std::vector<std::string>{"first", "second"} : std::vector<std::string>{"first"};
        // A dropped request leaves no trace: it is missing from Shown(), and the current text
        // stays "first".
        EXPECT_EQ(KitTooltipManager::Shown(), shown);
        EXPECT_EQ(KitTooltipManager::CurrentText(), c.secondShows ? "second" : "first");
        platform::Time::SetTimeScale(1.f);
    }
}

TEST_F(KitTooltipManagerTest, ABannerStaysUpWhileTimeStandsStill) {
    KitTooltipManager::Show("paused", 3.f);
    platform::Time::SetTimeScale(0.f);
    // Five real seconds exceed the banner's 3 s but use up none of them. Once the scale is back at
    // 1, 3.1 s are enough to take it down.
    engine.RunSeconds(5.0);
    EXPECT_TRUE(KitTooltipManager::IsShowing());
    platform::Time::SetTimeScale(1.f);
    engine.RunSeconds(3.1);
    EXPECT_FALSE(KitTooltipManager::IsShowing());
}

TEST_F(KitTooltipManagerTest, ABannerGoesBackToThePoolAfterItsTimeAndIsReused) {
    KitTooltipManager::Show("one", 3.f);
    ASSERT_EQ(Up().size(), 1u);
    KitTooltip* first = Up()[0];
    engine.RunSeconds(2.9);
    EXPECT_TRUE(KitTooltipManager::IsShowing());
    engine.RunSeconds(0.2);
    EXPECT_FALSE(KitTooltipManager::IsShowing());
    EXPECT_TRUE(Up().empty());
    EXPECT_EQ(KitPool::CountInactive(Banner), 1);

    // 3.1 s after the first request, so the gate is open, and one banner is waiting in the pool to
    // be taken again.
    KitTooltipManager::Show("two", 3.f);
    ASSERT_EQ(Up().size(), 1u);
    EXPECT_EQ(Up()[0], first) << "reused, not copied";
    EXPECT_EQ(first->txtTooltip->text(), "two");
    EXPECT_EQ(Copies(), 1u);

    // A banner still up is not hidden by a newer one: a second copy shows beside it, drawn last.
    engine.RunSeconds(1.0);
    KitTooltipManager::Show("three", 3.f);
    ASSERT_EQ(Up().size(), 2u);
    EXPECT_EQ(Up().back()->Content(), "three");
    EXPECT_EQ(Copies(), 2u);
}

TEST_F(KitTooltipManagerTest, BannersAreFullWidthAtTheirHeightOrTheGivenSize) {
    // Creates the service up front so that its default height and its parent can be adjusted
    // before the first banner appears.
    KitTooltipManager* manager = KitTooltipManager::CreateDefault();
    manager->defaultPosY = 250.f;
    auto* holder = dynamic_cast<platform::RectTransform*>(manager->parent.Get());
    ASSERT_NE(holder, nullptr);
    holder->SetSizeDelta({0, 0});
    struct Case {
        const char* name;
        bool sized;
        platform::Vector2 size;
        platform::Vector2 delta;
    };
    const std::vector<Case> cases{
        {"default", false, {}, {0, 100}},
        {"taller", true, {0, 240}, {0, 240}},
        {"narrower", true, {-100, 100}, {-100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets each row pass the one-second gate without running time. The manager and its
        // defaultPosY survive the reset, as the checks below rely on both.
        KitTooltipManager::ResetForTests();
        if (c.sized)
            KitTooltipManager::Show(c.name, c.size, 3.f);
        else
            KitTooltipManager::Show(c.name);
        auto* rect = dynamic_cast<platform::RectTransform*>(&manager->currentItem->transform());
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->parent(), holder);
        EXPECT_EQ(rect->anchorMin(), (platform::Vector2{0, 0.5f}));
        EXPECT_EQ(rect->anchorMax(), (platform::Vector2{1, 0.5f}));
        EXPECT_EQ(rect->anchoredPosition(), (platform::Vector2{0, 250}));
        EXPECT_EQ(rect->sizeDelta(), c.delta);
        // The anchors span the full width and share one height, so the x delta is added to the
        // parent's width and the y delta is the height itself. A delta of {-100, 100} is 100
        // narrower than the parent and 100 high.
        EXPECT_FLOAT_EQ(rect->rect().width, holder->rect().width + c.delta.x);
        EXPECT_FLOAT_EQ(rect->rect().height, c.delta.y);
    }
}

// Regression: a forced hide only deactivated the banner, which then never went back to the pool,
// so every forced hide left one more copy behind.
TEST_F(KitTooltipManagerTest, ForcedHidesLeaveOneBannerCopyInThePool) {
    KitTooltipManager::ForceHideCurrentToolTip();  // nothing shown yet: nothing happens
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    for (int i = 0; i < 20; ++i) {
        KitTooltipManager::Show("tip " + std::to_string(i), 3.f);
        ASSERT_TRUE(KitTooltipManager::IsShowing());
        KitTooltipManager::ForceHideCurrentToolTip();
        EXPECT_FALSE(KitTooltipManager::IsShowing());
        // Long enough to open the gate for the next round but far short of the banner's 3 s, so
        // only the forced hide can have put it back in the pool.
        engine.RunSeconds(1.05);
    }
    EXPECT_EQ(KitTooltipManager::Shown().size(), 20u);
    EXPECT_EQ(Copies(), 1u);
    EXPECT_EQ(KitPool::CountInactive(Banner), 1);
    EXPECT_TRUE(Up().empty());
}

TEST_F(KitTooltipManagerTest, TheCanvasGetsTheMainCameraWithinTwoSeconds) {
    KitTooltipManager* manager = KitTooltipManager::CreateDefault();
    auto* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    // A single tick is not enough for the service to notice a camera created after it. 2.05 s
    // leaves a little slack over the two seconds allowed.
    engine.Tick();
    EXPECT_EQ(manager->canvas->worldCamera(), nullptr);
    engine.RunSeconds(2.05);
    EXPECT_EQ(manager->canvas->worldCamera(), static_cast<platform::ScreenProjector*>(camera));
}

}  // namespace
