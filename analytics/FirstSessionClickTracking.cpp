#include "analytics/FirstSessionClickTracking.h"

#include "analytics/Metricove.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"

namespace {

bool _isFirstSessionClickTracked = false;

void ForgetRun() {
    _isFirstSessionClickTracked = false;
}

void WatchTheEngine() {
    static const bool watching = [] {
        platform::Engine::destroyed().Add(&ForgetRun);
        return true;
    }();
    (void)watching;
}

}  // namespace

bool FirstSessionClickTracking::IsFirstSessionClickTracked() {
    return _isFirstSessionClickTracked;
}

void FirstSessionClickTracking::Tick() {
    WatchTheEngine();
    if (!isDoneLoading || !isDoneLoading() || _isFirstSessionClickTracked) return;
    if (platform::Input::touchCount() <= 0) return;
    const platform::Touch touch = platform::Input::GetTouch(0);
    if (touch.phase != platform::TouchPhase::Began) return;
    // The reader's "no touch" marker is no position on the screen.
    if (touch.position.x == -1.0f && touch.position.y == -1.0f) return;
    // The engine's touches count up from the bottom edge; the event counts down from the top.
    const glm::vec2 position{touch.position.x, static_cast<float>(platform::Screen::height()) - touch.position.y};
    _isFirstSessionClickTracked = true;
    Metricove::PushEventFirstSessionClick(position);
}
