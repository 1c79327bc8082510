#include "home/language/LanguagePopup.h"

#include "framework/kit/KitString.h"
#include "platform/engine/Debug.h"
#include "platform/localization/LocalizationManager.h"

namespace {
KitString& Stored() {
    static KitString value(LanguagePopup::SelectedLanguageKey, "");
    return value;
}
}  // namespace

std::string LanguagePopup::SelectedLanguage() {
    return Stored().Get();
}

bool LanguagePopup::SelectLanguage(const std::string& nameOrCode) {
    platform::LocalizationManager& manager = platform::LocalizationManager::Instance();
    if (nameOrCode.empty() || !manager.SetCurrentLanguage(nameOrCode)) {
        platform::Debug::LogError("[LanguagePopup] language not offered: \"" + nameOrCode + "\"");
        return false;
    }
    Stored().Set(manager.CurrentLanguage());
    return true;
}

bool LanguagePopup::ApplySelectedLanguage() {
    const std::string stored = SelectedLanguage();
    if (stored.empty()) return false;
    if (!platform::LocalizationManager::Instance().SetCurrentLanguage(stored)) {
        platform::Debug::LogWarning("[LanguagePopup] stored language not offered: \"" + stored + "\"");
        return false;
    }
    return true;
}
