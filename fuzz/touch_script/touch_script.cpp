// Touch scripts (the host's --touches file, end-to-end test scripts): hand-written text read
// from outside. Every line is either an action or one reported error, in line order; what is
// accepted has sane values (times and frames not negative, real finger and button numbers,
// positive durations and pinch distances). Then the script plays into a running engine for a
// bounded number of frames, which must inject only the finger numbers the script named.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/TouchScript.h"
#include "support/FuzzCheck.h"

namespace {

using platform::TouchAction;
using platform::TouchActionKind;
using platform::TouchScript;

constexpr int kFramesPlayed = 48;

platform::Engine* g_engine = nullptr;

bool IsTimed(TouchActionKind kind) {
    return kind == TouchActionKind::Hold || kind == TouchActionKind::Drag || kind == TouchActionKind::Pinch;
}

void CheckAction(const TouchAction& action) {
    FUZZ_CHECK(action.byFrame ? action.frame >= 0 : std::isfinite(action.seconds) && action.seconds >= 0);
    FUZZ_CHECK(action.button >= 0 && action.button <= 2);
    const int highest = action.kind == TouchActionKind::Pinch ? TouchScript::kMaxFinger - 1 : TouchScript::kMaxFinger;
    FUZZ_CHECK_MSG(action.finger >= 0 && action.finger <= highest, "line %d: finger %d accepted", action.line,
                   action.finger);
    if (IsTimed(action.kind)) FUZZ_CHECK(std::isfinite(action.duration) && action.duration > 0);
    if (action.kind == TouchActionKind::Pinch) FUZZ_CHECK(action.spanFrom > 0 && action.spanTo > 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every bad line logs an error: thousands a second would only slow the fuzzing down.
    platform::Debug::SetLogEnabled(false);
    g_engine = new platform::Engine();  // lives for the whole run, as the host's does
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16 * 1024) return 0;
    if (!g_engine) LLVMFuzzerInitialize(nullptr, nullptr);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;

    std::vector<platform::TouchScriptError> errors;
    TouchScript script = TouchScript::Parse(text, &errors);
    FUZZ_CHECK(script.size() + errors.size() <= static_cast<size_t>(lines));
    int previous = 0;
    for (const auto& error : errors) {
        FUZZ_CHECK(error.line > previous && error.line <= lines && !error.message.empty());
        previous = error.line;
    }
    previous = 0;
    std::vector<bool> fingers(TouchScript::kMaxFinger + 1, false);
    for (const auto& action : script.actions()) {
        FUZZ_CHECK(action.line > previous && action.line <= lines);
        previous = action.line;
        FUZZ_CHECK(std::none_of(errors.begin(), errors.end(), [&](const auto& e) { return e.line == action.line; }));
        CheckAction(action);
        fingers[action.finger] = true;
        if (action.kind == TouchActionKind::Pinch) fingers[action.finger + 1] = true;
    }
    if (script.empty()) return 0;

    platform::Input::Reset();
    {
        platform::TouchScriptPlayer player(std::move(script));
        for (int frame = 0; frame < kFramesPlayed && !player.Finished(); ++frame) {
            g_engine->Tick();
            for (const auto& touch : platform::Input::touches()) {
                FUZZ_CHECK_MSG(touch.fingerId >= 0 && touch.fingerId <= TouchScript::kMaxFinger &&
                                   fingers[touch.fingerId],
                               "finger %d was injected, which the script did not name", touch.fingerId);
            }
        }
    }
    platform::Input::Reset();
    return 0;
}
