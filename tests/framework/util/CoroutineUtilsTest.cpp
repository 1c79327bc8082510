/*
 * Checks the delayed-call helpers by stepping a platform engine and watching when callbacks fire.
 * The fixture builds the engine, adds a host component and ticks once, so each test body starts
 * after a first frame. The tests then start a wait, advance time or frames, and compare locals
 * that the callbacks change through captured references.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/util/CoroutineUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace {

// Records the frame and phase in which actions run.
class Host : public platform::Behaviour {
  public:
    void Update() override { updatedInFrame = platform::Time::frameCount(); }
    int updatedInFrame = -1;
};

// Runs an action once, during its first update.
class Starter : public platform::Behaviour {
  public:
    void Update() override {
        // The member is emptied before the action is called, so later updates find nothing to run.
        // The moved-out function lives until the call returns, which keeps its captures valid
        // meanwhile.
        if (once) std::exchange(once, nullptr)();
    }
    std::function<void()> once;
};

class CoroutineUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<platform::Engine>();
        host = platform::GameObject::Create("host")->AddComponent<Host>();
        engine->Tick();
    }
    std::unique_ptr<platform::Engine> engine;
    Host* host = nullptr;
};

TEST_F(CoroutineUtilsTest, WaitInvokeRunsAfterScaledGameTime) {
    platform::Time::SetTimeScale(0.5f);
    int calls = 0;
    auto handle = CoroutineUtils::WaitInvoke(host, 1.0f, [&] { ++calls; });
    EXPECT_TRUE(static_cast<bool>(handle));
    engine->RunSeconds(1.9);  // 0.95 s of game time
    EXPECT_EQ(calls, 0);
    // Now 2.1 s have been run, which at half speed is 1.05 s of game time, just past the 1.0 s
    // wait.
    engine->RunSeconds(0.2);
    EXPECT_EQ(calls, 1);
    engine->RunSeconds(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineUtilsTest, AMissingOrDestroyedHostStartsNothing) {
    int calls = 0;
    EXPECT_FALSE(static_cast<bool>(CoroutineUtils::WaitInvoke(nullptr, 0.1f, [&] { ++calls; })));
    platform::Object::Destroy(host);
    EXPECT_FALSE(static_cast<bool>(CoroutineUtils::WaitInvoke(host, 0.1f, [&] { ++calls; })));
    EXPECT_FALSE(static_cast<bool>(CoroutineUtils::WaitNextFrame(
        host, [&] { ++calls; }, 0)));
    engine->RunSeconds(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(CoroutineUtilsTest, AMissingActionJustWaits) {
    auto handle = CoroutineUtils::WaitInvoke(host, 0.1f, nullptr);
    EXPECT_TRUE(handle.IsRunning());
    engine->RunSeconds(0.5);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineUtilsTest, WaitNextFrameRunsAtTheEndOfThisFrameOrDuringTheNthNext) {
    struct Case {
        int frames;
        int expectedFrameOffset;
        bool afterUpdate;  // the host's Update of that frame has already run
    };
    for (Case c : {Case{0, 0, true}, Case{-3, 0, true}, Case{1, 1, true}, Case{2, 2, true}}) {
        int startFrame = -1;
        // If the callback never runs after a start, this stays -1 and the difference from
        // startFrame is negative, which matches no expected offset.
        int ranInFrame = -1;
        int hostUpdatedInFrame = -1;
        // Started from within a frame's update, as game code does.
        auto* starter = platform::GameObject::Create("starter")->AddComponent<Starter>();
        starter->once = [&] {
            startFrame = platform::Time::frameCount();
            CoroutineUtils::WaitNextFrame(
                host,
                [&] {
                    ranInFrame = platform::Time::frameCount();
                    hostUpdatedInFrame = host->updatedInFrame;
                },
                c.frames);
        };
        // Five frames outlast the longest wait of two, and they run inside the loop body, so the
        // locals captured by reference are still alive when the callback fires.
        engine->RunFrames(5);
        EXPECT_EQ(ranInFrame - startFrame, c.expectedFrameOffset) << "frames " << c.frames;
        // The host stamps its frame in Update, so equal numbers mean the callback came after the
        // host's update of that same frame.
        EXPECT_EQ(hostUpdatedInFrame, ranInFrame) << "frames " << c.frames;
        platform::Object::Destroy(&starter->gameObject());
    }
}

TEST_F(CoroutineUtilsTest, ADeactivatedOrDestroyedHostDropsThePendingCall) {
    int calls = 0;
    CoroutineUtils::WaitInvoke(host, 0.5f, [&] { ++calls; });
    engine->RunSeconds(0.2);
    // The host goes inactive after 0.2 s of a 0.5 s wait. Each 1 s run below exceeds the remaining
    // 0.3 s, so a wait that merely paused would show up after reactivation.
    host->gameObject().SetActive(false);
    engine->RunSeconds(1);
    host->gameObject().SetActive(true);
    engine->RunSeconds(1);
    EXPECT_EQ(calls, 0);

    CoroutineUtils::WaitNextFrame(
        host, [&] { ++calls; }, 2);
    platform::Object::Destroy(&host->gameObject());
    engine->RunFrames(4);
    EXPECT_EQ(calls, 0);
}

TEST_F(CoroutineUtilsTest, ManagerRoutinesSurviveSceneChangesAndStop) {
    platform::SceneManager::RegisterScene("A", [] {});
    int ticks = 0;
    // The closure is kept in a named local because the coroutine reads its captures through it
    // after each suspension; a temporary closure would be gone by then.
    auto counting = [&]() -> platform::Routine {
        for (;;) {
            ++ticks;
            co_await platform::WaitForNextFrame{};
        }
    };
    auto handle = CoroutineManagerUtils::StartNew(counting());
    platform::SceneManager::LoadScene("A");
    engine->RunFrames(3);
    // A lower bound leaves open whether the first step runs inside StartNew or in the next frame.
    EXPECT_GE(ticks, 3);
    CoroutineManagerUtils::Stop(handle);
    int stoppedAt = ticks;
    engine->RunFrames(3);
    EXPECT_EQ(ticks, stoppedAt);
    CoroutineManagerUtils::Stop({});  // nothing for none
}

}  // namespace
