#include "framework/time/AutoPopulateOffsetTime.h"

#include "framework/time/TrustTimeDebugSettingsStore.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Application.h"
#include "framework/util/DevToolsPresence.h"

void AutoPopulateOffsetTime::Start() {
    // The stored shift is a tester's setting: a release build never applies it, tools or not.
    if (!platform::Application::isDevelopmentBuild() || !DevToolsPresence::Active()) {
        SetEnabled(false);
        return;
    }
    if (auto* provider = TrustTimeProvider::Instance()) {
        provider->SetDirectOffsetTime(TrustTimeDebugSettingsStore::Load().currentTimeOffset);
    }
}
