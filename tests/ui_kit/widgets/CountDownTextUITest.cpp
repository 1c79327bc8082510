#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/widgets/CountDownTextUI.h"

namespace {

using platform::DateTime;
using platform::DeviceClock;
using platform::TimeSpan;

// The countdown keeps the text it formatted until the whole second it shows changes; these
// walk the clock across those boundaries and switch formats at the same second.
class CountDownTextUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        DeviceClock::SetUtcNow(t0);
        auto* go = platform::GameObject::CreateWith<platform::RectTransform>("countdown");
        countdown = go->AddComponent<CountDownTextUI>();
        countdown->text = go->AddComponent<platform::Text>();
    }
    void TearDown() override { DeviceClock::Reset(); }

    // The text one frame after the clock reads t0 + seconds.
    std::string At(double seconds) {
        DeviceClock::SetUtcNow(t0.AddSeconds(seconds));
        engine.Tick();
        return countdown->text->text();
    }

    const DateTime t0{2026, 3, 10, 9, 0, 0, platform::DateTimeKind::Utc};
    platform::Engine engine;
    CountDownTextUI* countdown = nullptr;
};

TEST_F(CountDownTextUITest, TextChangesExactlyAtEachWholeSecondAndEndsOnceAtZero) {
    int ended = 0;
    countdown->Show(t0, t0.AddSeconds(62), [&] { ++ended; });
    EXPECT_EQ(countdown->text->text(), "01:02");
    struct Step {
        double at;
        const char* shows;
    };
    const Step steps[] = {{0.5, "01:02"},   {0.999, "01:02"}, {1.0, "01:01"},
                          {1.001, "01:01"}, {2.0, "01:00"},   {2.25, "01:00"},
                          {3.0, "00:59"},   {61.0, "00:01"},  {61.999, "00:01"}};
    for (const Step& s : steps) EXPECT_EQ(At(s.at), s.shows) << "at +" << s.at << " s";
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(At(62), "00:00");
    EXPECT_EQ(At(63), "00:00");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(countdown->IsCounting());
}

TEST_F(CountDownTextUITest, SameSecondInTheOtherFormatOrAfterAStopIsFormattedAfresh) {
    countdown->Show(t0, t0.AddSeconds(7200), nullptr);
    EXPECT_EQ(countdown->text->text(), "02:00:00");
    countdown->ShowHMS(t0, t0.AddSeconds(7200), nullptr);
    EXPECT_EQ(countdown->text->text(), "2h 0m") << "a format switch at the same second";
    countdown->StopCountDown("stopped", false);
    countdown->ShowHMS(t0, t0.AddSeconds(7200), nullptr);
    EXPECT_EQ(countdown->text->text(), "2h 0m") << "counting again after a stop at the same second";
    // A text put on the label from elsewhere is written over on the next frame, as before.
    countdown->text->SetText("elsewhere");
    EXPECT_EQ(At(0.5), "2h 0m");
}

}  // namespace
