/*
 * Answers the game's questions about frame timing and application state from the engine that
 * CurrentImpl() gives at the moment of the call. Getters that need an engine fall back to a fixed
 * value when there is none, and the setters then do nothing, so callers need no check of their
 * own. Nothing is cached between calls; the only state kept here is the three process-wide events
 * and a few constant texts and paths.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Application.h"
#include "platform/engine/detail/EngineImpl.h"

namespace platform {

using detail::CurrentImpl;

float Time::deltaTime() {
    auto* i = CurrentImpl();
    return i ? i->deltaTime : 0.f;
}
float Time::unscaledDeltaTime() {
    auto* i = CurrentImpl();
    return i ? i->unscaledDeltaTime : 0.f;
}
// Narrowed to float only on the way out. From 131072 s on (about 36 hours) neighbouring floats are
// 1/64 s apart, nearly a whole 60 Hz frame, so long measurements belong to the double version.
float Time::time() {
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    auto* i = CurrentImpl();
    return i ? i->time : 0.0;
}
float Time::unscaledTime() {
    return static_cast<float>(unscaledTimeAsDouble());
}
double Time::unscaledTimeAsDouble() {
    auto* i = CurrentImpl();
    return i ? i->unscaledTime : 0.0;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}
double Time::realtimeSinceStartupAsDouble() {
    auto* i = CurrentImpl();
    return i ? i->Realtime() : 0.0;
}
int Time::frameCount() {
    auto* i = CurrentImpl();
    return i ? i->frameCount : 0;
}
float Time::timeScale() {
    auto* i = CurrentImpl();
    return i ? i->timeScale : 1.f;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0 (-0.5 becomes 0), while 2.5 is kept as it is: there is no
    // upper limit.
    if (auto* i = CurrentImpl()) i->timeScale = scale < 0 ? 0 : scale;
}
float Time::fixedDeltaTime() {
    auto* i = CurrentImpl();
    return i ? i->fixedDeltaTime : 0.02f;
}
void Time::SetFixedDeltaTime(float step) {
    // A step of zero or below is ignored and the previous one stays, unlike the time scale, which
    // is clamped.
    if (auto* i = CurrentImpl(); i && step > 0) i->fixedDeltaTime = step;
}
float Time::fixedTime() {
    auto* i = CurrentImpl();
    return i ? static_cast<float>(i->fixedTime) : 0.f;
}
float Time::maximumDeltaTime() {
    auto* i = CurrentImpl();
    return i ? i->maximumDeltaTime : 1.f / 3.f;
}

// ---------------------------------------------------------------- application

namespace {
// The path getters answer by reference, so their fallback must be an object that outlives the
// call.
const std::filesystem::path& EmptyPath() {
    static const std::filesystem::path empty;
    return empty;
}
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}
}  // namespace

int Application::targetFrameRate() {
    auto* i = CurrentImpl();
    return i ? i->targetFrameRate : -1;
}
void Application::SetTargetFrameRate(int fps) {
    if (auto* i = CurrentImpl()) i->targetFrameRate = fps;
}
bool Application::runInBackground() {
    auto* i = CurrentImpl();
    return i && i->runInBackground;
}
void Application::SetRunInBackground(bool run) {
    if (auto* i = CurrentImpl()) i->runInBackground = run;
}
int Application::vSyncCount() {
    auto* i = CurrentImpl();
    return i ? i->vSyncCount : 1;
}
void Application::SetVSyncCount(int count) {
    if (auto* i = CurrentImpl()) i->vSyncCount = count;
}
const std::string& Application::version() {
    auto* i = CurrentImpl();
    // Both branches are lvalues, so this binds to the stored string without a copy; a literal ""
    // here would make a temporary and leave the reference dangling.
    return i ? i->version : EmptyText();
}
const std::string& Application::identifier() {
    static const std::string id = "com.mirthwind.tanglory";
    return id;
}
RuntimePlatform Application::platform() {
    return RuntimePlatform::Headless;
}
bool Application::isMobilePlatform() {
    return false;
}
const std::filesystem::path& Application::persistentDataPath() {
    auto* i = CurrentImpl();
    return i ? i->dataDir : EmptyPath();
}
const std::filesystem::path& Application::resourcePath() {
    auto* i = CurrentImpl();
    return i ? i->resourceDir : EmptyPath();
}
bool Application::isPlaying() {
    auto* i = CurrentImpl();
    return i && i->playing;
}
bool Application::isQuitting() {
    auto* i = CurrentImpl();
    return i && i->quitting;
}
bool Application::isFocused() {
    auto* i = CurrentImpl();
    return i && i->focused;
}
bool Application::isPaused() {
    auto* i = CurrentImpl();
    return i && i->paused;
}
void Application::Quit() {
    // Only raises a flag and returns to the caller, whose code runs on. isQuitting() reads a
    // different flag, which this does not set.
    if (auto* i = CurrentImpl()) i->quitRequested = true;
}
bool Application::quitRequested() {
    auto* i = CurrentImpl();
    return i && i->quitRequested;
}

// One event for the process, not one per engine: handlers can subscribe before an engine exists
// and stay subscribed when the current one changes.
Event<bool>& Application::focusChanged() {
    static Event<bool> event;
    return event;
}
Event<bool>& Application::pauseChanged() {
    static Event<bool> event;
    return event;
}
Event<>& Application::quitting() {
    static Event<> event;
    return event;
}

}  // namespace platform
