/*
 * Drives the Vibrator with pulses, waveforms, predefined effects and cancels, then reads back the
 * records it keeps of them. A request that passes the checks on its values and on the system level
 * is recorded and decides whether the phone counts as vibrating; a refused one leaves an error in
 * the log and no record. Most tests use a Vibrator of their own, while the Handheld test goes
 * through the shared device.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/haptics/Vibrator.h"

using namespace platform;

namespace {

TEST(Vibrator, RecordsEachRequestAsTheServiceReceivesIt) {
    Vibrator v;
    v.Vibrate(40);
    v.Vibrate(80, 120);
    // Timings and amplitudes pair up by index, and -1 means no repeat. The recorded length is the
    // sum of the timings: 0 + 40 + 40 + 160 = 240 ms.
    v.Vibrate({0, 40, 40, 160}, {0, 80, 0, 120}, -1);
    v.Vibrate({0, 100, 50}, 1);
    v.VibratePredefined(Vibrator::kEffectClick);
    v.Cancel();
    auto r = v.Records();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].kind, VibrationKind::Pulse);
    EXPECT_EQ(r[0].milliseconds, 40);
    EXPECT_EQ(r[0].amplitude, Vibrator::kNoAmplitude);
    EXPECT_EQ(r[1].amplitude, 120);
    EXPECT_EQ(r[2].kind, VibrationKind::Waveform);
    EXPECT_EQ(r[2].timings, (std::vector<int64_t>{0, 40, 40, 160}));
    EXPECT_EQ(r[2].amplitudes, (std::vector<int>{0, 80, 0, 120}));
    EXPECT_EQ(r[2].milliseconds, 240) << "one pass of the waveform";
    EXPECT_EQ(r[2].repeat, -1);
    EXPECT_TRUE(r[3].amplitudes.empty());
    EXPECT_EQ(r[3].repeat, 1);
    EXPECT_EQ(r[4].kind, VibrationKind::Predefined);
    EXPECT_EQ(r[5].kind, VibrationKind::Cancel);
    // Less or equal, since requests made this close together may carry the same time.
    EXPECT_LE(r[0].seconds, r[5].seconds);
    EXPECT_EQ(v.Last()->kind, VibrationKind::Cancel);
}

TEST(Vibrator, ARequestVibratesUntilItsEndACancelOrTheNextRequest) {
    Vibrator v;
    EXPECT_FALSE(v.IsVibrating());
    v.Vibrate(60'000, 200);
    EXPECT_TRUE(v.IsVibrating());
    v.Cancel();
    EXPECT_FALSE(v.IsVibrating());
    // Repeating from index 0 makes a 20 ms pass start over without end, so only a cancel or
    // another request can stop it.
    v.Vibrate({0, 10, 10}, 0);
    EXPECT_TRUE(v.IsVibrating()) << "a repeating waveform runs until stopped";
    v.Vibrate(1);
    // Well past the 1 ms pulse. Had the endless waveform survived underneath, the vibrator would
    // still read as vibrating after this sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(v.IsVibrating()) << "the short pulse replaced the endless waveform and ended";
}

TEST(Vibrator, RequestsThePhoneWouldRefuseAreLoggedAndDropped) {
    struct Case {
        const char* name;
        std::function<void(Vibrator&)> call;
        const char* message;
    };
    // Each message is a fragment that must appear in the logged error, with the offending number
    // in it where there is one. Zero is refused as the amplitude of a pulse, though a waveform may
    // use it for its silent stretches, as the first test does.
    const Case cases[] = {
        {"zero-length pulse", [](Vibrator& v) { v.Vibrate(0); }, "length above 0 ms"},
        {"negative pulse", [](Vibrator& v) { v.Vibrate(-5, 100); }, "length above 0 ms"},
        {"amplitude too high", [](Vibrator& v) { v.Vibrate(40, 300); }, "amplitude 300"},
        {"amplitude zero", [](Vibrator& v) { v.Vibrate(40, 0); }, "amplitude 0"},
        {"empty waveform", [](Vibrator& v) { v.Vibrate(std::vector<int64_t>{}, -1); }, "at least one timing"},
        {"silent waveform",
         [](Vibrator& v) {
             v.Vibrate({0, 0}, -1);
         },
         "at least one timing above 0"},
        {"negative timing",
         [](Vibrator& v) {
             v.Vibrate({0, -40}, -1);
         },
         "must not be negative"},
        {"amplitudes of another length",
         [](Vibrator& v) {
             v.Vibrate({0, 40}, {0, 80, 80}, -1);
         },
         "2 timings but 3 amplitudes"},
        {"waveform amplitude too high",
         [](Vibrator& v) {
             v.Vibrate({0, 40}, {0, 256}, -1);
         },
         "amplitude 256"},
        {"repeat outside",
         [](Vibrator& v) {
             // Two timings have the indices 0 and 1, so 2 is the first index past the end.
             v.Vibrate({0, 40}, 2);
         },
         "repeat index 2"},
        {"amplitude on an old phone",
         [](Vibrator& v) {
             // The amplitude is what needs the newer level: the same 40 ms pulse without one is
             // accepted at level 25 in the next test.
             v.SetApiLevel(25);
             v.Vibrate(40, 80);
         },
         "needs system level 26"},
        {"predefined effect on an old phone",
         [](Vibrator& v) {
             v.SetApiLevel(28);
             v.VibratePredefined(Vibrator::kEffectTick);
         },
         "need system level 29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Vibrator for each row keeps a lowered system level or a stray record from
        // reaching the next one.
        Vibrator v;
        // Must be in place before the call, as the error is logged during it.
        ScopedLogCapture log;
        c.call(v);
        EXPECT_EQ(v.Count(), 0u);
        EXPECT_TRUE(log->Contains(LogType::Error, c.message));
        EXPECT_FALSE(v.IsVibrating());
    }
}

TEST(Vibrator, ThePhonesOwnValuesAreAcceptedAndAPhoneWithoutAVibratorIgnoresEverything) {
    Vibrator v;
    v.Vibrate(40, Vibrator::kDefaultAmplitude);
    v.Vibrate({0, 40}, {0, Vibrator::kDefaultAmplitude}, -1);
    // Lowered only after the two requests that carry amplitudes, because level 25 refuses those.
    v.SetApiLevel(25);
    v.Vibrate(40);
    v.Vibrate({0, 40}, -1);
    EXPECT_EQ(v.Count(), 4u) << "old phones still pulse and play plain waveforms";

    // Drops the four records above, so the zero below speaks only for the phone without a
    // vibrator. Even Cancel, which otherwise leaves a record, adds none there.
    v.Clear();
    v.SetHasVibrator(false);
    v.Vibrate(40);
    v.Cancel();
    EXPECT_EQ(v.Count(), 0u);
    EXPECT_FALSE(v.hasVibrator());
}

TEST(Vibrator, AmplitudeControlNeedsSystemLevel26) {
    Vibrator v;
    EXPECT_TRUE(v.hasAmplitudeControl());
    v.SetApiLevel(25);
    EXPECT_FALSE(v.hasAmplitudeControl()) << "older phones have no such control, whatever the setting";
    v.SetApiLevel(26);
    EXPECT_TRUE(v.hasAmplitudeControl());
    // Level and setting must both allow it: at level 26 the setting alone turns the control off.
    v.SetHasAmplitudeControl(false);
    EXPECT_FALSE(v.hasAmplitudeControl());
}

TEST(Vibrator, AReaderFindsTheRecordsNewerThanTheLastItSawAlsoAfterAClear) {
    Vibrator v;
    v.Vibrate(40);
    v.Vibrate(80);
    // Serials keep counting across Clear. If the 80 ms pulse has serial n, the 120 ms one gets n +
    // 1 and the 160 ms one n + 2, so a reader holding n misses neither.
    const uint64_t seen = v.Last()->serial;
    v.Clear();
    v.Vibrate(120);
    v.Vibrate(160);
    const auto newer = v.RecordsAfter(seen);
    ASSERT_EQ(newer.size(), 2u);
    EXPECT_EQ(newer[0].milliseconds, 120);
    EXPECT_EQ(newer[1].serial, seen + 2);
    EXPECT_TRUE(v.RecordsAfter(newer[1].serial).empty());
}

TEST(Vibrator, WorkerThreadsMayVibrateTogether) {
    Vibrator v;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&v] {
            for (int k = 0; k < 50; ++k) v.Vibrate(10, 80);
        });
    // Joined before reading, so all 4 x 50 = 200 requests are in; a smaller count would mean that
    // concurrent calls lost records.
    for (auto& w : workers) w.join();
    auto records = v.Records();
    EXPECT_EQ(records.size(), 200u);
    EXPECT_NE(records.front().thread, std::this_thread::get_id());
}

TEST(Handheld, TheStandardVibrationReachesThePhonesVibrator) {
    // The device is shared by the whole process, so records left by earlier code must go before
    // counting.
    Vibrator::Device().Clear();
    Handheld::Vibrate();
    ASSERT_EQ(Vibrator::Device().Count(), 1u);
    EXPECT_EQ(Vibrator::Device().Last()->kind, VibrationKind::Default);
}

}  // namespace
