/*
 * Turns a fallback-font notice from the loader into a call of the static clean-up hook, if one is
 * set; the subscription made on enable is undone on disable.
 */
#include "ui_kit/widgets/AutoCleanUpWhenUpdateFallbackFont.h"

#include "platform/engine/Debug.h"
#include "ui_kit/widgets/DynamicLanguagesFontLoader.h"

void AutoCleanUpWhenUpdateFallbackFont::OnEnable() {
    if (!loader) loader = GetComponent<DynamicLanguagesFontLoader>();
    if (!loader) loader = DynamicLanguagesFontLoader::Instance();
    if (auto* target = loader.Get()) {
        target->OnUpdateFallback.Add(this, &AutoCleanUpWhenUpdateFallbackFont::OnUpdateFallback);
        // Kept apart from `loader`, which is public and may be reassigned while the component is
        // enabled.
        subscribed_ = target;
    }
}

void AutoCleanUpWhenUpdateFallbackFont::OnDisable() {
    if (auto* target = subscribed_.Get())
        target->OnUpdateFallback.Remove(this, &AutoCleanUpWhenUpdateFallbackFont::OnUpdateFallback);
    subscribed_.Reset();
}

void AutoCleanUpWhenUpdateFallbackFont::OnUpdateFallback(std::string /*language*/) {
    platform::Debug::Log("Force cleanup");
    if (forceCleanUp) forceCleanUp();
}
