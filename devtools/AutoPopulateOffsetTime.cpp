#include "devtools/AutoPopulateOffsetTime.h"

#include "devtools/DEVTOOL.h"
#include "framework/time/TrustTimeDebugSettingsStore.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

void AutoPopulateOffsetTime::Start() {
    // The stored shift is a tester's setting: a release build never applies it, tools or not.
    const DEVTOOL* tools = platform::FindObjectOfType<DEVTOOL>(true);
    if (!platform::Application::isDevelopmentBuild() || !tools || !tools->gameObject().activeInHierarchy()) {
        SetEnabled(false);
        return;
    }
    if (auto* provider = TrustTimeProvider::Instance()) {
        provider->SetDirectOffsetTime(TrustTimeDebugSettingsStore::Load().currentTimeOffset);
    }
}
