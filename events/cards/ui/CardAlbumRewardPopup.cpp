/*
 * Runs the set reward presentation as a chain of steps and builds the popup's template in code.
 * Init must fill the set before OnShow, which hides the reward parts, starts the tile's completion
 * and a time bound beside it, and lets the first of the two start PopIn. PopIn reveals the parts
 * and finally the close button. One sequence, _tween, is shared by the bound and the reveal, so
 * starting the reveal cancels the bound, and disabling the popup stops whichever is running.
 */
#include "events/cards/ui/CardAlbumRewardPopup.h"

#include <memory>
#include <utility>

#include "events/cards/ui/CardAlbumUiUtils.h"
#include "events/cards/CardAlbumData.h"
#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/CloudSyncService.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using card_album_ui::SetShown;

// The tile's completion has a few clips of its own; past this the popup goes on without it, so a
// tile that never reports cannot keep the close button hidden.
constexpr float TileShowBoundSeconds = 5.f;

template <class T>
platform::Transform* TransformOf(const platform::Ref<T>& part) {
    T* got = part.Get();
    return got ? &got->transform() : nullptr;
}

// Fills just the parts listed here. The tile's open button, new-cards bubble and reward icon with
// its amount stay empty references, so tile code has to check them before use.
void BuildTile(platform::GameObject& tileObject) {
    auto* tile = tileObject.AddComponent<CardAlbumItem>();
    tile->cardIconImage = UiTemplate::Child(tileObject, "CardIcon", {0, 40}, {220, 220})->AddComponent<platform::Image>();
    tile->panelNameImg = UiTemplate::Child(tileObject, "PanelName", {0, -110}, {260, 60})->AddComponent<platform::Image>();
    tile->txtName = UiTemplate::TextChild(tileObject, "TxtName", {0, -110}, {250, 50}, "");
    platform::GameObject* progress = UiTemplate::Child(tileObject, "GroupProgress", {0, -170}, {240, 40});
    tile->groupProgress = progress;
    // The bar sits on the group object itself and the count is its child, so hiding the group
    // hides both.
    tile->slider = progress->AddComponent<platform::Slider>();
    tile->txtFill = UiTemplate::TextChild(*progress, "TxtFill", {0, 0}, {240, 40}, "");
    tile->imgDone = UiTemplate::Child(tileObject, "ImgDone", {90, 130}, {70, 70});
    tile->fxBackObj = UiTemplate::Child(tileObject, "FxBack", {0, 0}, {320, 320});
}

}  // namespace

// 100 coins read "100"; an amount of 2 of another type reads "x2".
std::string CardAlbumRewardPopup::RewardValueText(const Reward& reward) {
    return (reward.type == Reward::Type::Coins ? std::string() : std::string("x")) + std::to_string(reward.amount);
}

void CardAlbumRewardPopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<CardAlbumRewardPopup>();
            platform::GameObject* tile = UiTemplate::Child(root, "CardAlbumItem", {0, 250}, {320, 420});
            BuildTile(*tile);
            popup->cardAlbumItem = tile->GetComponent<CardAlbumItem>();
            popup->txtReward = &UiTemplate::TextChild(root, "TxtReward", {0, -60}, {600, 70}, "Set reward")->gameObject();
            popup->rewardImg = UiTemplate::Child(root, "RewardImg", {0, -200}, {180, 180})->AddComponent<platform::Image>();
            popup->txtValueReward = UiTemplate::TextChild(root, "TxtValueReward", {0, -320}, {300, 70}, "");
            popup->btnClose = UiTemplate::ButtonChild(root, "BtnClose", {0, -480}, {300, 110});
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void CardAlbumRewardPopup::Awake() {
    // Keeps a repeated call from adding a second listener to the close button.
    if (hooked_) return;
    if (btnClose) btnClose->onClick.AddListener(this, &CardAlbumRewardPopup::OnClickClose);
    hooked_ = true;
}

void CardAlbumRewardPopup::OnDestroy() {
    if (_tween.IsActive()) _tween.Kill();
    if (!hooked_) return;
    if (btnClose) btnClose->onClick.RemoveListener(this, &CardAlbumRewardPopup::OnClickClose);
    hooked_ = false;
}

