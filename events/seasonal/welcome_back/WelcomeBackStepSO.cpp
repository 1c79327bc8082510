#include "events/seasonal/welcome_back/WelcomeBackStepSO.h"

#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"

// The run's runtime is the entry scene's, the one made last and still alive.
bool WelcomeBackStepSO::OnCanExecute() {
    // Without a presentation installed the runtime answers no, so the step never opens nothing.
    WelcomeBackRuntime* runtime = WelcomeBackRuntime::Current();
    if (!runtime || !runtime->CanPresent()) return false;
    return SetResultOk(0);
}

platform::Routine WelcomeBackStepSO::OnExecute() {
    WelcomeBackRuntime* runtime = WelcomeBackRuntime::Current();
    if (!runtime) co_return;
    co_await runtime->Show();
}
