/*
 * Pays out a finished season and then shows the result through a small state machine driven by
 * tween callbacks. Init has to run first: it collects the rewards, fills the cells, leaves the
 * captions and the star at scale 0 and picks the state OnShow starts from. Each step sets _isAnim
 * and hides Continue, and the callbacks of its sequences undo both, so control passes from tween
 * to tap to tween. _closeAction is moved out when the popup hides, whether through HideAndClose or
 * through Hide, so it is handed on once per Init.
 */
#include "events/cards/ui/CardUnclaimRewardPopup.h"

#include <string>
#include <utility>

#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/BadgeRotateController.h"
#include "events/cards/ui/CardAlbumUiUtils.h"
#include "events/cards/ui/RewardItem.h"
#include "home/profile/ProfileConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using card_album_ui::SetShown;

// The length of the cell row built in RegisterTemplate. The later code goes by rewardItems.size(),
// so it copes with another count, but the x positions are worked out for four.
constexpr int CellCount = 4;

platform::Transform* TransformOf(platform::GameObject* object) { return object ? &object->transform() : nullptr; }
template <class T>
platform::Transform* TransformOf(const platform::Ref<T>& part) {
    T* got = part.Get();
    return got ? &got->transform() : nullptr;
}
// A non-template overload wins over the template on an exact match, so game object refs go through
// the null-checking pointer version above.
platform::Transform* TransformOf(const platform::Ref<platform::GameObject>& part) { return TransformOf(part.Get()); }

// Null is accepted, so the result of TransformOf can be passed straight in when a part is missing.
void SetScale(platform::Transform* part, float scale) {
    if (part) part->SetLocalScale({scale, scale, scale});
}



}  // namespace

// Every type not listed here gets the normal glow in RunRewardStep, so a new grand badge has to be
// added to this test.
bool CardUnclaimRewardPopup::IsGrandBadge(BadgeType type) {
    return type == BadgeType::CAGrand || type == BadgeType::HobbyGrand || type == BadgeType::FallGrand;
}

void CardUnclaimRewardPopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<CardUnclaimRewardPopup>();
            // The title and captions are kept as game objects, not as texts: later code only
            // scales, shows and hides them.
            popup->title = &UiTemplate::TextChild(root, "Title", {0, 560}, {800, 120}, "Season rewards")->gameObject();
            popup->txtClaimStarToCoin =
                &UiTemplate::TextChild(root, "TxtClaimStarToCoin", {0, -300}, {800, 80},
                                       "Your card stars turn into coins")
                     ->gameObject();
            // Sits at the same spot as TxtClaimStarToCoin, so the two must not be visible
            // together; the reward step shrinks one away before it grows the other.
            popup->txtClaimReward =
                &UiTemplate::TextChild(root, "TxtClaimReward", {0, -300}, {800, 80}, "Rewards you had not claimed")
                    ->gameObject();
            popup->starItem = RewardItem::Build(root, "StarItem", {0, 150});
            platform::GameObject* cells = UiTemplate::Child(root, "RewardItems", {0, 150}, {1000, 300});
            for (int i = 0; i < CellCount; ++i) {
                // The x positions run -330, -110, 110 and 330, which centres four cells on the
                // row.
                RewardItem* cell =
                    RewardItem::Build(*cells, "RewardItem" + std::to_string(i), {-330.f + 220.f * static_cast<float>(i), 0});
                cell->gameObject().SetActive(false);
                popup->rewardItems.emplace_back(cell);
            }
            // The badge holder above the cells, its two glows behind it.
            platform::GameObject* badge = UiTemplate::Child(root, "BadgeHolder", {0, 380}, {260, 260});
            popup->fxBadgeNormal = UiTemplate::Child(*badge, "FxBadgeNormal", {0, 0}, {360, 360});
            popup->fxBadgeGrand = UiTemplate::Child(*badge, "FxBadgeGrand", {0, 0}, {360, 360});
            badge->AddComponent<platform::Image>();  // takes the finger that would turn the badge
            popup->badgeRotateController = badge->AddComponent<BadgeRotateController>();
            popup->fxBadgeNormal->SetActive(false);
            popup->fxBadgeGrand->SetActive(false);
            // The holder stays inactive until RunRewardStep finds a badge index; the glows are its
            // children and need it active to be seen.
            badge->SetActive(false);
            popup->btnContinue = UiTemplate::KitButtonChild(root, "BtnContinue", {0, -500}, {360, 120}, "Continue");
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void CardUnclaimRewardPopup::Awake() {
    hookContinue_.Bind(btnContinue.Get(), this, &CardUnclaimRewardPopup::OnClickContinue);
}

