/*
 * Keeps the failure rules, timing rules and call counts of a service, and combines them into one
 * ScriptStep per call in Next. Failure and timing are chosen independently, so a call can both be
 * delayed and fail. In both rule lists an empty operation stands for all operations.
 */
#include "platform/services/ServiceScript.h"

#include <algorithm>

namespace platform {

namespace {
bool Matches(const std::string& ruleOperation, std::string_view operation) {
    return ruleOperation.empty() || ruleOperation == operation;
}
}  // namespace

ScriptStep::ScriptStep(const ScriptStep& other) = default;
ScriptStep& ScriptStep::operator=(const ScriptStep& other) = default;

void ServiceScript::FailNext(std::string message, std::string operation, int count) {
    // A negative count must not be stored, because a negative remaining marks a lasting rule.
    if (count <= 0) return;
    failures_.push_back({std::move(operation), std::move(message), count});
}

void ServiceScript::FailAlways(std::string message, std::string operation) {
    failures_.push_back({std::move(operation), std::move(message), -1});
}

void ServiceScript::StopFailing(std::string_view operation) {
    // Compares exactly instead of using Matches, so stopping "Fetch" leaves a rule for every
    // operation in force.
    std::erase_if(failures_, [&](const FailureRule& rule) { return rule.operation == operation; });
}

void ServiceScript::SetTiming(TimingRule rule) {
    // Removing the old rule first keeps at most one timing per operation, which is how the last
    // one given wins.
    std::erase_if(timings_, [&](const TimingRule& t) { return t.operation == rule.operation; });
    timings_.push_back(std::move(rule));
}

void ServiceScript::DelayFrames(int frames, std::string operation) {
    if (frames <= 0) return AnswerAtOnce(std::move(operation));
    SetTiming({std::move(operation), ScriptStep::Timing::Frames, frames, 0});
}

void ServiceScript::DelaySeconds(double seconds, std::string operation) {
    // The negated test sends NaN to AnswerAtOnce as well as zero and negative delays.
    if (!(seconds > 0)) return AnswerAtOnce(std::move(operation));
    SetTiming({std::move(operation), ScriptStep::Timing::Seconds, 0, seconds});
}

void ServiceScript::AnswerAtOnce(std::string operation) {
    SetTiming({std::move(operation), ScriptStep::Timing::AtOnce, 0, 0});
}

// Stores a rule instead of erasing one, so it can exempt an operation: after DelaySeconds(2),
// AnswerNextFrame("Fetch") makes Fetch answer on the next frame while other calls still wait two
// seconds.
void ServiceScript::AnswerNextFrame(std::string operation) {
    SetTiming({std::move(operation), ScriptStep::Timing::NextFrame, 0, 0});
}

void ServiceScript::Clear() {
    failures_.clear();
    timings_.clear();
    calls_.clear();
}

ScriptStep ServiceScript::Next(std::string_view operation) {
    auto count =
        std::find_if(calls_.begin(), calls_.end(), [&](const auto& c) { return c.first == operation; });
    if (count == calls_.end()) {
        calls_.emplace_back(std::string(operation), 1);
    } else {
        ++count->second;
    }

    ScriptStep step;
    // After FailAlways("down") and FailNext("no network", "Fetch", 2), the first two Fetch calls
    // fail with "no network" and the third with "down", although the lasting rule was given first.
    auto counted = std::find_if(failures_.begin(), failures_.end(), [&](const FailureRule& rule) {
        return rule.remaining > 0 && Matches(rule.operation, operation);
    });
    if (counted != failures_.end()) {
        step.failure = counted->message;
        // The message is copied before this, since erasing the used-up rule invalidates the
        // iterator.
        if (--counted->remaining == 0) failures_.erase(counted);
    } else {
        auto lasting = std::find_if(failures_.begin(), failures_.end(), [&](const FailureRule& rule) {
            return rule.remaining < 0 && Matches(rule.operation, operation);
        });
        if (lasting != failures_.end()) step.failure = lasting->message;
    }

    const TimingRule* timing = nullptr;
    for (const auto& rule : timings_) {
        // An exact match replaces a general rule found earlier, and a general rule is taken only
        // while nothing is chosen, so the order of the list does not matter.
        if (rule.operation == operation) {
            timing = &rule;
        } else if (rule.operation.empty() && !timing) {
            timing = &rule;
        }
    }
    if (timing) {
        step.timing = timing->timing;
        step.frames = timing->frames;
        step.seconds = timing->seconds;
    }
    return step;
}

int ServiceScript::Calls(std::string_view operation) const {
    int total = 0;
    for (const auto& [name, count] : calls_)
        if (operation.empty() || name == operation) total += count;
    return total;
}

}  // namespace platform
