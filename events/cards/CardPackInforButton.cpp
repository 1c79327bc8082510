/*
 * Turns a tap into a pack tooltip: the button's pack is resolved to the season's active one, the
 * anchor is computed, and both go to the linked tooltip. With no tooltip linked, or with a pack of
 * type None, a tap shows nothing.
 */
#include "events/cards/CardPackInforButton.h"

#include "events/cards/CardConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "ui_kit/kit/KitButton.h"

void CardPackInforButton::Awake() {
    if (!btn) btn = GetComponentInChildren<KitButton>(true);
    hookClick_.Bind(btn.Get(), this, &CardPackInforButton::OnClick);
}

void CardPackInforButton::OnDestroy() { hookClick_.Unbind(); }

void CardPackInforButton::OnClick() {
    if (isForceInScreen)
        ShowToolTipForceInScreen();
    else
        ShowToolTip();
}

CardConfigSO* CardPackInforButton::Config() {
    if (CardConfigSO* set = cardConfig.Get()) return set;
    // An assigned cardConfig wins over this lookup. The result is kept, while an empty one is
    // looked up again on the next call.
    if (!runtimeCardConfig) runtimeCardConfig = CardConfig::Config();
    return runtimeCardConfig.Get();
}

void CardPackInforButton::SetPackType(CardPackType type) {
    const CardConfigSO* config = Config();
    const PackCardData* data = config ? config->GetPackCardData(type) : nullptr;
    if (data) {
        packCardData = *data;
    } else {
        // Clears the previous pack's data but keeps the type, so ResolvedData can still find the
        // pack once the configuration has it.
        packCardData = PackCardData{};
        packCardData.type = type;
    }
}

const PackCardData* CardPackInforButton::ResolvedData() {
    if (packCardData.type == CardPackType::None) return nullptr;
    if (CardConfigSO* config = Config())
        if (const PackCardData* active = config->GetPackCardData(config->ResolveActivePackType(packCardData.type)))
            return active;
    // Points at this button's own member, so the next SetPackType changes what the caller sees.
    return &packCardData;
}

platform::Vector3 CardPackInforButton::Anchor() const {
    const platform::Vector3 at = transform().position();
    const platform::Canvas* canvas = GetComponentInParent<platform::Canvas>();
    const platform::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (!root) return at + offset;
    const platform::Vector3 scale = root->transform().lossyScale();
    // The offset is scaled per axis by the root canvas: an x offset of 40 at scale 0.5 moves the
    // anchor 20 world units. Without a canvas it is added unscaled.
    return {at.x + offset.x * scale.x, at.y + offset.y * scale.y, at.z + offset.z * scale.z};
}

void CardPackInforButton::ShowToolTip() {
    ToolTipIAPBonusReward* tooltip = toolTipIAPBonusReward.Get();
    const PackCardData* data = ResolvedData();
    if (tooltip && data) tooltip->Show(Anchor(), *data, 1);
}

void CardPackInforButton::ShowToolTipForceInScreen() {
    ToolTipIAPBonusReward* tooltip = toolTipIAPBonusReward.Get();
    const PackCardData* data = ResolvedData();
    if (tooltip && data) tooltip->ShowForChainOffer(Anchor(), *data, 1, false);
}

void CardPackInforButton::HideToolTip() {
    if (ToolTipIAPBonusReward* tooltip = toolTipIAPBonusReward.Get()) tooltip->Hide();
}
