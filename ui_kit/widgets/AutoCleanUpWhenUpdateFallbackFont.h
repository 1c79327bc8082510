#pragma once
// Asks for an early unused-asset clean-up whenever the font loader exchanged fallback fonts, so
// the dropped fonts leave memory at the next covered scene change. Listens while enabled.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class DynamicLanguagesFontLoader;

class AutoCleanUpWhenUpdateFallbackFont : public platform::Behaviour {
  public:
    // The loader listened to; when unset, the one on this object, else the singleton instance.
    platform::Ref<DynamicLanguagesFontLoader> loader;
    // The early clean-up itself (the boot's cleaner service): the boot sets it.
    static inline std::function<void()> forceCleanUp;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnUpdateFallback(std::string language);

    // The loader actually subscribed to, so OnDisable removes from the same one.
    platform::Ref<DynamicLanguagesFontLoader> subscribed_;
};
