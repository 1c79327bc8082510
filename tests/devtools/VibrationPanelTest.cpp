// The vibration page: the impacts through the page's own buttons, the two stepped sequences'
// pulse times on a stepped game clock, a timed pattern, the thread test, and the typed pattern
// (its parse and the refusal of numbers the vibrator cannot take).
#include "devtools/VibrationPanel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/haptics/Vibrator.h"
#include "platform/services/Services.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using Brontil::Vibration::VibrationType;

// Blank pieces vanish instead of turning into zeros, so "100, ,200" gives two numbers and blank
// text gives an empty list, which still counts as parsed. Text that is not a whole number, or is
// outside the 32-bit range, gives no list at all: 2147483647 is the largest that fits, and
// 2147483648 is refused.
TEST(VibrationPanelParseTest, ParseIntArrayDropsBlankPiecesAndRefusesOtherText) {
    using List = std::vector<int32_t>;
    const struct {
        const char* text;
        std::optional<List> expected;
    } cases[] = {
        {"", List{}},
        {"   ", List{}},
        {"100, ,200", List{100, 200}},
        {" 255 ,0,128 ", List{255, 0, 128}},
        {",,5,", List{5}},
        {"-1,+7", List{-1, 7}},
        {"2147483647", List{2147483647}},
        {"100,x", std::nullopt},
        {"1.5", std::nullopt},
        {"1 2", std::nullopt},
        {"+", std::nullopt},
        {"2147483648", std::nullopt},
    };
    // An empty list and nullopt compare as different, so the blank cases fail if blank text is
    // ever refused.
    for (const auto& c : cases) EXPECT_EQ(VibrationPanel::ParseIntArray(c.text), c.expected) << '"' << c.text << '"';
}

class VibrationPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        // The vibrator is reached through a static call and does not belong to the engine made
        // above, so its records are dropped here before a test counts them.
        platform::Vibrator::Device().Clear();
        haptics = platform::GameObject::Create("SettingManager")->AddComponent<SettingManager>();
        platform::GameObject* page = platform::GameObject::Create("VibrationPanel");
        VibrationPanel::BuildPage(*page);
        panel = page->GetComponent<VibrationPanel>();
        engine->RunFrames(1);
    }
    // Playback is stopped and the tasks are waited for before anything is taken down, because the
    // workers pulse from their own threads. The panel is asked for its tasks while the engine
    // still stands, so this loop must stay above the engine's reset.
    void TearDown() override {
        SettingManager::StopVibrationSync();
        SettingManager::VibrationListTask().Wait(std::chrono::seconds(5));
        for (const auto& worker : panel->MultiThreadTasks()) worker.Wait(std::chrono::seconds(5));
        KitTooltipManager::ResetForTests();
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
        platform::Vibrator::Device().Clear();
    }
    static std::vector<platform::VibrationRecord> Pulses() {
        std::vector<platform::VibrationRecord> pulses;
        for (const auto& r : platform::Vibrator::Device().Records())
            if (r.kind == platform::VibrationKind::Pulse) pulses.push_back(r);
        return pulses;
    }
    // A failed ASSERT leaves only this helper: a missing button is reported and not pressed, and
    // the calling test goes on.
    void Press(const platform::Ref<platform::Button>& button) {
        ASSERT_TRUE(button);
        button->Press();
    }
    // The game time of every pulse from now on, stepping the clock `step` seconds a frame.
    std::vector<double> PulseTimesOver(double seconds, double step) {
        std::vector<double> times;
        uint64_t seen = 0;
        // Starting from the newest serial skips whatever was recorded before this call. A pulse
        // made inside the button press itself would be skipped too, so the full counts the callers
        // expect also show that the first pulse comes in a later frame.
        if (auto last = platform::Vibrator::Device().Last()) seen = last->serial;
        const double start = platform::Time::timeAsDouble();
        for (double t = 0; t < seconds; t += step) {
            engine->Tick(step);
            // The call is made once per frame, before the loop body runs, so raising `seen` inside
            // the loop matters only for the next frame's call.
            for (const auto& r : platform::Vibrator::Device().RecordsAfter(seen)) {
                // Records that are not pulses move the mark too, or they would be handed out again
                // on every later frame.
                seen = r.serial;
                // The time is read after the tick, so a pulse is reported at the end of its frame,
                // up to one step later than it was due.
                if (r.kind == platform::VibrationKind::Pulse) times.push_back(platform::Time::timeAsDouble() - start);
            }
        }
        return times;
    }
    // True only when exactly one sound has been played and it is the warning; a second sound of
    // whatever kind makes it false.
    bool WarningFirst() const {
        const auto& sounds = haptics->PlayedSounds();
        return sounds.size() == 1 && sounds.front() == EnumAudio::warning;
    }

    // Declared before the engine, so it is destroyed after it, and the directory outlives the
    // engine that was given its path.
    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    // Borrowed, like the panel below: both are components of game objects made in SetUp, and the
    // fixture never deletes them.
    SettingManager* haptics = nullptr;
    VibrationPanel* panel = nullptr;
};

