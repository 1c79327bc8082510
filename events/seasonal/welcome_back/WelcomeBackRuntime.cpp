#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"

#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"

// Placeholder: the wiring, the waits and the presentation come with the run-time's owner.
struct WelcomeBackRuntime::Impl {};

namespace {
WelcomeBackRuntime*& CurrentRuntime() {
    static WelcomeBackRuntime* current = nullptr;
    return current;
}
platform::Routine Done() { co_return; }
}  // namespace

WelcomeBackRuntime::WelcomeBackRuntime(platform::Behaviour* host)
    : service_(std::make_unique<WelcomeBackService>(WelcomeBackConfigSO::Instance())),
      impl_(std::make_unique<Impl>()),
      host_(host) {
    CurrentRuntime() = this;
}

WelcomeBackRuntime::~WelcomeBackRuntime() {
    Dispose();
    if (CurrentRuntime() == this) CurrentRuntime() = nullptr;
}

WelcomeBackRuntime* WelcomeBackRuntime::Current() { return CurrentRuntime(); }
bool WelcomeBackRuntime::CanPresent() const { return !disposed_ && service_->CanPresent(); }
bool WelcomeBackRuntime::IsPresenting() const { return false; }
platform::Routine WelcomeBackRuntime::Show() { return Done(); }
void WelcomeBackRuntime::SetSuspended(bool suspended) {
    if (!disposed_) suspended_ = suspended;
}
void WelcomeBackRuntime::ScheduleBoundary() {}
bool WelcomeBackRuntime::IsBoundaryScheduled() const { return false; }
void WelcomeBackRuntime::QueueHome() {}
void WelcomeBackRuntime::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    host_ = nullptr;
}
void WelcomeBackRuntime::OnActivity() {}
void WelcomeBackRuntime::OnHome() {}
void WelcomeBackRuntime::OnTrustedTime() {}
void WelcomeBackRuntime::OnRemoteConfig(bool) {}
