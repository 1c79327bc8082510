/*
 * Turns a package's rewards into visible slots and wires the tooltip taps of the card packs. Both
 * Setup forms end in the same pass: every slot is hidden, then Show asks Slot for the object and
 * label of each type and turns them on. Card packs go on to BindCardPackTooltip, which records its
 * button handlers in maps keyed by the slot object, so that UnbindClick and OnDestroy can take off
 * exactly what was added. A tap ends in ShowCardPackTooltip, which looks the pack up at that
 * moment.
 */
#include "shop/deals/card_treasures/ui/BirthdayIap2RewardDisplayer.h"

#include <algorithm>

#include "events/cards/CardConfig.h"
#include "events/cards/CardPackReward.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ResourcesItem.h"

// Maps a reward type to its slot. On false, object and text are left as the caller set them and
// only cardPack has been written, so the result must be checked first. On true either pointer can
// still be null when the template leaves that reference unset.
bool BirthdayIap2RewardDisplayer::Slot(Reward::Type type, platform::GameObject*& object, platform::Text*& text,
                                       bool& cardPack) const {
    cardPack = true;
    switch (type) {
        case Reward::Type::Coins:
            cardPack = false;
            object = coins.Get(), text = coinsText.Get();
            return true;
        case Reward::Type::CASilver: object = silverCard.Get(), text = silverCardText.Get(); return true;
        case Reward::Type::CAAmethyst: object = amethystCard.Get(), text = amethystCardText.Get(); return true;
        case Reward::Type::CARainbow: object = rainbowCard.Get(), text = rainbowCardText.Get(); return true;
        case Reward::Type::CAEmerald: object = emeraldCard.Get(), text = emeraldCardText.Get(); return true;
        case Reward::Type::CARuby: object = rubyCard.Get(), text = rubyCardText.Get(); return true;
        case Reward::Type::CAGold: object = goldCard.Get(), text = goldCardText.Get(); return true;
        default: return false;
    }
}

void BirthdayIap2RewardDisplayer::Setup(const std::vector<Reward>& rewards) {
    std::vector<std::pair<Reward::Type, int32_t>> amounts;
    for (const Reward& reward : rewards) {
        // A linear search over a vector keeps first-appearance order, which a map sorted by type
        // would lose. Coins 100, CAGold 1, Coins 50 becomes Coins 150, CAGold 1.
        auto it = std::find_if(amounts.begin(), amounts.end(), [&](const auto& e) { return e.first == reward.type; });
        if (it == amounts.end())
            amounts.emplace_back(reward.type, reward.amount);
        else
            it->second += reward.amount;
    }
    Setup(amounts);
}

void BirthdayIap2RewardDisplayer::Setup(const std::vector<std::pair<Reward::Type, int32_t>>& amounts) {
    // Show only ever turns slots on, so without this a kind from the previous package would stay
    // visible. Types are not merged in this form: given Coins 100 and then Coins 50, the label
    // ends at 50.
    HideAll();
    for (const auto& [type, amount] : amounts) Show(type, amount);
}

// Changes visibility only. Recorded tap handlers stay in the maps until the slot is bound again or
// the component is destroyed.
void BirthdayIap2RewardDisplayer::HideAll() {
    for (platform::GameObject* object :
         {coins.Get(), emeraldCard.Get(), silverCard.Get(), amethystCard.Get(), rubyCard.Get(), goldCard.Get(),
          rainbowCard.Get()})
        if (object) object->SetActive(false);
}

void BirthdayIap2RewardDisplayer::Show(Reward::Type type, int32_t amount) {
    if (amount <= 0) return;
    platform::GameObject* object = nullptr;
    platform::Text* text = nullptr;
    bool cardPack = false;
    if (!Slot(type, object, text, cardPack)) return;
    if (object) object->SetActive(true);
    if (text) text->SetText(RewardUtils::FormatAmount(type, amount));
    if (cardPack) BindCardPackTooltip(object, type);
}

