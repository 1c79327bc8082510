/*
 * Fills three callback slots that other screens call through: showing a badge model, looking up a
 * locked badge's tooltip, and opening the set reward popup. Registering again assigns over the
 * earlier lambdas, and unregistering empties the same three slots, so a slot added to one function
 * belongs in the other too.
 */
#include "events/cards/ui/CardRewardScreenHooks.h"

#include <memory>
#include <utility>

#include "events/cards/ui/BadgeRotateController.h"
#include "events/cards/ui/CardAlbumRewardPopup.h"
#include "events/cards/ui/CardAlbumUiUtils.h"
#include "home/HomeFeatureHooks.h"
#include "home/profile/ProfileConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/frames/FrameManager.h"

LockedBadgeTooltip LockedBadgeTooltipFor(BadgeType type) {
    switch (type) {
        case BadgeType::GoldenSnow: return {"CA_BADGE_EQUIP_TT5", 150.f};
        case BadgeType::CANormal: return {"CA_BADGE_EQUIP_TT3", 150.f};
        case BadgeType::CAGrand: return {"CA_BADGE_EQUIP_TT4", 210.f};
        case BadgeType::HobbyNormal: return {"CA_BADGE_EQUIP_TT1", 150.f};
        case BadgeType::HobbyGrand: return {"CA_BADGE_EQUIP_TT2", 210.f};
        case BadgeType::FallNormal: return {"CA_BADGE_EQUIP_TT6", 150.f};
        case BadgeType::FallGrand: return {"CA_BADGE_EQUIP_TT7", 210.f};
    }
    // A value that matches no case ends here and gets the same text and height as GoldenSnow, so
    // the term is never empty.
    return {"CA_BADGE_EQUIP_TT5", 150.f};
}

void RegisterCardRewardScreenHooks() {
    HomeFeatureHooks::showBadgeView = [](platform::GameObject* modelRoot, BadgeType type) {
        if (!modelRoot) return;
        auto* holder = modelRoot->GetComponent<BadgeRotateController>();
        // An existing controller is reused, so showing a second badge on the same root
        // re-initialises it instead of stacking another one.
        if (!holder) holder = modelRoot->AddComponent<BadgeRotateController>();
        holder->Init(ProfileConfig::Instance(), type, /*setCanControlImmediately=*/true);
    };
    HomeFeatureHooks::lockedBadgeTooltip = [](BadgeType type, std::string& term, float& height) {
        const LockedBadgeTooltip tooltip = LockedBadgeTooltipFor(type);
        term = tooltip.term;
        height = tooltip.height;
        return true;
    };
    // A tile's own claim (the album page) celebrates the set in the same popup as the chain does.
    card_album_ui::setRewardPopupOpener = [](CardAlbumData& album, std::function<void()> onClose) {
        FrameManager* frames = FrameManager::Instance();
        // Shared because two paths need the callback: the setup lambda hands it to the popup, and
        // the failure path below runs it when there is no popup to do so.
        auto close = std::make_shared<std::function<void()>>(std::move(onClose));
        CardAlbumRewardPopup* popup =
            frames ? frames->Push<CardAlbumRewardPopup>([&album, close](CardAlbumRewardPopup* shown) {
                shown->Init(&album, std::move(*close));
            })
                   : nullptr;
        if (popup) return;
        platform::Debug::LogError("CardAlbumRewardPopup: the set reward popup could not open");
        // Without a frame manager the setup lambda never ran, so the callback is still held here;
        // running it lets the caller carry on. The test matters because calling an empty
        // std::function throws.
        if (*close) (*close)();
    };
}

void UnregisterCardRewardScreenHooks() {
    HomeFeatureHooks::showBadgeView = nullptr;
    HomeFeatureHooks::lockedBadgeTooltip = nullptr;
    card_album_ui::setRewardPopupOpener = nullptr;
}
