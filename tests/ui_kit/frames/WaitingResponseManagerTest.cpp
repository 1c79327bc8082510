/*
 * Runs the waiting manager inside a live engine and checks that open requests, delayed callbacks,
 * the cover object and the log lines agree. Tests build the manager with MakeManager, open
 * requests with Begin, close them with End or EndWaitTime, and move game time on by running frames
 * or seconds. The manager is reached through one shared instance, which has to outlive both a
 * duplicate and a scene load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_kit/frames/WaitingResponseManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace {

class WaitingResponseManagerTest : public ::testing::Test {
  protected:
    // Built as a scene template would be: fields first, then the manager wakes.
    WaitingResponseManager* MakeManager(float minimum, bool withBlocker) {
        // The manager wakes when this scope closes on return, so its fields must be set inside it;
        // a blocker attached later would miss the hiding done at wake.
        platform::ConstructionScope scope;
        auto* root = platform::GameObject::Create("WaitingResponseManager");
        auto* manager = root->AddComponent<WaitingResponseManager>();
        manager->minimumWaitTime = minimum;
        if (withBlocker) {
            cover = platform::GameObject::Create("Cover", &root->transform());
            auto* blocker = root->AddComponent<GameObjectBlocker>();
            blocker->target = cover;
            manager->blockerRoot = blocker;
        }
        return manager;
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (auto& e : log->Entries()) out.push_back(e.message);
        return out;
    }

    platform::Engine engine;
    platform::ScopedLogCapture log;
    // Stays null when MakeManager is asked for no blocker, so such tests must not read it.
    platform::GameObject* cover = nullptr;
};

TEST_F(WaitingResponseManagerTest, NumbersWaitsOnceAndEndsEachOnce) {
    auto* waits = MakeManager(0.f, true);
    EXPECT_FALSE(cover->activeSelf());  // hidden when the manager wakes
    EXPECT_EQ(WaitingResponseManager::I(), waits);

    auto login = waits->Begin(WaitingReason::Login);
    auto gift = waits->Begin(WaitingReason::GiftCode);
    EXPECT_EQ(login.Id, 1);
    EXPECT_EQ(gift.Id, 2);
    EXPECT_TRUE(cover->activeSelf());

    waits->End(login);
    waits->End(login);  // ended already: nothing
    int called = 0;
    waits->EndWaitTime(login, [&] { ++called; });
    waits->EndWaitTime({}, [&] { ++called; });  // no request
    // With a minimum of 0 a valid EndWaitTime calls back after one frame, so two frames show that
    // both requests were dropped and not merely late.
    engine.RunFrames(2);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(cover->activeSelf());

    waits->End(gift);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_EQ(waits->Begin(WaitingReason::IAP).Id, 3);  // never reused

    // Comparing the whole list also proves what stays silent: the second End of login, both
    // refused EndWaitTime calls, and the count when it falls to 0.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "[WAIT] BEGIN #1 - Login",
                           "[WAIT] ACTIVE COUNT = 1",
                           "[WAIT] BEGIN #2 - GiftCode",
                           "[WAIT] ACTIVE COUNT = 2",
                           "[WAIT] END   #1 - Login",
                           "[WAIT] ACTIVE COUNT = 1",
                           "[WAIT] END   #2 - GiftCode",
                           "[WAIT] BEGIN #3 - IAP",
                           "[WAIT] ACTIVE COUNT = 1",
                       }));
}

TEST_F(WaitingResponseManagerTest, MinimumTimeIsStrictAndKeepsTheBlockerUp) {
    // With no minimum at all, ending in the frame of the Begin still waits one frame: no time passed.
    auto* waits = MakeManager(0.f, true);
    int called = 0;
    waits->EndWaitTime(waits->Begin(WaitingReason::Login), [&] { ++called; });
    EXPECT_EQ(called, 0);
    // The request leaves the count at once; the callback and the hiding of the cover wait for the
    // frame.
    EXPECT_EQ(waits->ActiveCount(), 0);
    EXPECT_TRUE(cover->activeSelf());
    engine.RunFrames(1);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(cover->activeSelf());

    // A fast answer: the blocker stays up for the minimum time; a Begin meanwhile refreshes from
    // the open waits alone, and the late refresh leaves the blocker up for it.
    waits->minimumWaitTime = 0.5f;
    auto fast = waits->Begin(WaitingReason::IAP);
    // The request ends at 0.1 s old and is 0.4 s old at the next check, still under 0.5; the later
    // 0.2 s takes it to 0.6 and the callback runs.
    engine.RunSeconds(0.1);
    waits->EndWaitTime(fast, [&] { ++called; });
    engine.RunSeconds(0.3);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(cover->activeSelf());
    auto other = waits->Begin(WaitingReason::SignOut);
    engine.RunSeconds(0.2);
    EXPECT_EQ(called, 2);
    EXPECT_TRUE(cover->activeSelf());

    // Past its minimum: ends and calls back at once.
    engine.RunSeconds(0.6);
    // This request is 0.2 + 0.6 = 0.8 s old, past 0.5, so the callback runs inside the call.
    waits->EndWaitTime(other, [&] { ++called; });
    EXPECT_EQ(called, 3);
    EXPECT_FALSE(cover->activeSelf());
}

TEST_F(WaitingResponseManagerTest, WorksWithoutABlocker) {
    auto* waits = MakeManager(0.2f, false);
    int called = 0;
    waits->EndWaitTime(waits->Begin(WaitingReason::DeleteData), [&] { ++called; });
    engine.RunSeconds(0.3);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(waits->ActiveCount(), 0);
}

TEST_F(WaitingResponseManagerTest, OneInstanceSurvivesSceneLoads) {
    platform::SceneManager::RegisterScene("Home", [] {});
    auto* first = MakeManager(0.f, false);
    auto* duplicate = MakeManager(0.f, false);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    platform::Ref<platform::GameObject> duplicateObject(&duplicate->gameObject());
    engine.RunFrames(1);
    EXPECT_FALSE(duplicateObject);
    EXPECT_EQ(WaitingResponseManager::I(), first);

    auto open = first->Begin(WaitingReason::Login);
    platform::SceneManager::LoadScene("Home");
    engine.RunFrames(1);
    ASSERT_EQ(WaitingResponseManager::I(), first);
    EXPECT_EQ(first->ActiveCount(), 1);
    first->End(open);
    EXPECT_EQ(first->ActiveCount(), 0);
}

}  // namespace