TEST_F(VibrationPanelTest, EachImpactButtonPlaysItsKindWithoutSound) {
    const struct {
        // A pointer to member lets the table name a button without a panel at hand; it is joined
        // to the page in `panel->*c.button`.
        platform::Ref<platform::Button> VibrationPanel::*button;
        int64_t milliseconds;
        int amplitude;
    } cases[] = {
        {&VibrationPanel::btnSoftImpact, 40, 80},   {&VibrationPanel::btnLightImpact, 40, 80},
        {&VibrationPanel::btnMediumImpact, 80, 120}, {&VibrationPanel::btnHeavyImpact, 160, 120},
        {&VibrationPanel::btnRigidImpact, 80, 120},
    };
    for (const auto& c : cases) {
        platform::Vibrator::Device().Clear();
        Press(panel->*c.button);
        const auto pulses = Pulses();
        // Must be an ASSERT, since the next lines index the first pulse.
        ASSERT_EQ(pulses.size(), 1u) << c.milliseconds;
        EXPECT_EQ(pulses[0].milliseconds, c.milliseconds);
        EXPECT_EQ(pulses[0].amplitude, c.amplitude);
    }
    // The sound list is not cleared between the cases, so one look at the end covers all five
    // buttons.
    EXPECT_TRUE(haptics->PlayedSounds().empty());
}

// Expected pulse times (s): every train starts where the waits before it sum to, and pulses
// every `duration` ms `count` times.
std::vector<double> Expand(const std::vector<VibrationPanel::PulseStep>& steps) {
    std::vector<double> times;
    double start = 0;
    for (const auto& step : steps) {
        // With a count of 4 and a duration of 30, a train that starts at 0.15 pulses at 0.15,
        // 0.18, 0.21 and 0.24.
        for (int i = 0; i < step.count; ++i) times.push_back(start + i * static_cast<double>(step.duration) / 1000.0);
        // The wait runs from the start of a train, not from its last pulse. In sequence B the
        // second train starts at 0.09 and the third at 0.09 + 0.27 = 0.36.
        start += step.waitSeconds;
    }
    return times;
}