void BirthdayIap2RewardDisplayer::BindCardPackTooltip(platform::GameObject* object, Reward::Type type) {
    if (!object) return;
    // Has to come before the maps are written below: overwriting an entry would lose the old
    // delegate, which is needed to remove it from its button.
    UnbindClick(object);
    if (auto* item = object->GetComponent<ResourcesItem>()) {
        // The cell keeps one tap action: setting it again replaces the old one.
        item->SetClickable(true);
        item->SetClickAction([this, item, type] { ShowCardPackTooltip(item->GetCardPackTooltipRoot(), type); });
        return;
    }
    // Without a ResourcesItem to supply a tooltip root, the tooltip is placed at the slot's own
    // transform.
    platform::Transform* pivot = &object->transform();
    platform::Delegate<> handler([this, pivot, type] { ShowCardPackTooltip(pivot, type); });
    if (KitButton* kit = object->GetComponentInChildren<KitButton>(true)) {
        kit->OnClicked.Add(handler);
        // Keeps the delegate that was just added, because removal is later done with this stored
        // copy. The ResourcesItem path above stores nothing here, so BoundClickCount does not
        // include it.
        _clickHandlers[object] = handler;
        _kitButtons[object] = kit;
        return;
    }
    if (platform::Button* button = object->GetComponentInChildren<platform::Button>(true)) {
        button->onClick.AddListener(handler);
        _clickHandlers[object] = handler;
        _buttons[object] = button;
    }
}

// Does nothing for an object that was never bound. At most one of the two button maps has an entry
// for it, since binding stops at the first kind of button found. If the button itself is gone its
// Ref yields null and only the map entries are dropped.
void BirthdayIap2RewardDisplayer::UnbindClick(platform::GameObject* object) {
    const auto it = _clickHandlers.find(object);
    if (it != _clickHandlers.end()) {
        if (auto kit = _kitButtons.find(object); kit != _kitButtons.end())
            if (KitButton* button = kit->second.Get()) button->OnClicked.Remove(it->second);
        if (auto plain = _buttons.find(object); plain != _buttons.end())
            if (platform::Button* button = plain->second.Get()) button->onClick.RemoveListener(it->second);
    }
    _clickHandlers.erase(object);
    _kitButtons.erase(object);
    _buttons.erase(object);
}

void BirthdayIap2RewardDisplayer::ShowCardPackTooltip(platform::Transform* pivot, Reward::Type type) {
    ToolTipIAPBonusReward* tooltip = toolTipIAPBonusReward.Get();
    if (!tooltip || !cardConfig || !pivot) return;
    // A kind the card collection has no pack for shows nothing.
    const CardPackType pack = ToCardPackType(type);
    if (pack == CardPackType::None) return;
    // The pack this kind opens as today, as this offer's card configuration describes it.
    const PackCardData* data = cardConfig->GetPackCardData(cardConfig->ResolveActivePackType(pack));
    // The configuration may have no entry for the resolved pack type; the tap then shows nothing.
    if (!data) return;
    tooltip->ShowForChainOffer(pivot->position(), *data, 1, true);
}

void BirthdayIap2RewardDisplayer::OnDestroy() {
    // Removes the handlers in place instead of calling UnbindClick, which would erase from the map
    // being walked. The object keys serve only for lookup and are not dereferenced, so it does not
    // matter whether the slot objects still exist.
    for (const auto& [object, handler] : _clickHandlers) {
        if (auto kit = _kitButtons.find(object); kit != _kitButtons.end())
            if (KitButton* button = kit->second.Get()) button->OnClicked.Remove(handler);
        if (auto plain = _buttons.find(object); plain != _buttons.end())
            if (platform::Button* button = plain->second.Get()) button->onClick.RemoveListener(handler);
    }
    _clickHandlers.clear();
    _kitButtons.clear();
    _buttons.clear();
}
