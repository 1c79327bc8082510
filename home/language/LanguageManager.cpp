#include "home/language/LanguageManager.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/FirebaseManager.h"
#include "ui_kit/widgets/DynamicLanguagesFontLoader.h"

namespace {

platform::LocalizationManager& Localization() {
    return platform::LocalizationManager::Instance();
}

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

}  // namespace

void LanguageManager::Awake() {
    if (instance_ && instance_.Get() != this) {
        platform::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    platform::Object::DontDestroyOnLoad(&gameObject());
    FirebaseManager::OnRemoteConfigFetched.Add(this, &LanguageManager::OnRemoteConfigFetched);
    subscribed_ = true;
}

void LanguageManager::OnDestroy() {
    if (subscribed_) FirebaseManager::OnRemoteConfigFetched.Remove(this, &LanguageManager::OnRemoteConfigFetched);
    subscribed_ = false;
    if (instance_.Get() == this) instance_.Reset();
}

void LanguageManager::OnRemoteConfigFetched(bool /*success*/) {
    SetUp();
}

std::string LanguageManager::StoredLanguage() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    return store ? store->GetString(SelectedLanguageKey, "") : std::string();
}

void LanguageManager::StoreLanguage(const std::string& language) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;
    store->SetString(SelectedLanguageKey, language);
    store->Flush();
}

void LanguageManager::UpdateFonts(const std::string& language) {
    // Find, not Instance: a scene without the loader (a test, a tool) simply has no fonts to swap.
    if (DynamicLanguagesFontLoader* loader = DynamicLanguagesFontLoader::Find()) loader->UpdateNewLanguage(language);
}

void LanguageManager::SetUp() {
    platform::LocalizationManager& localization = Localization();
    allLangs = localization.EnabledLanguages();
    platform::Debug::Log("[Language] Supported languages: " + Joined(allLangs));

    // A stored value that is no text (or an empty one) counts as no choice: the first-run path
    // below then stores a readable one.
    const std::string stored = StoredLanguage();
    if (!stored.empty()) {
        localization.SetCurrentLanguage(stored);
    } else {
        const std::string system = localization.GetSystemLanguageName();
        const auto match = std::find_if(allLangs.begin(), allLangs.end(),
                                        [&](const std::string& name) { return EqualsIgnoringAsciiCase(name, system); });
        localization.SetCurrentLanguage(match != allLangs.end() ? *match : defaultLang);
        // Nothing is stored while no table is loaded: an empty choice would stand for none.
        if (!localization.CurrentLanguage().empty()) StoreLanguage(localization.CurrentLanguage());
    }

    // Start-up gave the font loader the language current before this set-up; a stored choice
    // applied here must bring its own fonts.
    DynamicLanguagesFontLoader* loader = DynamicLanguagesFontLoader::Find();
    const std::string& current = localization.CurrentLanguage();
    if (loader && !current.empty() && loader->CurrentLanguage() != current) loader->UpdateNewLanguage(current);
}

void LanguageManager::SetLanguage(const std::string& language) {
    platform::LocalizationManager& localization = Localization();
    const std::vector<std::string> enabled = localization.EnabledLanguages();
    if (std::find(enabled.begin(), enabled.end(), language) == enabled.end()) return;
    localization.SetCurrentLanguage(language);
    StoreLanguage(language);
    UpdateFonts(language);
}

void LanguageManager::SetLanguage(int32_t index) {
    const std::vector<std::string> enabled = Localization().EnabledLanguages();
    if (index < 0 || static_cast<size_t>(index) >= enabled.size()) return;
    SetLanguage(enabled[static_cast<size_t>(index)]);
}
