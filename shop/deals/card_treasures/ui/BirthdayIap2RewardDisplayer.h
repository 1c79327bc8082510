#pragma once
// What one card-treasures package gives: its coins and its card packs, each kind in its own slot of
// the template. A card pack opens the card-pack tooltip when tapped. Rebinding (every Setup) takes
// the old tap callbacks off first, so a slot never holds two. Main thread only.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace platform
class CardConfigSO;
class KitButton;
class ToolTipIAPBonusReward;

class BirthdayIap2RewardDisplayer : public platform::Behaviour {
  public:
    // ---- template data ----
    platform::Ref<platform::GameObject> coins, emeraldCard, silverCard, amethystCard, rubyCard, goldCard, rainbowCard;
    platform::Ref<platform::Text> coinsText, emeraldCardText, silverCardText, amethystCardText, rubyCardText,
        goldCardText, rainbowCardText;
    platform::Ref<ToolTipIAPBonusReward> toolTipIAPBonusReward;
    platform::Ref<CardConfigSO> cardConfig;

    // Amounts summed per type, a type keeping the place of its first appearance.
    void Setup(const std::vector<Reward>& rewards);
    // In the given order (type, amount).
    void Setup(const std::vector<std::pair<Reward::Type, int32_t>>& amounts);
    void HideAll();
    // Nothing for an amount of 0 or less or a kind without a slot (CABronze among them).
    void Show(Reward::Type type, int32_t amount);
    void BindCardPackTooltip(platform::GameObject* object, Reward::Type type);
    void UnbindClick(platform::GameObject* object);
    void ShowCardPackTooltip(platform::Transform* pivot, Reward::Type type);

    void OnDestroy() override;

    // The bound tap callbacks, for the owners and tests.
    size_t BoundClickCount() const { return _clickHandlers.size(); }

  private:
    bool Slot(Reward::Type type, platform::GameObject*& object, platform::Text*& text, bool& cardPack) const;

    std::map<platform::GameObject*, platform::Delegate<>> _clickHandlers;
    std::map<platform::GameObject*, platform::Ref<KitButton>> _kitButtons;
    std::map<platform::GameObject*, platform::Ref<platform::Button>> _buttons;
};
