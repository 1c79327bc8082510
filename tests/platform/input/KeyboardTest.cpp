/*
 * Presses keys through Keyboard and checks in which frames they read as down. A press waits for
 * the next Engine::Tick, lasts one frame, and is visible only in a development build. Build flag
 * and key state outlive a single test, so the fixture sets and restores them.
 */
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/input/Keyboard.h"

using namespace platform;

namespace {

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saved before it is overwritten, so TearDown can hand later tests the setting they would
        // have had.
        wasDevelopment_ = Application::isDevelopmentBuild();
        Application::SetDevelopmentBuild(true);
    }
    void TearDown() override {
        Keyboard::Reset();
        Application::SetDevelopmentBuild(wasDevelopment_);
    }

  private:
    bool wasDevelopment_ = false;
};

TEST_F(KeyboardTest, APressIsDownInExactlyTheNextFrame) {
    Engine engine;
    Keyboard::Press(KeyCode::A);
    EXPECT_FALSE(Keyboard::GetKeyDown(KeyCode::A)) << "applied at the next frame";
    engine.Tick();
    EXPECT_TRUE(Keyboard::GetKeyDown(KeyCode::A));
    EXPECT_FALSE(Keyboard::GetKeyDown(KeyCode::T));
    EXPECT_FALSE(Keyboard::GetKeyDown(KeyCode::None));
    engine.Tick();
    EXPECT_FALSE(Keyboard::GetKeyDown(KeyCode::A)) << "up in the frame after";
    engine.Tick();
    EXPECT_FALSE(Keyboard::GetKeyDown(KeyCode::A));
}

TEST_F(KeyboardTest, TwoPressesOfOneKeyAreTwoDownsWhileOtherKeysGoDownTogether) {
    Engine engine;
    Keyboard::Press(KeyCode::R);
    Keyboard::Press(KeyCode::T);
    Keyboard::Press(KeyCode::R);
    // One row per frame, as {R, T}. Frame 1 takes the first R and T together. The second R needs R
    // to go up first, so frame 2 is empty and frame 3 shows it again.
    const bool expected[][2] = {{true, true}, {false, false}, {true, false}, {false, false}};
    int frame = 0;
    for (const auto& keys : expected) {
        engine.Tick();
        ++frame;
        EXPECT_EQ(Keyboard::GetKeyDown(KeyCode::R), keys[0]) << "frame " << frame;
        EXPECT_EQ(Keyboard::GetKeyDown(KeyCode::T), keys[1]) << "frame " << frame;
    }
}

TEST_F(KeyboardTest, AReleaseBuildReadsNoKey) {
    Engine engine;
    Application::SetDevelopmentBuild(false);
    Keyboard::Press(KeyCode::A);
    engine.Tick();
    EXPECT_FALSE(Keyboard::GetKeyDown(KeyCode::A));
    // No tick in between: the press was applied while hidden, so the build flag is checked when a
    // key is read, not when it is pressed.
    Application::SetDevelopmentBuild(true);
    EXPECT_TRUE(Keyboard::GetKeyDown(KeyCode::A)) << "the same frame in a development build";
}

TEST_F(KeyboardTest, ANewEngineForgetsPressesNotYetSeen) {
    {
        // This engine ends without a tick, leaving the press still queued when the second one
        // starts.
        Engine first;
        Keyboard::Press(KeyCode::T);
    }
    Engine second;
    second.Tick();
    EXPECT_FALSE(Keyboard::GetKeyDown(KeyCode::T));
}

}  // namespace
