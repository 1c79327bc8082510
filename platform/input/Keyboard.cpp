#include "platform/input/Keyboard.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/engine/Application.h"

namespace platform {
namespace {

struct State {
    // Presses not yet seen, in the order they were made.
    std::deque<KeyCode> pending;
    // Keys that went down in this frame.
    std::vector<KeyCode> down;
};

State& S() {
    static State state;
    return state;
}

bool Contains(const std::vector<KeyCode>& keys, KeyCode key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

bool Keyboard::GetKeyDown(KeyCode key) {
    // Keys are developer shortcuts: a release build reads none, whatever was pressed.
    if (!Application::isDevelopmentBuild()) return false;
    return key != KeyCode::None && Contains(S().down, key);
}

void Keyboard::Press(KeyCode key) {
    if (key == KeyCode::None) return;
    S().pending.push_back(key);
}

void Keyboard::BeginFrame() {
    auto& s = S();
    // Last frame's keys come up now. A key pressed again before it was seen waits a frame for
    // that, so two presses are two downs and never one.
    const std::vector<KeyCode> released = std::move(s.down);
    s.down.clear();
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (Contains(released, *it) || Contains(s.down, *it)) {
            ++it;
            continue;
        }
        s.down.push_back(*it);
        it = s.pending.erase(it);
    }
}

void Keyboard::Reset() {
    auto& s = S();
    s.pending.clear();
    s.down.clear();
}

}  // namespace platform
