// The bounded wait for the notification permission, on the engine's fixed-step clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "platform/notifications/NotificationPermissionPlatform.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace {

class WaitHost : public platform::Behaviour {};

// 60 frames a second; the permission not determined until a case sets it.
class WaitUntilGrantedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NotificationPermissionPlatform::SetState(NativePermissionState::NotDetermined);
        engine = std::make_unique<platform::Engine>();
        host = platform::GameObject::Create("WaitHost")->AddComponent<WaitHost>();
    }
    void TearDown() override {
        engine.reset();
        NotificationPermissionPlatform::SetState(NativePermissionState::NotDetermined);
    }
    void Start(float timeoutSeconds) {
        host->StartCoroutine(NotificationPermissionPlatform::WaitUntilGranted(timeoutSeconds, [this](bool granted) {
            ++calls;
            answer = granted;
        }));
    }

    std::unique_ptr<platform::Engine> engine;
    WaitHost* host = nullptr;
    int calls = 0;
    std::optional<bool> answer;
};

TEST_F(WaitUntilGrantedTest, AGrantDuringTheWaitAnswersTrueAtTheNextFrame) {
    const int32_t requestsBefore = NotificationPermissionPlatform::RequestCount();
    Start(5);
    engine->RunFrames(30);
    EXPECT_EQ(calls, 0);
    NotificationPermissionPlatform::SetState(NativePermissionState::Granted);
    engine->RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, true);
    engine->RunFrames(600);
    EXPECT_EQ(calls, 1) << "answered once";
    EXPECT_EQ(NotificationPermissionPlatform::RequestCount(), requestsBefore) << "waiting asks nobody";
}

TEST_F(WaitUntilGrantedTest, NoGrantWithinTheTimeOutAnswersFalseOnceItHasPassed) {
    // A denial is no answer to stop at: the player may still allow it in the settings.
    NotificationPermissionPlatform::SetState(NativePermissionState::Denied);
    Start(2);
    engine->RunFrames(114);  // 1.9 s
    EXPECT_EQ(calls, 0);
    engine->RunFrames(12);  // 2.1 s
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, false);
    NotificationPermissionPlatform::SetState(NativePermissionState::Granted);
    engine->RunFrames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(WaitUntilGrantedTest, ThePausedGameDoesNotStretchTheBound) {
    platform::Time::SetTimeScale(0);
    Start(1);
    engine->RunFrames(66);
    platform::Time::SetTimeScale(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, false);
}

TEST_F(WaitUntilGrantedTest, AlreadyGrantedOrNoTimeToWaitAnswersAtOnce) {
    struct Case {
        NativePermissionState state;
        float timeout;
        bool granted;
    };
    const Case cases[] = {
        {NativePermissionState::Granted, 5, true},
        {NativePermissionState::Granted, 0, true},
        {NativePermissionState::NotDetermined, 0, false},
        {NativePermissionState::NotDetermined, -3, false},
        {NativePermissionState::NotDetermined, std::nanf(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout);
        calls = 0;
        NotificationPermissionPlatform::SetState(c.state);
        Start(c.timeout);
        engine->RunFrames(1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(answer, c.granted);
    }
}

}  // namespace
