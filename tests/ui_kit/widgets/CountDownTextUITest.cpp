#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/ILayoutElement.h"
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
    std::string shown = countdown->text->text();
    for (const Step& s : steps) {
        // The text is written only when what it shows changes: a rewrite would have every layout
        // gather its inputs again on every frame of the countdown.
        const uint64_t version = platform::detail::layoutInputVersion;
        EXPECT_EQ(At(s.at), s.shows) << "at +" << s.at << " s";
        EXPECT_EQ(platform::detail::layoutInputVersion != version, shown != s.shows) << "at +" << s.at << " s";
        shown = s.shows;
    }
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

TEST_F(CountDownTextUITest, BothFormatsAtTheirBoundaries) {
    struct Case {
        double seconds;
        const char* byDefault;
        const char* byHMS;
    };
    const std::vector<Case> cases{
        {59 * 60 + 59, "59:59", "59:59"}, {60 * 60, "01:00:00", "1h 0m"}, {25 * 3600, "25:00:00", "1d 1h"},
        {48 * 3600, "48:00:00", "2d 0h"}, {49 * 3600, "2d 1h", "2d 1h"},
    };
    for (const Case& c : cases) {
        countdown->Show(TimeSpan::FromSeconds(c.seconds));
        EXPECT_EQ(countdown->text->text(), c.byDefault) << c.seconds << " s";
        countdown->ShowHMS(static_cast<float>(c.seconds));
        EXPECT_EQ(countdown->text->text(), c.byHMS) << c.seconds << " s";
    }
}

// A Show whose end is already past must also end the countdown that was running: otherwise the
// old one goes on writing its time over "00:00" and, at its own end, calls the new callback again.
TEST_F(CountDownTextUITest, AnEndInThePastStopsTheRunningCountdownAndCallsBackOnceAtOnce) {
    int oldEnded = 0;
    int newEnded = 0;
    countdown->Show(t0, t0.AddSeconds(5), [&] { ++oldEnded; });
    countdown->Show(t0, t0.AddSeconds(-1), [&] { ++newEnded; });
    EXPECT_EQ(countdown->text->text(), "00:00");
    EXPECT_EQ(newEnded, 1) << "called back at once";
    EXPECT_EQ(At(1), "00:00") << "the old countdown does not write on";
    EXPECT_EQ(At(10), "00:00");
    EXPECT_EQ(oldEnded, 0);
    EXPECT_EQ(newEnded, 1);
}

TEST_F(CountDownTextUITest, DisablingKillsTheCountdownWithoutCallingBack) {
    int ended = 0;
    countdown->Show(3.f, [&] { ++ended; });
    countdown->SetEnabled(false);
    EXPECT_EQ(At(5), "00:03");
    countdown->SetEnabled(true);
    EXPECT_EQ(At(6), "00:03") << "enabling again does not restart it";
    EXPECT_EQ(ended, 0);
}

// The stop texts follow the language; when both marks are set the word for full is the one left.
TEST_F(CountDownTextUITest, StopTextsAreTranslatedAgainOnALanguageChange) {
    platform::LocalizationManager shipped;
    ASSERT_GT(shipped.LoadFrom(), 0u);
    platform::LocalizationManager::SetInstance(&shipped);
    struct Restore {
        ~Restore() { platform::LocalizationManager::SetInstance(nullptr); }
    } restore;
    ASSERT_TRUE(shipped.SetCurrentLanguage("English"));
    // Made after the tables are installed, so it listens to them.
    auto* go = platform::GameObject::CreateWith<platform::RectTransform>("stops");
    auto* label = go->AddComponent<CountDownTextUI>();
    label->text = go->AddComponent<platform::Text>();

    label->StopCountDown();
    EXPECT_EQ(label->text->text(), "Full");
    ASSERT_TRUE(shipped.SetCurrentLanguage("German"));
    EXPECT_EQ(label->text->text(), "Voll");

    label->StopCountDown("Only today!", false);
    EXPECT_EQ(label->text->text(), "Only today!") << "shown as given";
    ASSERT_TRUE(shipped.SetCurrentLanguage("Spanish"));
    EXPECT_EQ(label->text->text(), "Lleno") << "both marks set: the word for full wins";

    label->Show(10.f);
    label->StopCountDown("Only today!", true);
    ASSERT_TRUE(shipped.SetCurrentLanguage("German"));
    EXPECT_EQ(label->text->text(), "Letzte Chance!") << "a countdown cleared the full mark";
    EXPECT_EQ(label->BubblesPlayed(), 1);

    label->Show(10.f);
    ASSERT_TRUE(shipped.SetCurrentLanguage("English"));
    EXPECT_EQ(label->text->text(), "00:10") << "a running countdown is no stop text";
}

}  // namespace