void CardUnclaimRewardPopup::OnDestroy() {
    hookContinue_.Unbind();
    KillTweens();
}

void CardUnclaimRewardPopup::OnDisable() { KillTweens(); }

// Stops whichever of the four sequences still runs. It leaves _isAnim and _state alone, so callers
// set those themselves.
void CardUnclaimRewardPopup::KillTweens() {
    for (platform::Sequence* tween : {&_tweenIntro, &_tweenStar, &_tweenReward, &_tweenCaption})
        if (tween->IsActive()) tween->Kill();
}

CardConfigSO* CardUnclaimRewardPopup::Config() const { return cardConfig ? cardConfig : CardConfig::Config(); }

// Must run before OnShow, which reads the _state chosen here. It is not a plain reset: each call
// collects the season's rewards and resets the season.
void CardUnclaimRewardPopup::Init(std::function<void()> closeAction) {
    KillTweens();
    _closeAction = std::move(closeAction);
    _state = StateStar;
    // Cleared here because a hide in the middle of a step kills the very sequences whose callbacks
    // would clear it.
    _isAnim = false;

    // Granted here, before anything shows: the popup only presents.
    CardConfigSO* config = Config();
    // An out parameter of GetEndSeasonReward. Without a configuration it stays 0 and the list
    // stays empty, so the popup starts on the reward step and closes itself there.
    _starAmount = 0;
    _listReward.clear();
    if (config)
        _listReward = config->GetEndSeasonReward(_starAmount, true);
    else
        platform::Debug::LogError("CardUnclaimRewardPopup: no card configuration; nothing to grant");
    CardCollectionAlbum* album = config ? &config->cardCollectionAlbum : nullptr;

    _badgeRewardIndex = -1;
    if (BadgeRotateController* badge = badgeRotateController.Get()) {
        badge->SetModelActive(false);
        badge->gameObject().SetActive(false);
    }
    SetShown(fxBadgeNormal, false);
    SetShown(fxBadgeGrand, false);

    // A cached popup keeps its cells' last fill: only what this season filled counts.
    _filled.assign(rewardItems.size(), false);
    for (size_t i = 0; i < rewardItems.size(); ++i) {
        RewardItem* cell = rewardItems[i].Get();
        if (i < _listReward.size()) {
            const Reward& reward = _listReward[i];
            // A badge is drawn on its own holder and leaves its cell unfilled. With coins, a badge
            // and coins again, cells 0 and 2 fill and the place of cell 1 stays empty.
            if (reward.type == Reward::Type::Badge) {
                _badgeRewardIndex = static_cast<int>(i);
                // For a badge reward the amount field carries the BadgeType, not a quantity.
                _badgeRewardType = static_cast<BadgeType>(reward.amount);
            } else if (cell) {
                cell->Init(reward.type, album ? album->GetSpriteReward(reward.type) : std::string(), reward.amount);
                _filled[i] = true;
            }
        }
        if (cell) cell->gameObject().SetActive(false);
    }
    // The badge may lie beyond the cells; it shows all the same.
    for (size_t i = rewardItems.size(); i < _listReward.size() && _badgeRewardIndex < 0; ++i) {
        // With four cells and a badge at index 5, the loop above ends at index 3 and this one
        // passes 4 and stops at 5. It does not run when a badge was already found.
        if (_listReward[i].type != Reward::Type::Badge) continue;
        _badgeRewardIndex = static_cast<int>(i);
        _badgeRewardType = static_cast<BadgeType>(_listReward[i].amount);
    }
    if (_badgeRewardIndex >= 0)
        if (BadgeRotateController* badge = badgeRotateController.Get())
            badge->Init(profileConfig ? profileConfig : ProfileConfig::Instance(), _badgeRewardType, false);

    if (RewardItem* star = starItem.Get()) {
        star->Init(Reward::Type::Star, album ? album->GetSpriteReward(Reward::Type::Star) : std::string(), _starAmount);
        // The star, its caption and the title start at scale 0 so that the intro in OnShow can
        // grow them.
        SetScale(&star->transform(), 0.f);
        star->gameObject().SetActive(true);
    }
    SetScale(TransformOf(txtClaimStarToCoin), 0.f);
    SetShown(txtClaimStarToCoin, true);
    SetScale(TransformOf(title), 0.f);
    SetShown(txtClaimReward, false);
    SetShown(btnContinue, false);

    // Has to follow GetEndSeasonReward, which collects the leftovers of the season being reset.
    if (config) config->cardCollectionAlbum.ResetSeason();
    // With no stars there is nothing to exchange, so OnShow goes directly to the reward step.
    if (_starAmount == 0) _state = StateReward;
}

void CardUnclaimRewardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::big_reward);
    if (_state == StateReward) {
        SetShown(starItem, false);
        RunRewardStep();
        return;
    }
    KillTweens();
    _isAnim = true;
    _tweenIntro = platform::Tweens::Sequence(this);
    // The first part that exists is appended and the rest join it, so all grow together even when
    // the title is missing. The callback then follows after one step, 0.5 by default.
    bool first = true;
    for (platform::Transform* part : {TransformOf(title), TransformOf(starItem), TransformOf(txtClaimStarToCoin)}) {
        if (!part) continue;
        if (first)
            _tweenIntro.Append(platform::DOScale(part, 1.f, timeScaleStarExchange));
        else
            _tweenIntro.Join(platform::DOScale(part, 1.f, timeScaleStarExchange));
        first = false;
    }
    // The callbacks hold a ref and look the popup up again when they fire, returning if it is
    // gone.
    platform::Ref<CardUnclaimRewardPopup> self(this);
    _tweenIntro.AppendCallback([self] {
        CardUnclaimRewardPopup* popup = self.Get();
        if (!popup) return;
        popup->_isAnim = false;
        SetShown(popup->btnContinue, true);
    });
}

void CardUnclaimRewardPopup::OnClickContinue() {
    if (_isAnim) return;
    switch (_state) {
        case StateStar:
            // The state moves on before the exchange has played; until the reward step ends,
            // _isAnim is what keeps a tap from reaching HideAndClose.
            _state = StateReward;
            RunStarExchange();
            break;
        case StateReward:
            HideAndClose();
            break;
        default:
            break;
    }
}

// Shrinks the star, swaps its content while it is at scale 0, grows it as coins, then shrinks it
// again. With the default step of 0.5 the swap comes at 0.5 and the reward step at 1.5.
void CardUnclaimRewardPopup::RunStarExchange() {
    _isAnim = true;
    SetShown(btnContinue, false);
    KillTweens();
    platform::Transform* star = TransformOf(starItem);
    const float step = timeScaleStarExchange;
    platform::Ref<CardUnclaimRewardPopup> self(this);
    _tweenStar = platform::Tweens::Sequence(this);
    if (star) _tweenStar.Append(platform::DOScale(star, 0.f, step));
    _tweenStar.AppendCallback([self] {
        CardUnclaimRewardPopup* popup = self.Get();
        if (!popup) return;
        if (RewardItem* cell = popup->starItem.Get()) {
            CardConfigSO* config = popup->Config();
            // One star is one coin: 30 stars show as 30 coins. This changes the display alone, as
            // the payout was settled in Init.
            cell->Init(Reward::Type::Coins,
                       config ? config->cardCollectionAlbum.GetSpriteReward(Reward::Type::Coins) : std::string(),
                       popup->_starAmount);
        }
    });
    if (star) {
        _tweenStar.Append(platform::DOScale(star, 1.f, step));
        _tweenStar.Append(platform::DOScale(star, 0.f, step));
    }
    _tweenStar.AppendCallback([self] {
        if (CardUnclaimRewardPopup* popup = self.Get()) popup->RunRewardStep();
    });
}