TEST_F(VibrationPanelTest, SteppedSequencesPulseOnTheirGameTimeSchedule) {
    // The waits the constants give: A 150, 150, 420, 150, 150 ms; B 90, 270, 420, 90, 270 ms.
    const struct {
        const char* name;
        platform::Ref<platform::Button> VibrationPanel::*button;
        std::vector<VibrationPanel::PulseStep> steps;
        std::vector<double> waits;
        std::vector<int> counts;
    } cases[] = {
        {"A", &VibrationPanel::btnHard1, VibrationPanel::SequenceA(), {0.15, 0.15, 0.42, 0.15, 0.15, 0}, {4, 4, 4, 4, 4, 4}},
        {"B", &VibrationPanel::btnSuperHard1, VibrationPanel::SequenceB(), {0.09, 0.27, 0.42, 0.09, 0.27, 0}, {2, 8, 2, 2, 8, 2}},
    };
    // Well below the 30 ms between two pulses, so no two pulses of a train share a frame and each
    // can be matched with its own expected time.
    constexpr double step = 0.005;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.steps.size(), c.waits.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_NEAR(c.steps[i].waitSeconds, c.waits[i], 1e-9) << i;
            EXPECT_EQ(c.steps[i].count, c.counts[i]) << i;
            EXPECT_EQ(c.steps[i].duration, 30) << i;
        }
        // Sounds pile up over both cases, so each press is measured against the count before it.
        const size_t soundsBefore = haptics->PlayedSounds().size();
        Press(panel->*c.button);
        ASSERT_EQ(haptics->PlayedSounds().size(), soundsBefore + 1);
        EXPECT_EQ(haptics->PlayedSounds().back(), EnumAudio::warning);
        // Long enough for both: the last train of A starts at 1.02 and ends its pulses at 1.11,
        // that of B starts at 1.14 and ends at 1.17.
        const std::vector<double> times = PulseTimesOver(1.5, step);
        const std::vector<double> expected = Expand(c.steps);
        // Both sequences come to 24 pulses. The sizes must agree before the times are compared by
        // index.
        ASSERT_EQ(times.size(), expected.size());
        // One frame of slack: a pulse lands in the frame its time falls in.
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(times[i], expected[i], step + 1e-6) << i;
    }
}

TEST_F(VibrationPanelTest, ALongFrameDoesNotPushTheLaterTrainsBack) {
    Press(panel->btnHard1);
    // One frame of a tenth of a second runs through the first wait and part of the second.
    engine->Tick(0.1);
    engine->Tick(0.1);
    // Drops the pulses of the two long frames, so the loop below sees only what comes after them.
    platform::Vibrator::Device().Clear();
    const double at = platform::Time::timeAsDouble();
    // The fourth train is due 0.72 s after the press, counted from the press, not from the late frames.
    std::vector<double> times;
    uint64_t seen = 0;
    while (platform::Time::timeAsDouble() - at < 1.0) {
        engine->Tick(0.005);
        for (const auto& r : platform::Vibrator::Device().RecordsAfter(seen)) {
            seen = r.serial;
            times.push_back(platform::Time::timeAsDouble());
        }
    }
    ASSERT_FALSE(times.empty());
    // The two long frames took 0.2 s together. The loop runs for another second, to 1.2 s after
    // the press, well past the fourth train.
    const double pressTime = at - 0.2;
    bool fourthTrain = false;
    // The slack is one 5 ms frame and a little for rounding. If the second train's late start at
    // 0.2 were carried on, the fourth would start at 0.2 + 0.15 + 0.42 = 0.77 and nothing would
    // fall near 0.72.
    for (double t : times) fourthTrain |= std::abs((t - pressTime) - 0.72) < 0.0051;
    EXPECT_TRUE(fourthTrain);
}

TEST_F(VibrationPanelTest, ATimedPatternPlaysItsAmplitudesInOrderAfterTheWarning) {
    Press(panel->btnSuperHard2);
    EXPECT_TRUE(WarningFirst());
    // No frame is run after the press, so the pattern has to play out on its own task, without the
    // game clock. Its records are complete only once that task has ended.
    ASSERT_TRUE(SettingManager::VibrationListTask().Wait(std::chrono::seconds(5)));
    std::vector<int> amplitudes;
    for (const auto& pulse : Pulses()) {
        amplitudes.push_back(pulse.amplitude);
        EXPECT_EQ(pulse.milliseconds, VibrationPanel::TimedEntryDuration);
    }
    // Comparing whole lists checks the number of entries and their order as well as the values.
    EXPECT_EQ(amplitudes, VibrationPanel::TimedPatterns()[3].amplitudes);
}

