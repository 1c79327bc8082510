#pragma once
// A compact previous / next language control for a template that wants one instead of the
// popup. It works from its own buttons and wraps around the list.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}
class KitButton;

class LanguageSwitcher : public platform::Behaviour {
  public:
    platform::Ref<KitButton> prevButton;
    platform::Ref<KitButton> nextButton;
    platform::Ref<platform::Text> languageLabel;

    // Copies the manager's languages and starts at the current one (0 when it is not listed).
    void Start() override;
    void OnDestroy() override;

    // One step back / forward with wrap-around, applied through LanguageManager::SetLanguage.
    // The manager's list is empty until its first set-up: until it is filled (copied again on
    // each press) a press does nothing.
    void Previous();
    void Next();

    const std::vector<std::string>& Languages() const { return languages_; }
    int32_t CurrentIndex() const { return currentIndex_; }

  private:
    // Copies the list when it is still empty; false while there is nothing to step through.
    bool EnsureLanguages();
    void Step(int32_t delta);
    void ShowLabel();

    std::vector<std::string> languages_;
    int32_t currentIndex_ = 0;
    platform::Ref<KitButton> hookedPrev_;
    platform::Ref<KitButton> hookedNext_;
};
