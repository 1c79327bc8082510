#pragma once
// What a test tells an embedded service to do with its calls: fail, answer late or answer at
// once. Each embedded service owns one script and asks it for a step on every call, naming the
// call ("Fetch", "LogEvent", ...; each service lists its names). A rule given with an empty
// operation applies to every call of the service.
//
//   remoteConfig.Script().FailNext("no network", "Fetch");
//   remoteConfig.Script().DelaySeconds(2, "Fetch");   // game time
//   analytics.Script().FailAlways("backend down", "LogEvent");
//
// Failures: counted rules (FailNext) are used first, in the order given, then the lasting ones
// (FailAlways). A failing asynchronous call completes its task with an InvalidOperationException
// carrying the message; a failing synchronous call throws it.
// Timing (asynchronous calls only): by default an answer comes at the start of the next frame,
// as a real SDK's callback marshalled to the main thread would. A rule for the operation itself
// wins over a rule for every operation; the last rule given for an operation wins.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptStep {
    enum class Timing {
        NextFrame,  // through the main-thread queue, at the start of the next frame
        AtOnce,     // the task is complete when the call returns
        Frames,     // after `frames` frames
        Seconds,    // after `seconds` of scaled game time
    };
    ScriptStep() = default;
    // Copied out of line. A service copies a step into the task that waits for its answer, often
    // after resetting the copy's failure; inlined there, the optimiser follows the copy into the
    // ended message and reports it as maybe uninitialised, though an empty failure is never read.
    ScriptStep(const ScriptStep& other);
    ScriptStep& operator=(const ScriptStep& other);
    ScriptStep(ScriptStep&&) noexcept = default;
    ScriptStep& operator=(ScriptStep&&) noexcept = default;
    ~ScriptStep() = default;

    // When set, the call fails with this message.
    std::optional<std::string> failure;
    Timing timing = Timing::NextFrame;
    int frames = 0;
    double seconds = 0;
};

class ServiceScript {
  public:
    static constexpr const char* kDefaultFailure = "scripted failure";

    // The next `count` calls of the operation fail.
    void FailNext(std::string message = kDefaultFailure, std::string operation = "", int count = 1);
    // Every call of the operation fails until StopFailing or Clear.
    void FailAlways(std::string message = kDefaultFailure, std::string operation = "");
    // Drops the failure rules given for exactly this operation ("" : the rules for every call).
    void StopFailing(std::string_view operation = "");

    // Delays the answers of the operation by frames or by seconds of game time; 0 answers at once.
    void DelayFrames(int frames, std::string operation = "");
    void DelaySeconds(double seconds, std::string operation = "");
    void AnswerAtOnce(std::string operation = "");
    // Back to the default timing (next frame) for the operation.
    void AnswerNextFrame(std::string operation = "");

    // Forgets every rule and every call count.
    void Clear();

    // Service side: one call of the operation; counts it and consumes a counted failure.
    ScriptStep Next(std::string_view operation);
    // Calls seen so far of the operation, or of every operation for "".
    int Calls(std::string_view operation = "") const;

  private:
    struct FailureRule {
        std::string operation;
        std::string message;
        int remaining = 0;  // < 0: lasting
    };
    struct TimingRule {
        std::string operation;
        ScriptStep::Timing timing = ScriptStep::Timing::NextFrame;
        int frames = 0;
        double seconds = 0;
    };
    void SetTiming(TimingRule rule);

    std::vector<FailureRule> failures_;
    std::vector<TimingRule> timings_;
    std::vector<std::pair<std::string, int>> calls_;
};

}  // namespace platform
