/*
 * Fills the badge preview popup from the profile catalogue, the player's record and the album
 * config, and opens it from a button. The button pushes the popup and then calls Init with its
 * badge type; Init sets up the turnable badge, the avatar block and the season's texts. Missing
 * data falls back to defaults or leaves a part as it was, so the popup still opens without a
 * record or config.
 */
#include "events/cards/ui/BadgeInforPopupPreview.h"

#include <string>

#include "events/cards/CardAlbumTrackingService.h"
#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/BadgeRotateController.h"
#include "events/cards/ui/CardAlbumUiUtils.h"
#include "home/profile/ProfileConfig.h"
#include "home/widgets/AvatarController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

using card_album_ui::SetShown;

// The loop goes over pointers to the references, so the list copies none of them.
void BadgeInforPopupPreviewSeason::HideAll() {
    for (auto* part : {&txtDemoCompleteNormal, &txtDemoCompleteSpecial, &titleGrand, &titleNormal})
        SetShown(*part, false);
}

void BadgeInforPopupPreview::OnEnable() {
    hookContinue_.Bind(continueBtn.Get(), this, &BadgeInforPopupPreview::OnContinueBtnClicked);
}

void BadgeInforPopupPreview::OnDisable() { hookContinue_.Unbind(); }

void BadgeInforPopupPreview::OnContinueBtnClicked() { Hide(); }

void BadgeInforPopupPreview::ForceSize(platform::GameObject* object, platform::Vector2 size) {
    if (!object) return;
    // The search includes inactive children, so a badge image that is still hidden gets its size
    // too.
    platform::Image* image = object->GetComponentInChildren<platform::Image>(true);
    if (!image) return;
    // An image whose transform is not a rect transform has no width or height to set and is left
    // alone.
    auto* rect = dynamic_cast<platform::RectTransform*>(&image->transform());
    if (!rect) return;
    rect->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, size.y);
    platform::Debug::Log("[BadgeInforPopupPreview] " + image->gameObject().name() + " sized " +
                         std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
}

void BadgeInforPopupPreview::Init(BadgeType badgeType) {
    shown_ = badgeType;
    // Catalogue and config set on the popup win over the global ones.
    ProfileConfig* profiles = profileConfig ? profileConfig : ProfileConfig::Instance();
    if (BadgeRotateController* rotate = badgeRotateController.Get()) rotate->Init(profiles, badgeType, true);
    const GameData* record = GameData::Instance();
    if (AvatarController* avatar = avatarController.Get(); avatar && profiles) {
        // The avatar and the frame need a record and a matching entry, while the badge below needs
        // only its type, so it shows even without a record.
        if (record)
            if (const AvatarReward* entry = profiles->GetAvatarRewardByString(record->currentAvatar))
                avatar->ShowAvatar(*entry);
        if (record)
            if (const FrameReward* entry = profiles->GetFrameRewardByString(record->currentFrame))
                avatar->ShowFrame(*entry);
        if (const BadgeReward* entry = profiles->GetBadgeRewardByType(badgeType)) {
            // The badge must be shown first, because the next step resizes the avatar's current
            // badge to the holder's rectangle.
            avatar->ShowBadgeWithoutUserCheck(*entry);
            if (platform::RectTransform* holder = badgeHolder.Get())
                ForceSize(avatar->CurrentBadge(), holder->rect().size());
        }
    }
    if (levelTxt) levelTxt->SetText(std::to_string(record ? record->level : 1));
    if (userNameTxt) userNameTxt->SetText(record ? record->playerName : std::string());
    // Both seasons are cleared before one title and one line are shown, so a second Init with
    // another season or process leaves no old text on screen.
    season1.HideAll();
    season2.HideAll();
    const CardConfigSO* config = cardConfig ? cardConfig : CardConfig::Config();
    // Without a config the popup uses the second season's look and, below, the normal process.
    BadgeInforPopupPreviewSeason& season = config && config->IsInOldEvent() ? season1 : season2;
    const bool normal = !config || config->cardCollectionAlbum.IsNormalProcess();
    SetShown(normal ? season.txtDemoCompleteNormal : season.txtDemoCompleteSpecial, true);
    SetShown(normal ? season.titleNormal : season.titleGrand, true);
}

void BadgeInforPreviewButton::Awake() {
    // A button assigned beforehand is kept; otherwise the one on this same object is used.
    if (!btn) btn = GetComponent<KitButton>();
    hookClick_.Bind(btn.Get(), this, &BadgeInforPreviewButton::OnBtnClicked);
}

void BadgeInforPreviewButton::OnDestroy() { hookClick_.Unbind(); }

void BadgeInforPreviewButton::OnBtnClicked() {
    // Tracked before the frame manager is looked up, so the click counts even if no popup can
    // open.
    if (badgeType == BadgeType::CANormal || badgeType == BadgeType::CAGrand) CardAlbumTrackingService::TrackBadgeCheck();
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    // Copied before the push, so Init gets the type the button had at the click, whatever opening
    // the popup does to this object.
    const BadgeType type = badgeType;
    if (BadgeInforPopupPreview* popup = frames->Push<BadgeInforPopupPreview>()) popup->Init(type);
}
