/*
 * Shows the player's avatar, frame, name and level beside a collection badge, in the look of the
 * running season. OnShow fills both the normal and the grand card, activates one of them, and
 * holds back the close button until that presentation's time is over. The delayed call that
 * reveals the button also clears isClicked, which lets OnClose work once.
 */
#include "events/cards/ui/CardInforPopup.h"

#include <string>
#include <utility>

#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumUiUtils.h"
#include "home/profile/ProfileConfig.h"
#include "home/widgets/AvatarController.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/KitButton.h"

using card_album_ui::SetShown;

void CardInforPopup::Awake() { hookClose_.Bind(btnClose.Get(), this, &CardInforPopup::OnClose); }

void CardInforPopup::OnDestroy() {
    hookClose_.Unbind();
    if (_wait.IsActive()) _wait.Kill();
}

void CardInforPopup::OnDisable() {
    if (_wait.IsActive()) _wait.Kill();
}

// Returns the member itself, not a copy. Without a configuration the second season's data is used.
CardInforPopupSeasonData& CardInforPopup::Season() {
    const CardConfigSO* config = cardConfig ? cardConfig : CardConfig::Config();
    return config && config->IsInOldEvent() ? season1 : season2;
}

// Every part is optional. Without a player record the level reads "1", the name is empty and
// avatar and frame stay as they are, but the badge is still shown.
void CardInforPopup::FillAvatar(AvatarController* avatar, BadgeType badge, platform::Text* level,
                                platform::Text* name) {
    const GameData* record = GameData::Instance();
    if (level) level->SetText(record ? std::to_string(record->level) : std::string("1"));
    if (name) name->SetText(record ? record->playerName : std::string());
    ProfileConfig* profiles = profileConfig ? profileConfig : ProfileConfig::Instance();
    if (!avatar || !profiles) return;
    if (record)
        if (const AvatarReward* entry = profiles->GetAvatarRewardByString(record->currentAvatar))
            avatar->ShowAvatar(*entry);
    if (record)
        if (const FrameReward* entry = profiles->GetFrameRewardByString(record->currentFrame)) avatar->ShowFrame(*entry);
    if (const BadgeReward* entry = profiles->GetBadgeRewardByType(badge)) avatar->ShowBadgeWithoutUserCheck(*entry);
}

void CardInforPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    CardInforPopupSeasonData& season = Season();
    FillAvatar(season.avatarControllerNormal.Get(), season.badgeTypeNormal, season.levelTxtNormal.Get(),
               season.playerNameTxtNormal.Get());
    FillAvatar(season.avatarControllerGrand.Get(), season.badgeTypeGrand, season.levelTxtGrand.Get(),
               season.playerNameTxtGrand.Get());
    SetShown(btnClose, false);
    // Hides all four presentations first, so one left from an earlier showing cannot stay beside
    // the new one.
    for (CardInforPopupSeasonData* record : {&season1, &season2}) {
        SetShown(record->animator.object, false);
        SetShown(record->animatorGrand.object, false);
    }
    CardInforPresentation& shown = _isNormal ? season.animator : season.animatorGrand;
    SetShown(shown.object, true);
    // A wait from an earlier showing would bring the button up too soon.
    if (_wait.IsActive()) _wait.Kill();
    platform::Ref<CardInforPopup> self(this);
    _wait = platform::Tweens::DelayedCall(shown.seconds, [self] {
                CardInforPopup* popup = self.Get();
                if (!popup) return;
                popup->isClicked = false;
                SetShown(popup->btnClose, true);
            }).SetTarget(this);
}

void CardInforPopup::OnClose() {
    if (isClicked) return;
    isClicked = true;
    auto action = std::move(actionClose);
    // A moved-from function has no guaranteed state, so it is cleared explicitly.
    actionClose = nullptr;
    Hide(std::move(action));
}
