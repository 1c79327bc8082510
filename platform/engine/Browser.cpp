/*
 * Records each opened link under a mutex and, when the matching rule says Take, turns it into
 * focus changes that run later on the main thread. OpenURL posts TakeFocus, which may post
 * ReturnFocusWhenDue, which posts itself again until its deadline. Each posted step carries the
 * generation and engine it was made for and gives up when either no longer matches, so Clear or a
 * change of engine ends the chain.
 */
#include "platform/engine/Browser.h"

#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"

namespace platform {
namespace {

struct FocusRule {
    std::string prefix;
    BrowserFocus focus = BrowserFocus::Keep;
    std::optional<double> returnAfterSeconds;
};

struct State {
    std::mutex mutex;
    std::vector<std::string> opened;
    std::vector<FocusRule> rules;
    // Bumped by Clear: focus changes posted before it are dropped when they come due.
    uint64_t generation = 0;
};

State& TheState() {
    static State state;
    return state;
}

// The longest matching prefix wins; without a match the link keeps the focus.
FocusRule RuleFor(const std::vector<FocusRule>& rules, const std::string& url) {
    const FocusRule* best = nullptr;
    for (const FocusRule& rule : rules) {
        // An empty prefix matches every link; a link shorter than the prefix never matches.
        if (url.compare(0, rule.prefix.size(), rule.prefix) != 0) continue;
        if (!best || rule.prefix.size() > best->prefix.size()) best = &rule;
    }
    return best ? *best : FocusRule{};
}

// Compares the engine pointer without following it, so a step posted for a former engine ends
// before using it. The lock is released on return: SetFocused then runs unlocked, and a focus
// listener may call Browser without deadlock.
bool StillCurrent(uint64_t generation, Engine* engine) {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.mutex);
    return state.generation == generation && Engine::Current() == engine;
}

// Polls once a frame (each post runs on the next drain) until the deadline, then gives the focus
// back unless someone already did.
void ReturnFocusWhenDue(uint64_t generation, Engine* engine, double deadline) {
    if (!StillCurrent(generation, engine)) return;
    // The tolerance absorbs rounding: at 1.9999999999 a deadline of 2.0 counts as reached instead
    // of costing another frame.
    if (Time::unscaledTimeAsDouble() + 1e-9 < deadline) {
        MainThread::Post(
            [generation, engine, deadline] { ReturnFocusWhenDue(generation, engine, deadline); });
        return;
    }
    if (!Application::isFocused()) engine->SetFocused(true);
}

void TakeFocus(uint64_t generation, Engine* engine, std::optional<double> returnAfterSeconds) {
    if (!StillCurrent(generation, engine)) return;
    if (Application::isFocused()) engine->SetFocused(false);
    if (!returnAfterSeconds) return;
    // Counted from the moment the focus goes, not from OpenURL. With 0 seconds the deadline is
    // already due, yet the return still waits for its own post to run.
    const double deadline = Time::unscaledTimeAsDouble() + *returnAfterSeconds;
    MainThread::Post([generation, engine, deadline] { ReturnFocusWhenDue(generation, engine, deadline); });
}

}  // namespace

void Browser::OpenURL(std::string url) {
    State& state = TheState();
    FocusRule rule;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> guard(state.mutex);
        // Looked up before url is moved away below. The copy lets the lock go early, and a later
        // ScriptFocus does not alter a link already opened.
        rule = RuleFor(state.rules, url);
        generation = state.generation;
        state.opened.push_back(std::move(url));
    }
    if (rule.focus != BrowserFocus::Take) return;
    Engine* engine = Engine::Current();
    // Without an engine the link has still been recorded above.
    if (!engine) return;
    const std::optional<double> returnAfter = rule.returnAfterSeconds;
    MainThread::Post([generation, engine, returnAfter] { TakeFocus(generation, engine, returnAfter); });
}

std::vector<std::string> Browser::OpenedUrls() {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.mutex);
    return state.opened;
}

void Browser::Clear() {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.mutex);
    state.opened.clear();
    state.rules.clear();
    ++state.generation;
}

void Browser::ScriptFocus(BrowserFocus focus, std::string prefix, std::optional<double> returnAfterSeconds) {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.mutex);
    if (focus != BrowserFocus::Take) returnAfterSeconds.reset();
    if (returnAfterSeconds && !(*returnAfterSeconds > 0))
        returnAfterSeconds = 0.0;  // negative or NaN: at once
    // Replacing in place keeps each prefix unique, so RuleFor never has to choose between two
    // matches of equal length.
    for (FocusRule& rule : state.rules) {
        if (rule.prefix != prefix) continue;
        rule.focus = focus;
        rule.returnAfterSeconds = returnAfterSeconds;
        return;
    }
    state.rules.push_back({std::move(prefix), focus, returnAfterSeconds});
}

BrowserFocus Browser::FocusFor(const std::string& url) {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.mutex);
    return RuleFor(state.rules, url).focus;
}

}  // namespace platform
