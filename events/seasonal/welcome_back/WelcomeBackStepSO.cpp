#include "events/seasonal/welcome_back/WelcomeBackStepSO.h"

#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"

// The run's runtime is the entry scene's, the one made last and still alive.
bool WelcomeBackStepSO::OnCanExecute() {
    // The runtime answers no while it presents, once disposed, and when the service has no gift
    // to show now, so the step never runs for nothing.
    WelcomeBackRuntime* runtime = WelcomeBackRuntime::Current();
    if (!runtime || !runtime->CanPresent()) return false;
    return SetResultOk(0);
}

platform::Routine WelcomeBackStepSO::OnExecute() {
    WelcomeBackRuntime* runtime = WelcomeBackRuntime::Current();
    // Gone since the check (a cloud restore replaced it): nothing to wait for.
    if (!runtime) co_return;
    co_await runtime->Show();
}