void CardAlbumRewardPopup::OnDisable() {
    // A disabled popup must not go on revealing parts; IsPresentationDone stays false if it is
    // stopped midway.
    if (_tween.IsActive()) _tween.Kill();
}

void CardAlbumRewardPopup::Init(CardAlbumData* cardAlbumData, std::function<void()> actionClose) {
    if (_tween.IsActive()) _tween.Kill();
    _cardAlbumData = cardAlbumData;
    _actionClose = std::move(actionClose);
    // The instance is reused, so without this reset the close tap of the second set would be
    // ignored.
    _isRuningAnimHide = false;
    _presentationDone = false;
    // The true marks the tile as made for the claim, without which its Show does nothing and never
    // reports.
    if (CardAlbumItem* tile = cardAlbumItem.Get()) tile->Init(cardAlbumData, nullptr, true);

    CardCollectionAlbum* album = cardCollectionAlbum;
    // Lookup order: the album assigned to the popup, then the one in the set's own configuration,
    // then the global configuration.
    if (!album && cardAlbumData && cardAlbumData->cardConfig) album = &cardAlbumData->cardConfig->cardCollectionAlbum;
    if (!album)
        if (CardConfigSO* config = CardConfig::Config()) album = &config->cardCollectionAlbum;
    if (cardAlbumData) {
        const Reward& reward = cardAlbumData->GetReward();
        if (platform::Image* image = rewardImg.Get(); image && album) image->SetSprite(album->GetSpriteReward(reward.type));
        if (platform::Text* text = txtValueReward.Get()) text->SetText(RewardValueText(reward));
    }
    CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
}

void CardAlbumRewardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::card_set_reward);
    SetShown(btnClose, false);
    SetShown(txtValueReward, false);
    SetShown(rewardImg, false);
    SetShown(txtReward, false);
    _presentationDone = false;
    if (_tween.IsActive()) _tween.Kill();

    // The tile's completion first; whichever comes first, its report or the bound, goes on.
    auto once = std::make_shared<bool>(false);
    platform::Ref<CardAlbumRewardPopup> self(this);
    auto afterTile = [self, once] {
        if (*once) return;
        *once = true;
        // The popup may have been destroyed or hidden by the time the tile reports, and then
        // nothing is revealed.
        if (CardAlbumRewardPopup* popup = self.Get(); popup && popup->gameObject().activeInHierarchy())
            popup->PopIn();
    };
    CardAlbumItem* tile = cardAlbumItem.Get();
    if (!tile || !_cardAlbumData) {
        afterTile();
        return;
    }
    // The bound is stored before the tile starts. If the tile reports at once, PopIn replaces this
    // sequence; in the reverse order the bound would overwrite the reveal's sequence.
    _tween = platform::Tweens::Sequence(this);
    _tween.AppendInterval(TileShowBoundSeconds).AppendCallback(afterTile);
    tile->Show(afterTile);
}

void CardAlbumRewardPopup::PopIn() {
    if (_tween.IsActive()) _tween.Kill();
    _tween = platform::Tweens::Sequence(this);
    auto popIn = [this](platform::Transform* part) {
        if (!part) return;
        // Scaled to zero before it is activated, so the part does not flash at full size for a
        // frame.
        _tween.AppendCallback([part] {
            part->SetLocalScale({0, 0, 0});
            part->gameObject().SetActive(true);
        });
        _tween.Append(platform::DOScale(part, 1.f, timeZoomOut));
    };
    // Steps run one after another: at 0.3 s each, the caption grows from 0 to 0.3 s and the icon
    // from 0.3 to 0.6 s, then the amount and close button appear. A missing part is skipped and
    // takes no time.
    popIn(TransformOf(txtReward));
    popIn(TransformOf(rewardImg));
    platform::Ref<CardAlbumRewardPopup> self(this);
    _tween.AppendCallback([self] {
        CardAlbumRewardPopup* popup = self.Get();
        if (!popup) return;
        SetShown(popup->txtValueReward, true);
        SetShown(popup->btnClose, true);
        popup->_presentationDone = true;
    });
}

void CardAlbumRewardPopup::OnClickClose() {
    if (_isRuningAnimHide) return;
    _isRuningAnimHide = true;
    // The exchange empties the stored action as it is handed over, so the popup cannot run it a
    // second time or keep its captures alive.
    Hide(std::exchange(_actionClose, nullptr));
}