// Reached from OnShow when there were no stars, or from the last callback of _tweenStar.
void CardUnclaimRewardPopup::RunRewardStep() {
    if (_listReward.empty()) {
        // Only stars: nothing more to show.
        _isAnim = false;
        HideAndClose();
        return;
    }
    _isAnim = true;
    SetShown(btnContinue, false);
    for (size_t i = 0; i < rewardItems.size() && i < _filled.size(); ++i) {
        RewardItem* cell = rewardItems[i].Get();
        // Unfilled cells are skipped: those past the end of the list, and the one a badge would
        // have taken.
        if (!cell || !_filled[i]) continue;
        SetScale(&cell->transform(), 1.f);
        cell->gameObject().SetActive(true);
    }
    if (_badgeRewardIndex >= 0) {
        if (BadgeRotateController* badge = badgeRotateController.Get()) {
            badge->gameObject().SetActive(true);
            badge->SetModelActive(true);
        }
        const bool grand = IsGrandBadge(_badgeRewardType);
        SetShown(fxBadgeGrand, grand);
        SetShown(fxBadgeNormal, !grand);
    }
    // Runs from the star step's last callback: that sequence ends by itself.
    for (platform::Sequence* tween : {&_tweenReward, &_tweenCaption})
        if (tween->IsActive()) tween->Kill();
    const float step = timeScaleRewardOther;
    platform::Ref<CardUnclaimRewardPopup> self(this);
    // Two sequences run side by side. With a step of 0.5, this one lets taps through at 0.5, the
    // moment the other swaps the captions and shows Continue; the new caption is then still
    // growing until 1.0.
    _tweenReward = platform::Tweens::Sequence(this);
    _tweenReward.AppendInterval(step);
    _tweenReward.AppendCallback([self] {
        if (CardUnclaimRewardPopup* popup = self.Get()) popup->_isAnim = false;
    });
    _tweenCaption = platform::Tweens::Sequence(this);
    if (platform::Transform* caption = TransformOf(txtClaimStarToCoin))
        _tweenCaption.Append(platform::DOScale(caption, 0.f, step));
    _tweenCaption.AppendCallback([self] {
        CardUnclaimRewardPopup* popup = self.Get();
        if (!popup) return;
        SetShown(popup->txtClaimStarToCoin, false);
        SetScale(TransformOf(popup->txtClaimReward), 0.f);
        SetShown(popup->txtClaimReward, true);
        SetShown(popup->btnContinue, true);
    });
    if (platform::Transform* caption = TransformOf(txtClaimReward))
        _tweenCaption.Append(platform::DOScale(caption, 1.f, step));
    // Needed when the star step was skipped: the intro never ran, so the title is still at the
    // scale 0 Init gave it.
    if (platform::Transform* heading = TransformOf(title)) _tweenCaption.Join(platform::DOScale(heading, 1.f, step));
}

// Calls the base Hide directly and kills no tweens itself; with only stars it runs inside the last
// callback of _tweenStar.
void CardUnclaimRewardPopup::HideAndClose() {
    if (_state == StateClosing) return;
    _state = StateClosing;
    FrameBase::Hide(std::exchange(_closeAction, nullptr));
}

// Covers a hide that does not come from Continue: the close action is still chained to it, and the
// killed tweens cannot go on to start another step. If HideAndClose ran before, _closeAction is
// already empty.
void CardUnclaimRewardPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    _state = StateClosing;
    KillTweens();
    FrameBase::Hide(card_album_ui::Then(std::move(onCompleted), std::exchange(_closeAction, nullptr)), instant, holdCallback);
}
