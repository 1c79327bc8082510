/*
 * Plays vibrations on a headless phone that records what it is told, then checks the records for
 * kind, length, strength and timing. Most calls enter through SettingManager, which applies the
 * player's switch and the game's own table; a few go straight to VibrationAndroid to show the
 * library's table and rules. Two clocks are in play: repeated pulses and segment sequences step on
 * game time, so tests tick the engine, while timed lists run on a worker in real time, so tests
 * wait with a bound. Phone and library state is static and outlives a test, which is why the
 * fixture resets it before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Vibrator.h"
#include "player_data/record/GameData.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationAndroid.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/haptics/VibrationHelper.h"

using Brontil::Vibration::VibrationAndroid;
using Brontil::Vibration::VibrationType;
using platform::ScopedLogCapture;
using platform::VibrationKind;
using platform::VibrationRecord;
using platform::Vibrator;

namespace {

// Upper limit in real time for waits on a worker, so that a stuck worker fails the test instead of
// hanging it.
constexpr auto kBound = std::chrono::seconds(5);

// The phone as a fresh run finds it, a player record with vibration on, and the service.
class HapticsTest : public ::testing::Test {
  protected:
    // The record is installed before the manager is created and ticked, so the first frame already
    // finds vibration on and can pass that on to the worker side.
    void SetUp() override {
        ResetPhone();
        GameData::Install(GameData::CreateGameData());
        settings = platform::GameObject::Create("SettingManager")->AddComponent<SettingManager>();
        engine.Tick();
    }
    // The order matters: the list is cancelled and its worker waited for before the record and the
    // phone are reset, or a late pulse could land in the next test's records.
    void TearDown() override {
        SettingManager::StopVibrationSync();
        EXPECT_TRUE(SettingManager::VibrationListTask().Wait(kBound));
        GameData::Install(nullptr);
        ResetPhone();
    }
    static void ResetPhone() {
        Vibrator& phone = Vibrator::Device();
        phone.SetHasVibrator(true);
        phone.SetHasAmplitudeControl(true);
        phone.SetApiLevel(33);
        phone.Clear();
        // The library reads the phone once and keeps the result. A test that changes the API level
        // or the amplitude control does so after this reset and before the first vibration.
        VibrationAndroid::Reset();
    }
    // Writes the record directly. The main thread sees it at once, a timed list's worker only
    // after the next frame.
    static void SetSwitch(bool on) { GameData::Instance()->isEnableVibra = on; }
    // Leaves out cancels and waveforms, so counts taken from it do not depend on whether a pulse
    // was preceded by a cancel.
    static std::vector<VibrationRecord> Pulses() {
        std::vector<VibrationRecord> pulses;
        for (auto& r : Vibrator::Device().Records())
            if (r.kind == VibrationKind::Pulse) pulses.push_back(r);
        return pulses;
    }
    // Runs frames for `seconds` of game time and answers the game time of each pulse.
    std::vector<float> PulseTimes(double seconds, const std::function<void(float)>& eachFrame = {}) {
        std::vector<float> times;
        // Starts from the newest record, so pulses played before the call are not reported; with
        // no record yet, 0 lets all later ones through.
        uint64_t seen = Vibrator::Device().Last() ? Vibrator::Device().Last()->serial : 0;
        const double end = platform::Time::timeAsDouble() + seconds;
        // The small slack absorbs rounding in the summed frame times, which could otherwise add
        // one frame too many.
        while (platform::Time::timeAsDouble() < end - 1e-9) {
            engine.Tick();
            // Runs after the tick, so a switch changed here takes effect from the following frame.
            if (eachFrame) eachFrame(platform::Time::time());
            for (auto& r : Vibrator::Device().RecordsAfter(seen)) {
                seen = r.serial;
                if (r.kind == VibrationKind::Pulse) times.push_back(platform::Time::time());
            }
        }
        return times;
    }

    platform::Engine engine;
    SettingManager* settings = nullptr;
};

// One frame at 60 frames per second, about 16.7 ms. A game-time pulse can only land on a frame, so
// the time checks allow half a frame or a whole one.
constexpr float kFrame = 1.f / 60.f;

TEST_F(HapticsTest, APulsesAmplitudeFollowsThePhonesLevelAndControl) {
    struct Case {
        const char* name;
        int apiLevel;
        bool amplitudeControl;
        int asked;
        int played;
    };
    // The API level outweighs the control flag: at 25 the flag is on and still no amplitude is
    // passed. Above that, 300 is held to 255, and a negative value plays at full strength, unlike
    // in a waveform, where it becomes 0.
    const Case cases[] = {
        {"in range", 33, true, 120, 120},
        {"above the range", 33, true, 300, 255},
        {"negative", 33, true, -1, 255},
        {"zero asks the phone's own strength", 33, true, 0, Vibrator::kDefaultAmplitude},
        {"no amplitude control", 33, false, 120, 255},
        {"first level with effects", 26, true, 80, 80},
        {"old phone: no amplitude at all", 25, true, 120, Vibrator::kNoAmplitude},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPhone();
        Vibrator::Device().SetApiLevel(c.apiLevel);
        Vibrator::Device().SetHasAmplitudeControl(c.amplitudeControl);
        SettingManager::Vibrate(c.asked, 220.f, 40);
        const auto records = Vibrator::Device().Records();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].kind, VibrationKind::Cancel) << "every pulse cuts off the one before";
        EXPECT_EQ(records[1].kind, VibrationKind::Pulse);
        EXPECT_EQ(records[1].milliseconds, 40);
        EXPECT_EQ(records[1].amplitude, c.played);
    }
}

TEST_F(HapticsTest, NothingVibratesWithoutASwitchAVibratorOrALength) {
    ScopedLogCapture log;
    SettingManager::Vibrate(80, 220.f, 0);
    EXPECT_EQ(Vibrator::Device().Count(), 0u) << "a pulse of no length leaves what vibrates alone";
    EXPECT_EQ(log->Count(platform::LogType::Error), 0) << "and asks nothing the phone would refuse";

    // The period is the pulse length plus the pause, here 0 + 0 = 0 ms, which would repeat without
    // end in one instant. The error is logged, not thrown to the caller, and no repeat stays
    // pending.
    settings->VibratePattern(80, 220.f, 0, 3, 0, 0, true);
    EXPECT_TRUE(
        log->Contains(platform::LogType::Error, "Exception caught: the repeat period must be above 0 ms"));
    EXPECT_FALSE(settings->IsInvoking("VibrateRepeated"));

    Vibrator::Device().SetHasVibrator(false);
    SettingManager::Vibrate(80, 220.f, 40);
    SettingManager::Vibrate(VibrationType::ImpactHeavy);
    EXPECT_FALSE(VibrationAndroid::HasVibrator());
    EXPECT_FALSE(VibrationAndroid::HasAmplitudeControl());
    // The vibrator is back, so from here on only the switch can explain the silence. Nothing
    // clears the phone in this test, so the final count of 0 covers the calls above as well.
    Vibrator::Device().SetHasVibrator(true);

    SetSwitch(false);
    const platform::WorkerTask before = SettingManager::VibrationListTask();
    SettingManager::Vibrate(80, 220.f, 40);
    SettingManager::Vibrate(VibrationType::Success);
    settings->VibratePattern(80, 220.f, 80, 2, 20, 0, true);
    settings->VibratePatternAndroid({0, 150}, {10, 40});
    settings->VibratePattern({80}, 220.f, {40}, {0});
    // Long enough for whatever the calls above might have scheduled: the repeat has a 100 ms
    // period and two pulses, the segments last 50 ms in all.
    engine.RunSeconds(1.0);
    EXPECT_TRUE(SettingManager::VibrationListTask() == before) << "no worker starts while vibration is off";
    EXPECT_EQ(Vibrator::Device().Count(), 0u);
}

TEST_F(HapticsTest, VibrationKindsPlayTheGamesTableWithoutCuttingOff) {
    using C = VibrationConstant;
    struct Case {
        VibrationType type;
        VibrationKind kind;
        int64_t milliseconds;
        int amplitude;
        std::vector<int64_t> timings;
        std::vector<int> amplitudes;
    };
    // For a waveform the length is the sum of its timings, such as 0 + 40 + 40 + 160 = 240 for
    // Success. Timings alternate off and on, starting with an off segment of 0 ms, so every even
    // index has amplitude 0.
    const Case cases[] = {
        {VibrationType::Default, VibrationKind::Default, 400, Vibrator::kDefaultAmplitude, {}, {}},
        {VibrationType::ImpactSoft, VibrationKind::Pulse, 40, C::_softAmplitude, {}, {}},
        {VibrationType::ImpactLight, VibrationKind::Pulse, 40, C::_lightAmplitude, {}, {}},
        {VibrationType::ImpactMedium, VibrationKind::Pulse, C::_mediumDuration, C::_mediumAmplitude, {}, {}},
        {VibrationType::ImpactHeavy, VibrationKind::Pulse, C::_heavyDuration, C::_heavyAmplitude, {}, {}},
        {VibrationType::ImpactRigid, VibrationKind::Pulse, C::_mediumDuration, C::_rigidAmplitude, {}, {}},
        {VibrationType::Success, VibrationKind::Waveform, 240, 0, {0, 40, 40, 160}, {0, 80, 0, 120}},
        {VibrationType::Warning, VibrationKind::Waveform, 280, 0, {0, 160, 40, 80}, {0, 120, 0, 120}},
        {VibrationType::Failure,
         VibrationKind::Waveform,
         480,
         0,
         {0, 80, 40, 80, 40, 160, 40, 40},
         {0, 120, 0, 120, 0, 120, 0, 80}},
    };
    for (const auto& c : cases) {
        const std::string name(Brontil::Vibration::VibrationTypeName(c.type));
        SCOPED_TRACE(name);
        // Each kind must leave exactly one record, so the previous kind's record has to go first.
        Vibrator::Device().Clear();
        ScopedLogCapture log;
        SettingManager::Vibrate(c.type);
        EXPECT_TRUE(log->Contains("Vibration Type: " + name));
        const auto records = Vibrator::Device().Records();
        ASSERT_EQ(records.size(), 1u) << "no cancel before a kind";
        EXPECT_EQ(records[0].kind, c.kind);
        EXPECT_EQ(records[0].milliseconds, c.milliseconds);
        // A waveform carries its strength per segment, so the single amplitude in its table row is
        // only a filler and is not compared.
        if (c.kind != VibrationKind::Waveform) {
            EXPECT_EQ(records[0].amplitude, c.amplitude);
        }
        EXPECT_EQ(records[0].timings, c.timings);
        EXPECT_EQ(records[0].amplitudes, c.amplitudes);
        EXPECT_EQ(records[0].repeat, -1);
    }
    ScopedLogCapture log;
    Vibrator::Device().Clear();
    // A value outside the table is logged by its number and plays nothing, not even the default
    // vibration.
    SettingManager::Vibrate(static_cast<VibrationType>(42));
    EXPECT_TRUE(log->Contains("Undefined vibration type 42"));
    EXPECT_EQ(Vibrator::Device().Count(), 0u);
}

TEST_F(HapticsTest, TheLibrarysOwnTableAndItsWaveformRules) {
    ScopedLogCapture log;
    VibrationAndroid::Vibrate(VibrationType::ImpactHeavy);
    EXPECT_EQ(Vibrator::Device().Last()->amplitude, 160) << "the library's heavy amplitude, not the game's";
    // The library's own table has no entry for this kind, though the game's table plays it as a 40
    // ms pulse.
    VibrationAndroid::Vibrate(VibrationType::ImpactSoft);
    EXPECT_TRUE(log->Contains("Undefined vibration type ImpactSoft"));
    VibrationAndroid::Vibrate(VibrationType::Success);
    EXPECT_EQ(Vibrator::Device().Last()->amplitudes, (std::vector<int>{0, 80, 0, 160}));

    // Amplitudes of another count are dropped with the warning; out-of-range ones are held to what
    // the phone takes, and 0 stays an off segment.
    VibrationAndroid::Vibrate({0, 40, 40}, {0, 80});
    EXPECT_TRUE(log->Contains(
        platform::LogType::Warning,
        "Length of Amplitudes array is not equal to Pattern array. Amplitudes will be ignored."));
    EXPECT_TRUE(Vibrator::Device().Last()->amplitudes.empty());
    EXPECT_EQ(Vibrator::Device().Last()->timings, (std::vector<int64_t>{0, 40, 40}));
    // Each amplitude is held to 0..255 by itself: 300 becomes 255 and -5 becomes 0, which turns
    // that segment into a pause.
    VibrationAndroid::Vibrate({0, 40, 40, 40}, {0, 300, 0, -5});
    EXPECT_EQ(Vibrator::Device().Last()->amplitudes, (std::vector<int>{0, 255, 0, 0}));

    ResetPhone();
    Vibrator::Device().SetApiLevel(25);
    // The last two arguments ask for no repeat and for a cancel first, hence two records below.
    VibrationAndroid::Vibrate({0, 40, 40, 160}, {0, 80, 0, 120}, -1, true);
    auto records = Vibrator::Device().Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, VibrationKind::Cancel);
    EXPECT_TRUE(records[1].amplitudes.empty()) << "an old phone plays the plain waveform";
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    EXPECT_EQ(VibrationAndroid::ApiLevel(), 25);
    // ResetPhone left amplitude control on, yet level 25 reports it as False. The read made
    // earlier at level 33 does not match this text, so the count of 1 covers only the calls since
    // the reset.
    EXPECT_EQ(
        log->CountContaining("Initialized\nDevice has Vibrator = True\nDevice support Amplitude Control = "
                             "False\nDefault amplitude = 255"),
        1)
        << "read once per run; an old phone keeps the unread default";
}

TEST_F(HapticsTest, ButtonPresets) {
    struct Case {
        VibrationButtonType type;
        int amplitude;
        float frequency;
        int64_t duration;
    };
    // None and a value outside the enum both answer zeros, and a length of 0 makes a pulse that
    // does not play.
    const Case cases[] = {
        {VibrationButtonType::Default, 80, 220.f, 40},
        {VibrationButtonType::LiveOps, 80, 220.f, 120},
        {VibrationButtonType::None, 0, 0.f, 0},
        {static_cast<VibrationButtonType>(7), 0, 0.f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Start values that no preset uses, so an output left unwritten would show.
        int amplitude = -9;
        float frequency = -9.f;
        int64_t duration = -9;
        VibrationHelper::GetVibrationButtonInfo(c.type, amplitude, frequency, duration);
        EXPECT_EQ(amplitude, c.amplitude);
        EXPECT_EQ(frequency, c.frequency);
        EXPECT_EQ(duration, c.duration);
    }
}

TEST_F(HapticsTest, ARepeatedPulseTicksOnGameTimeAndOnlyCountsWhileVibrationIsOn) {
    struct Case {
        const char* name;
        float switchedOffFrom;  // game time since the call; the switch is on again 0.1 s later
        std::vector<float> pulses;
    };
    // The call below waits 500 ms and then ticks every 80 + 920 = 1000 ms, giving pulses at 0.5
    // and 1.5 s. With the switch off from 0.45 to 0.55 s, the tick at 0.5 plays nothing and the
    // two pulses move to 1.5 and 2.5 s.
    const Case cases[] = {
        {"switch stays on", -1.f, {0.5f, 1.5f}},
        // The first tick finds vibration off: it does not count, so two pulses still come.
        {"off over the first tick", 0.45f, {1.5f, 2.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSwitch(true);
        const float start = platform::Time::time();
        // The full-waiting-area warning.
        settings->VibratePattern(VibrationConstant::_lightAmplitude, 220.f, 80, 2, 920, 500, true);
        // Four seconds also cover the tick that ends the repeat, one period after the last pulse:
        // 2.5 + 1 = 3.5 s in the second case.
        std::vector<float> times = PulseTimes(4.0, [&](float now) {
            const float since = now - start;
            if (c.switchedOffFrom >= 0)
                SetSwitch(since < c.switchedOffFrom || since >= c.switchedOffFrom + 0.1f);
        });
        ASSERT_EQ(times.size(), c.pulses.size());
        for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i] - start, c.pulses[i], kFrame / 2);
        EXPECT_FALSE(settings->IsInvoking("VibrateRepeated"))
            << "the repeat ends at the tick after the last pulse";
        const auto pulses = Pulses();
        EXPECT_EQ(pulses.back().milliseconds, 80);
        EXPECT_EQ(pulses.back().amplitude, VibrationConstant::_lightAmplitude);
        Vibrator::Device().Clear();
    }
}

TEST_F(HapticsTest, ANewRepeatedPulseReplacesThePendingOneAndPassesItsStopFlag) {
    // The period is 100 + 100 = 200 ms, so pulses fall at 0 and 0.2 s within the 0.25 s run; those
    // at 0.4, 0.6 and 0.8 s are still to come when the next call replaces them.
    settings->VibratePattern(120, 220.f, 100, 5, 100, 0, true);
    PulseTimes(0.25);  // the first two pulses of five
    Vibrator::Device().Clear();
    const float start = platform::Time::time();
    // An 80 ms delay and a period of 40 + 20 = 60 ms put the pulses at 0.08, 0.14 and 0.20 s.
    settings->VibratePattern(VibrationConstant::_softAmplitude, 180.f, 40, 3, 20, 80, false);
    const std::vector<float> times = PulseTimes(1.0);
    ASSERT_EQ(times.size(), 3u) << "none of the first train's three remaining pulses";
    EXPECT_NEAR(times[0] - start, 0.08f, kFrame);
    EXPECT_NEAR(times[2] - start, 0.2f, kFrame);
    // The first train asked for cancels, so one found here would mean its flag had outlived it.
    // The replacement itself sends no cancel either.
    for (const auto& r : Vibrator::Device().Records()) {
        EXPECT_NE(r.kind, VibrationKind::Cancel) << "stop false: no pulse cuts off the one before";
        EXPECT_EQ(r.amplitude, VibrationConstant::_softAmplitude);
    }
}

TEST_F(HapticsTest, ASegmentSequenceStepsOnGameTimeAndRefusesArraysOfDifferentLengths) {
    const auto& amps = VibrationConstant::_levelHardPatternAmplitude_adr;
    const auto& durs = VibrationConstant::_levelHardPatternDuration_adr;
    const float start = platform::Time::time();
    // A segment of amplitude 0 takes up its time but plays nothing, so only the sounding segments
    // appear as pulses.
    settings->VibratePatternAndroid({amps.begin(), amps.end()}, {durs.begin(), durs.end()});
    const std::vector<float> times = PulseTimes(2.0);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0] - start, 0.2f, kFrame / 2) << "after the 200 ms pause";
    // 0.2 + 0.3 + 0.8 = 1.3 s. One extra frame in a step would already exceed the half-frame
    // tolerance.
    EXPECT_NEAR(times[1] - start, 1.3f, kFrame / 2)
        << "after the pulse and the 800 ms pause: frames add no delay";
    const auto pulses = Pulses();
    EXPECT_EQ(pulses[0].amplitude, 150);
    EXPECT_EQ(pulses[0].milliseconds, 300);

    ScopedLogCapture log;
    Vibrator::Device().Clear();
    // Three amplitudes against two durations: the call is refused as a whole, so the segments that
    // do pair up stay silent too.
    settings->VibratePatternAndroid({0, 150, 0}, {200, 300});
    engine.RunSeconds(1.0);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "amplitudes or pattern empty"));
    EXPECT_EQ(Vibrator::Device().Count(), 0u);
}

// The timed pulse list runs on a real worker thread against the headless phone.
TEST_F(HapticsTest, ATimedListIsCancelledByTheNextOneAndNoneOfItsLaterPulsesPlays) {
    // Different amplitudes tell the pulses apart in the final check, and the 2000 ms before the
    // second one leaves time to start another list.
    settings->VibratePattern({10, 11, 12}, 220.f, {40, 40, 40}, {0, 2000, 4000});
    // Kept now, because after the next call VibrationListTask answers the new list's task.
    platform::WorkerTask first = SettingManager::VibrationListTask();
    ASSERT_TRUE(first.IsValid());
    // Its first pulse is due at once; wait for it, with a bound.
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    // No engine frame runs here: the worker keeps real time, so the test polls with short sleeps.
    while (Pulses().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Pulses().size(), 1u);

    // Taken before the call, so the measured span can only be longer than the list's own.
    const auto secondStart = std::chrono::steady_clock::now();
    settings->VibratePattern({20, 21}, 220.f, {30, 30}, {0, 20});
    ASSERT_TRUE(first.Wait(kBound)) << "the cancel ends the first list's wait at once";
    ASSERT_TRUE(SettingManager::VibrationListTask().Wait(kBound));
    // Measured from the list's start: a late first pulse (a loaded machine) must not count against
    // the second one's delay.
    EXPECT_GE(std::chrono::steady_clock::now() - secondStart, std::chrono::milliseconds(19))
        << "the second pulse not before its 20 ms";
    std::vector<int> amplitudes;
    for (const auto& r : Pulses()) {
        amplitudes.push_back(r.amplitude);
        EXPECT_NE(r.thread, std::this_thread::get_id()) << "pulses of a timed list come from its worker";
    }
    // 11 and 12 are absent, so the cancelled list played nothing after its first pulse, and the
    // new list played in full and in order.
    EXPECT_EQ(amplitudes, (std::vector<int>{10, 20, 21}));

    SettingManager::StopVibrationSync();
    SettingManager::StopVibrationSync();  // nothing left to cancel
}

TEST_F(HapticsTest, ATimedListReadsTheSwitchTheMainThreadSeesAndIgnoresBrokenArrays) {
    const platform::WorkerTask before = SettingManager::VibrationListTask();
    settings->VibratePattern({80, 120}, 220.f, {40}, {0, 10});
    EXPECT_TRUE(SettingManager::VibrationListTask() == before) << "arrays of different lengths do nothing";
    // Equal lengths are not enough: empty arrays start no worker either.
    settings->VibratePattern({}, 220.f, {}, {});
    EXPECT_TRUE(SettingManager::VibrationListTask() == before);

    // The second pulse is due at 1000 ms, which leaves time to see the first and turn the switch
    // off.
    settings->VibratePattern({80, 120}, 220.f, {40, 40}, {0, 1000});
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (Pulses().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Pulses().size(), 1u);
    SetSwitch(false);
    engine.Tick();  // the frame passes the switch on to the worker
    // The count below means something only once the worker has finished; before that, the second
    // pulse might simply not be due yet.
    ASSERT_TRUE(SettingManager::VibrationListTask().Wait(kBound));
    EXPECT_EQ(Pulses().size(), 1u) << "the pulse due after the switch went off does not play";
}

}  // namespace
