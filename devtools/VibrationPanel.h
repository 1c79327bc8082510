#pragma once
// Developer page for feeling the game's haptics on a device: the five named impacts, two stepped
// sequences of the hard and very hard levels, six timed patterns of those levels, a pattern the
// tester types, and three vibrations asked from worker threads at once. Everything goes through
// SettingManager, so nothing vibrates while the player has vibration off; the level effects and
// the typed pattern play the warning sound first (the impacts and the thread test play none).
//
// The stepped sequences are routines of this page waiting in game time; each wait ends where the
// sum of the waits so far says, so long frames do not stretch the rhythm. A new press runs beside
// one still running; each pulse train replaces the one before it. The page keeps no state of its
// own but the worker tasks of its last thread test.
//
// Typed numbers are checked before anything vibrates: an amplitude must be 1 to 255, -1 (the
// device's own strength) or 0 (a pause step), a duration above 0 ms; a text that is not a list of
// whole numbers, or a number outside those ranges, answers the tooltip "Number Only!".
// Main thread, but for the thread test's workers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/WorkerTask.h"
#include "ui_kit/haptics/VibrationType.h"

namespace platform {
class Button;
class GameObject;
class InputField;
}  // namespace platform

class VibrationPanel : public platform::Behaviour {
  public:
    static constexpr float Frequency = 220.f;
    static constexpr const char* NumberOnlyMessage = "Number Only!";
    static constexpr float MessageSeconds = 3.f;
    // Every entry of a timed pattern lasts this long (ms).
    static constexpr int64_t TimedEntryDuration = 30;

    // One step of a stepped sequence: a pulse train of `count` one-shots of `duration` ms at
    // `amplitude`, one every `duration` ms, then a wait in game time (0 for the last step).
    struct PulseStep {
        int amplitude = 0;
        int64_t duration = 0;
        int count = 0;
        double waitSeconds = 0;
    };
    // Computed from VibrationConstant each call.
    static std::vector<PulseStep> SequenceA();
    static std::vector<PulseStep> SequenceB();

    struct TimedPattern {
        const char* name;
        std::vector<int64_t> startTimes;  // ms from the press
        std::vector<int> amplitudes;
    };
    // Hard 2, Hard 3, Hard 4, Super Hard 2, Super Hard 3, Super Hard 4.
    static const std::array<TimedPattern, 6>& TimedPatterns();

    // A list of whole numbers: empty for an empty or blank text; otherwise the parts between
    // commas, trimmed, empty ones dropped; none when a part is not a whole number (32-bit).
    static std::optional<std::vector<int32_t>> ParseIntArray(std::string_view text);
    static bool IsPlayableAmplitude(int32_t amplitude) { return amplitude == -1 || (amplitude >= 0 && amplitude <= 255); }
    static bool IsPlayableDuration(int64_t duration) { return duration > 0; }

    // Set by the scene content; a page made without them builds its own controls at creation.
    platform::Ref<platform::Button> btnSoftImpact, btnLightImpact, btnMediumImpact, btnHeavyImpact, btnRigidImpact,
        btnMultiThreads, btnHard1, btnHard2, btnHard3, btnHard4, btnSuperHard1, btnSuperHard2, btnSuperHard3,
        btnSuperHard4;
    platform::Ref<platform::InputField> inputFieldPattern, inputFieldAmplitudePattern;
    platform::Ref<platform::Button> btnHardTestPattern;

    // Adds the page (with its controls) to the overlay's page object.
    static void BuildPage(platform::GameObject& root);

    void OnClickImpact(Brontil::Vibration::VibrationType type);
    void OnClickMultiThreads();
    void OnClickHard1();
    void OnClickSuperHard1();
    // 0 to 5, in the order of TimedPatterns.
    void OnClickTimedPattern(size_t index);
    void OnClickHardTestPattern();

    // The last thread test's three workers (tests wait for them with a bound).
    const std::vector<platform::WorkerTask>& MultiThreadTasks() const { return workers_; }
    // The last feedback given (also shown as a tooltip).
    const std::string& LastMessage() const { return lastMessage_; }

    void Awake() override;

  private:
    void BuildControls();
    void Bind();
    void PlayWarning();
    void Feedback(const std::string& text);
    platform::Routine RunSequence(std::vector<PulseStep> steps);

    bool bound_ = false;
    std::vector<platform::WorkerTask> workers_;
    std::string lastMessage_;
};