// The workers read the switch as the press found it, not as an earlier read left it.
TEST_F(VibrationPanelTest, TheThreadTestVibratesThreeKindsFromWorkers) {
    GameData::Install(GameData::CreateGameData());
    GameData::Instance()->isEnableVibra = false;
    // The switch is read here while it is off and turned on afterwards without a second refresh.
    // Workers that used this older value would not pulse, and the lengths below would come out
    // empty.
    SettingManager::RefreshVibrationSwitch();
    GameData::Instance()->isEnableVibra = true;
    Press(panel->btnMultiThreads);
    ASSERT_EQ(panel->MultiThreadTasks().size(), 3u);
    // All workers must have ended before the records are read, or a pulse could still be missing.
    for (const auto& worker : panel->MultiThreadTasks()) ASSERT_TRUE(worker.Wait(std::chrono::seconds(5)));
    // The workers may finish in whatever order, so lengths are compared without order; a multiset
    // still shows a kind that pulsed twice.
    std::multiset<int64_t> lengths;
    for (const auto& pulse : Pulses()) {
        lengths.insert(pulse.milliseconds);
        EXPECT_NE(pulse.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(lengths, (std::multiset<int64_t>{40, 80, 160})) << "light, medium and heavy";
    EXPECT_TRUE(haptics->PlayedSounds().empty());
}

// The rows mark the limits: a duration must be above 0 and an amplitude from -1 to 255. An
// amplitude of 0 or -1 is accepted but leaves no pulse, so "100,50,200" with "255,0,128" is felt
// as 100 and 200 only. Lists of unequal length play nothing and show no message.
TEST_F(VibrationPanelTest, TheTypedPatternPlaysOnlyNumbersTheVibratorTakes) {
    const struct {
        const char* durations;
        const char* amplitudes;
        std::vector<int64_t> pulses;  // lengths of the pulses felt
        bool refused;                 // "Number Only!"
    } cases[] = {
        {"100, ,200", "255,255", {100, 200}, false},
        {"100,50,200", "255,0,128", {100, 200}, false},
        {"100", "-1", {}, false},
        {"", "255", {}, false},
        {"100,200", "255", {}, false},  // the service refuses lists of different lengths
        {"100,x", "255,255", {}, true},
        {"100", "abc", {}, true},
        {"100,0", "255,255", {}, true},
        {"-5", "255", {}, true},
        {"100", "256", {}, true},
        {"100", "-2", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.durations) + " / " + c.amplitudes);
        KitTooltipManager::ResetForTests();
        platform::Vibrator::Device().Clear();
        const size_t soundsBefore = haptics->PlayedSounds().size();
        panel->inputFieldPattern->SetText(c.durations);
        panel->inputFieldAmplitudePattern->SetText(c.amplitudes);
        Press(panel->btnHardTestPattern);
        // The warning sounds in the refused cases too, so it does not depend on the typed numbers.
        ASSERT_EQ(haptics->PlayedSounds().size(), soundsBefore + 1);
        EXPECT_EQ(haptics->PlayedSounds().back(), EnumAudio::warning);
        // The longest accepted pattern adds up to 100 + 50 + 200 = 350 ms, so half a second covers
        // every row.
        engine->RunSeconds(0.5);
        std::vector<int64_t> lengths;
        for (const auto& pulse : Pulses()) lengths.push_back(pulse.milliseconds);
        EXPECT_EQ(lengths, c.pulses);
        EXPECT_EQ(KitTooltipManager::Shown().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(KitTooltipManager::Shown().back(), VibrationPanel::NumberOnlyMessage);
        }
    }
}

TEST_F(VibrationPanelTest, WithVibrationOffOnlyTheWarningPlays) {
    GameData::Install(GameData::CreateGameData());
    // No refresh of the switch follows, so the presses must pick up the new value by themselves.
    GameData::Instance()->isEnableVibra = false;
    Press(panel->btnHard1);
    Press(panel->btnHard3);
    // The last pulse of the first button's sequence would be due 1.11 s after the press, so a
    // shorter run could miss one that should not have come.
    engine->RunSeconds(1.2);
    SettingManager::VibrationListTask().Wait(std::chrono::seconds(5));
    EXPECT_TRUE(Pulses().empty());
    // One warning for each press: the vibration switch does not silence the sound.
    EXPECT_EQ(haptics->PlayedSounds(), (std::vector<EnumAudio>{EnumAudio::warning, EnumAudio::warning}));
}

}  // namespace
