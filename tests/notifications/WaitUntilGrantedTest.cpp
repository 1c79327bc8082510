// The bounded wait for the notification permission: a check at once, then one every half second
// of the engine's unscaled clock (60 frames a second here).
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
    // The permission state is reached through static calls, so one case's grant would carry over
    // and make the next case's wait answer at its first check. It is reset on both sides of a case
    // for that reason.
    void SetUp() override {
        NotificationPermissionPlatform::ResetForTests();
        engine = std::make_unique<platform::Engine>();
        host = platform::GameObject::Create("WaitHost")->AddComponent<WaitHost>();
    }
    void TearDown() override {
        engine.reset();
        NotificationPermissionPlatform::ResetForTests();
    }
    void Start(float timeoutSeconds) {
        // Read before the coroutine starts, so an answer given by the check at once still counts
        // from the right moment.
        startedAt = platform::Time::unscaledTimeAsDouble();
        host->StartCoroutine(NotificationPermissionPlatform::WaitUntilGranted(timeoutSeconds, [this](bool granted) {
            ++calls;
            answer = granted;
            answeredAfter = platform::Time::unscaledTimeAsDouble() - startedAt;
        }));
    }
    // Runs frames until the unscaled clock is `seconds` past the start.
    void RunTo(double seconds) {
        while (platform::Time::unscaledTimeAsDouble() - startedAt < seconds - 1e-9) engine->RunFrames(1);
    }

    std::unique_ptr<platform::Engine> engine;
    WaitHost* host = nullptr;
    int calls = 0;
    // Empty until the callback runs, which keeps "not answered yet" apart from an answer of false.
    std::optional<bool> answer;
    double startedAt = 0;
    double answeredAfter = -1;
};

TEST_F(WaitUntilGrantedTest, AGrantIsSeenAtTheNextHalfSecondCheck) {
    Start(5);
    RunTo(2.2);
    EXPECT_EQ(calls, 0);
    // Set between the checks at 2.0 s and 2.5 s, so the wait can first see the grant at 2.5 s.
    NotificationPermissionPlatform::SetState(NativePermissionState::Granted);
    RunTo(2.45);
    EXPECT_EQ(calls, 0) << "no check between the half seconds";
    RunTo(2.6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, true);
    // A check runs on a frame, so it may come up to one frame late: 2.5 s is 150 frames, and 1/60
    // s is the allowance.
    EXPECT_NEAR(answeredAfter, 2.5, 1.0 / 60 + 1e-6);
    // Ten more seconds run past the 5 s bound too, so neither a later check nor the time-out may
    // call back again.
    engine->RunFrames(600);
    EXPECT_EQ(calls, 1) << "answered once";
    EXPECT_EQ(NotificationPermissionPlatform::RequestCount(), 0) << "waiting asks nobody";
}

TEST_F(WaitUntilGrantedTest, NoGrantAnswersFalseAtTheCheckThatFindsTheTimeOutReached) {
    // A denial is no answer to stop at: the player may still allow it in the settings.
    NotificationPermissionPlatform::SetState(NativePermissionState::Denied);
    Start(5);
    RunTo(4.9);
    EXPECT_EQ(calls, 0);
    RunTo(5.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, false);
    EXPECT_NEAR(answeredAfter, 5.0, 1.0 / 60 + 1e-6);
    NotificationPermissionPlatform::SetState(NativePermissionState::Granted);
    engine->RunFrames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(WaitUntilGrantedTest, ATimeOutBetweenChecksEndsAtTheFirstCheckPastIt) {
    // The check at 1.0 s is still inside 1.2 s, so the false comes with the one at 1.5 s, not at
    // 1.2 s.
    Start(1.2f);
    RunTo(1.45);
    EXPECT_EQ(calls, 0);
    RunTo(1.55);
    EXPECT_EQ(answer, false);
}

TEST_F(WaitUntilGrantedTest, ThePausedGameDoesNotStretchTheBound) {
    // With a time scale of 0 the scaled clock stands still, and a wait measured on it would never
    // end.
    platform::Time::SetTimeScale(0);
    Start(1);
    engine->RunFrames(66);  // 1.1 s of unscaled time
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
    // The grant is looked at before the time, so Granted with 0 s is true. NaN compares false with
    // every number, so a plain "elapsed >= timeout" test would never stop the wait.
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
        // One frame is far less than half a second, so no second check can have supplied the
        // answer.
        engine->RunFrames(1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(answer, c.granted);
    }
}

}  // namespace
