#pragma once
// A shop item's name and reward amounts, filled from its catalogue entry. The name follows the
// current language while the view is enabled (unless it is shown in English on purpose).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui_kit/rewards/Reward.h"
#include "shop/IAPRewardCatalogSO.h"

namespace platform {
class LocalizationManager;
class Text;
}  // namespace platform

class IAPItemView : public platform::Behaviour {
  public:
    // Translate the name into the current language; off shows it in English.
    bool localizeName = true;
    // Each label is optional.
    platform::Ref<platform::Text> nameText;
    platform::Ref<platform::Text> coinText;
    platform::Ref<platform::Text> boosterMagicText;
    platform::Ref<platform::Text> boosterCleanText;
    platform::Ref<platform::Text> boosterSlotText;
    platform::Ref<platform::Text> infiHeartText;
    platform::Ref<platform::Text> bonusHeartText;
    platform::Ref<platform::Text> addBoxText;

    void Setup(const IAPRewardCatalogSO::Entry& entry);
    // Re-translates the stored term in the current language (only for a localized name).
    void RefreshLocalizedText();

    const std::string& productId() const { return _productId; }

    // How an amount of a reward type reads ("30m", "x2"), filled at boot with the game's reward
    // texts; without it the plain number.
    static inline std::function<std::string(Reward::Type type, int32_t amount)> FormatAmount;

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::string _productId;
    std::string _term;
    platform::LocalizationManager* _languageSource = nullptr;
};
