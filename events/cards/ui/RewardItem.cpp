/*
 * Fills a reward cell from a kind, a sprite and an amount, and builds such cells in code. Init may
 * run repeatedly on one cell, so it remembers whether the text is raised.
 */
#include "events/cards/ui/RewardItem.h"

#include "events/cards/MoreCardPackPurchaseSuccessIcon.h"
#include "events/cards/stamp_card/ui/StampCardPackMarker.h"
#include "events/cards/ui/HoveringItem.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

std::string RewardItem::ValueText(Reward::Type type, int value) {
    return (type == Reward::Type::Coins ? std::string() : std::string("x")) + std::to_string(value);
}

// Picks the factor by kind; card packs are recognised through RewardUtils, and whatever is neither
// star, pack nor coins gets scaleNormal.
float RewardItem::ScaleFor(Reward::Type kind) const {
    if (kind == Reward::Type::Star) return StarScale;
    if (RewardUtils::IsRewardCardPack(kind)) return scaleCard;
    return kind == Reward::Type::Coins ? scaleCoin : scaleNormal;
}

void RewardItem::Init(Reward::Type kind, const std::string& sprite, int amount) {
    type = kind;
    value = amount;
    _hasValue = true;
    platform::Image* picture = img.Get();
    if (picture) picture->SetSprite(sprite);
    if (platform::Text* text = txtValue.Get()) {
        text->SetText(ValueText(kind, amount));
        text->gameObject().SetActive(amount != 0);
        // A Star cell lifts its amount; a cached cell re-used for another kind puts it back.
        const bool raise = kind == Reward::Type::Star;
        // The text moves only when the state changes: two Star rewards in a row lift it by 10
        // once, and a following Coins reward lowers it by 10.
        if (raise != textRaised_) {
            platform::Vector3 at = text->transform().localPosition();
            at.y += raise ? StarTextRise : -StarTextRise;
            text->transform().SetLocalPosition(at);
            textRaised_ = raise;
        }
    }
    if (MoreCardPackPurchaseSuccessIcon* icon = cardIconModifier.Get()) icon->Init(picture, kind);
    if (StampCardPackMarker* marker = stampCardMarker.Get()) marker->Configure(kind);
    if (picture) {
        // The factor applies to the sprite's native size, so a picture 200 wide shows 60 wide as a
        // card pack at the default 0.3.
        picture->SetNativeSize();
        const float factor = ScaleFor(kind);
        picture->transform().SetLocalScale({factor, factor, factor});
    }
}

// Leaves cardIconModifier unset, so Init skips that step for these cells. The hovering component
// is only added here; its motion waits for a StartHovering call.
RewardItem* RewardItem::Build(platform::GameObject& parent, const std::string& name, platform::Vector2 position) {
    platform::GameObject* root = UiTemplate::Child(parent, name, position, {160, 160});
    auto* cell = root->AddComponent<RewardItem>();
    cell->img = UiTemplate::Child(*root, "Img", {0, 10}, {140, 140})->AddComponent<platform::Image>();
    cell->txtValue = UiTemplate::TextChild(*root, "TxtValue", {0, -60}, {160, 50}, "");
    cell->stampCardMarker = StampCardPackMarker::Build(*root);
    root->AddComponent<HoveringItem>();
    return cell;
}
