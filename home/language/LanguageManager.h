#pragma once
// Which language the game speaks. The first run takes the device's system language when the game
// offers it (else English); the player's choice is kept on the device under "SelectedLanguage"
// and applied again at every run's first remote-configuration answer. Every change is handed to
// the font loader, so that scripts the default font lacks get their fallback fonts.
//
// One per run, kept across scene loads; a second one removes its own object.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class LanguageManager : public platform::Behaviour {
  public:
    static constexpr const char* SelectedLanguageKey = "SelectedLanguage";

    // The live manager; none before one woke and after it was destroyed.
    static LanguageManager* Instance() { return instance_.Get(); }

    // Fallback language name.
    std::string defaultLang = "English";
    // The localization manager's enabled languages in its order; empty until the first set-up.
    std::vector<std::string> allLangs;

    const std::vector<std::string>& SupportedLanguages() const { return allLangs; }

    // Applies a language the localization manager enables (its exact name): makes it current,
    // stores and flushes it, and hands it to the font loader. Any other name changes nothing.
    void SetLanguage(const std::string& language);
    // The language at that position of the enabled list; nothing for a position outside it.
    void SetLanguage(int32_t index);

    // Run at every remote-configuration fetch (success or not): refreshes allLangs, then applies
    // the stored choice, or on a first run the system language (ignoring case) or defaultLang,
    // and stores that.
    void SetUp();

    // The stored choice; "" when none is stored (or the stored value is not a text).
    static std::string StoredLanguage();

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnRemoteConfigFetched(bool success);
    static void StoreLanguage(const std::string& language);
    static void UpdateFonts(const std::string& language);

    bool subscribed_ = false;
    static inline platform::Ref<LanguageManager> instance_;
};
