/*
 * Shows the collection's rewards in two steps driven by _stage, which goes 0, 1, 2 and is set back
 * to 0 by Init alone, so Init has to run before each showing. Init fills and hides the cells and
 * picks the season's look; OnShow plays the opening effects and starts a routine that reveals the
 * row at the end of the frame. OnClickContinue1 then shrinks the row and frees the badge, and
 * OnClickContinue2 hides the popup with the action given to Init. _laidOut links the steps: Init
 * fills it, LayOut sorts it, and the first tap shrinks the cells it names.
 */
#include "events/cards/ui/CardCompleteRewardPopup.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "events/cards/ui/CardAlbumUiUtils.h"
#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/stamp_card/ui/StampCardPackMarker.h"
#include "events/cards/ui/BadgeRotateController.h"
#include "events/cards/ui/HoveringItem.h"
#include "events/cards/ui/RewardItem.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/profile/ProfileConfig.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/CloudSyncService.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using card_album_ui::SetShown;

constexpr int CellCount = 3;

// A missing part is skipped, so callers can pass the result of TransformOf without a check of
// their own.
void SetScale(platform::Transform* part, float scale) {
    if (part) part->SetLocalScale({scale, scale, scale});
}
template <class T>
platform::Transform* TransformOf(const platform::Ref<T>& part) {
    T* got = part.Get();
    return got ? &got->transform() : nullptr;
}

}  // namespace

const char* CardCompleteRewardPopup::TitleTerm(bool normalProcess, bool oldSeason) {
    if (normalProcess) return oldSeason ? "CA2_CPL_CHEST_RW_TITLE" : "CA3_CPL_CHEST_RW_TITLE";
    return oldSeason ? "CA2_GRAND_BADGE_RW_TITLE" : "CA3_GRAND_BADGE_RW_TITLE";
}

void CardCompleteRewardPopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<CardCompleteRewardPopup>();
            popup->title = UiTemplate::TextChild(root, "Title", {0, 560}, {800, 120}, "");
            popup->fxStart = UiTemplate::Child(root, "FxStart", {0, 200}, {600, 600})->AddComponent<platform::ParticleSystem>();
            for (auto* season : {&popup->season1, &popup->season2}) {
                const std::string name = season == &popup->season1 ? "Season1" : "Season2";
                platform::GameObject* look = UiTemplate::Child(root, name, {0, 150}, {600, 600});
                season->fxNormal = UiTemplate::Child(*look, "FxNormal", {0, 0}, {600, 600});
                season->fxGrand = UiTemplate::Child(*look, "FxGrand", {0, 0}, {600, 600});
            }
            // Places and cells have separate parents with the same origin, so LayOut can move a
            // cell to any place without moving the place itself.
            platform::GameObject* places = UiTemplate::Child(root, "ListPosRewardItem", {0, 100}, {900, 300});
            platform::GameObject* cells = UiTemplate::Child(root, "RewardItems", {0, 100}, {900, 300});
            for (int i = 0; i < CellCount; ++i) {
                // The offset runs from the middle cell: indices 0, 1 and 2 give x = -280, 0 and
                // 280, which leaves 60 units between cells 220 wide.
                const float x = -280.f + 280.f * static_cast<float>(i);
                popup->listPosRewardItem.emplace_back(
                    &UiTemplate::Child(*places, "Pos" + std::to_string(i), {x, 0}, {10, 10})->transform());
                platform::GameObject* cell = UiTemplate::Child(*cells, "RewardItem" + std::to_string(i), {x, 0}, {220, 220});
                auto* item = cell->AddComponent<RewardItem>();
                item->img = UiTemplate::Child(*cell, "Img", {0, 20}, {180, 180})->AddComponent<platform::Image>();
                item->txtValue = UiTemplate::TextChild(*cell, "TxtValue", {0, -90}, {200, 50}, "");
                item->stampCardMarker = StampCardPackMarker::Build(*cell);
                popup->rewardItems.emplace_back(item);
                cell->SetActive(false);
            }
            // The badge's place in the row: a holder that floats, holding the turnable badge.
            platform::GameObject* fly = UiTemplate::Child(root, "RootBadgeFly", {0, 100}, {260, 260});
            // The hovering sits on the outer holder and the animator on its child. LayOut moves
            // the outer one to a place in the row, while Init recentres the inner one.
            fly->AddComponent<HoveringItem>();
            platform::GameObject* animated = UiTemplate::Child(*fly, "RootAnimatorBadge", {0, 0}, {260, 260});
            popup->rootAnimatorBadge = UiTemplate::RectOf(*animated);
            popup->badgeAnimator = animated->AddComponent<platform::Animator>();
            platform::GameObject* holder = UiTemplate::Child(*animated, "BadgeHolder", {0, 0}, {260, 260});
            holder->AddComponent<platform::Image>();  // takes the finger that turns the badge
            popup->badgeRotateController = holder->AddComponent<BadgeRotateController>();
            fly->SetActive(false);
            popup->rootBadgeFly = fly;
            // Both Continue buttons stand on the same spot, so only one may be active at a time.
            // The first has an empty label of its own and a separate text child, which lets the
            // text scale without the button.
            popup->btnContinue1 = UiTemplate::KitButtonChild(root, "BtnContinue1", {0, -500}, {360, 120}, "");
            popup->txtContinue1 =
                &UiTemplate::TextChild(popup->btnContinue1->gameObject(), "TxtContinue1", {0, 0}, {340, 100}, "Continue")
                     ->gameObject();
            popup->btnContinue2 = UiTemplate::KitButtonChild(root, "BtnContinue2", {0, -500}, {360, 120}, "Continue");
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void CardCompleteRewardPopup::Awake() {
    hookContinue1_.Bind(btnContinue1.Get(), this, &CardCompleteRewardPopup::OnClickContinue1);
    hookContinue2_.Bind(btnContinue2.Get(), this, &CardCompleteRewardPopup::OnClickContinue2);
}

void CardCompleteRewardPopup::OnDestroy() {
    hookContinue1_.Unbind();
    hookContinue2_.Unbind();
    KillTweens();
}

// The instance is reused, so tweens of one showing must not run on into the next.
void CardCompleteRewardPopup::OnDisable() { KillTweens(); }

void CardCompleteRewardPopup::KillTweens() {
    if (_tween.IsActive()) _tween.Kill();
    if (_tweenTitle.IsActive()) _tweenTitle.Kill();
}

// Looks in the popup's own album first, then in its configuration, then in the shared one. The
// result can be null; Init then uses empty sprite names and the normal look.
CardCollectionAlbum* CardCompleteRewardPopup::Album() const {
    if (cardCollectionAlbum) return cardCollectionAlbum;
    CardConfigSO* config = cardConfig ? cardConfig : CardConfig::Config();
    return config ? &config->cardCollectionAlbum : nullptr;
}

// In a Badge reward the amount is not a count but the badge's enum value: an amount of 4 means the
// badge type whose value is 4. Only the first such reward counts.
BadgeType CardCompleteRewardPopup::GetBadgeTypeReward() const {
    for (const Reward& reward : _rewards)
        if (reward.type == Reward::Type::Badge) return static_cast<BadgeType>(reward.amount);
    platform::Debug::LogError(MissingBadgeError);
    return BadgeType::CAGrand;
}

void CardCompleteRewardPopup::Init(std::function<void()> actionHide, std::vector<Reward> rewards) {
    KillTweens();
    // A routine left from an earlier showing would lay out the new rewards too early, so it is
    // stopped before the lists change.
    if (_layout) StopCoroutine(_layout);
    _layout = {};
    _actionHide = std::move(actionHide);
    _rewards = std::move(rewards);
    _laidOut.clear();
    _isLaidOut = false;
    _stage = 0;
    CardCollectionAlbum* album = Album();

    // One cell per reward, in list order; cells beyond the list stay hidden and rewards beyond
    // the cells are not shown (the template has too few places for them).
    for (size_t i = 0; i < rewardItems.size(); ++i) {
        RewardItem* cell = rewardItems[i].Get();
        if (!cell) continue;
        cell->gameObject().SetActive(false);
        // OnClickContinue1 shrinks the cells to zero, so a reused cell has to get its full size
        // back here.
        SetScale(&cell->transform(), 1.f);
        // The cell is already hidden at this point. After a list of three, a list of two therefore
        // leaves the third cell off and out of _laidOut.
        if (i >= _rewards.size()) continue;
        const Reward& reward = _rewards[i];
        cell->Init(reward.type, album ? album->GetSpriteReward(reward.type) : std::string(), reward.amount);
        _laidOut.emplace_back(cell, reward);
    }
    if (_rewards.size() > rewardItems.size())
        platform::Debug::LogError("CardCompleteRewardPopup: " + std::to_string(_rewards.size()) +
                                  " collection rewards but " + std::to_string(rewardItems.size()) +
                                  " cells; the rest are granted but not shown");

    _isNormalProcess = album ? album->IsNormalProcess() : true;
    SetShown(btnContinue1, false);
    SetShown(btnContinue2, false);
    // Undoes the shrinking of the last showing's first Continue.
    SetScale(TransformOf(txtContinue1), 1.f);

    const bool oldSeason = CardConfigSO::InforRewardInOldEvent();
    if (platform::Text* text = title.Get()) {
        text->SetText(TMPLocalizeUtils::GetLocalizedString(TitleTerm(_isNormalProcess, oldSeason)));
        text->SetNativeSize();
    }
    // All four glows go off first, because the earlier showing may have used another season or
    // process. Then exactly one is chosen: a normal reward in the old season lights
    // season1.fxNormal, a grand one in the new season lights season2.fxGrand.
    for (CardCompleteRewardSeason* season : {&season1, &season2}) {
        SetShown(season->fxNormal, false);
        SetShown(season->fxGrand, false);
    }
    CardCompleteRewardSeason& look = oldSeason ? season1 : season2;
    SetShown(_isNormalProcess ? look.fxNormal : look.fxGrand, true);

    if (BadgeRotateController* badge = badgeRotateController.Get()) {
        badge->Init(profileConfig ? profileConfig : ProfileConfig::Instance(), GetBadgeTypeReward(), false);
        // The badge cannot be turned while it stands in the row; OnClickContinue1 allows it, and
        // also switches the animator back on.
        badge->CanControl = false;
    }
    if (platform::Animator* animator = badgeAnimator.Get()) animator->SetEnabled(false);
    SetShown(rootBadgeFly, false);
    if (platform::RectTransform* animated = rootAnimatorBadge.Get()) {
        // Clears any offset left on the badge from before. The anchored position is set last, so
        // it decides where the badge sits in its holder.
        animated->SetPosition({0, 0, 0});
        animated->SetAnchoredPosition({0, 0});
    }
}

void CardCompleteRewardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::card_season_reward);
    if (platform::ParticleSystem* fx = fxStart.Get()) fx->Play();
    if (platform::Transform* text = TransformOf(title)) {
        // The title is scaled to zero before it is activated, so it never appears at full size
        // ahead of its tween.
        SetScale(text, 0.f);
        text->gameObject().SetActive(true);
        if (_tweenTitle.IsActive()) _tweenTitle.Kill();
        _tweenTitle = platform::DOScale(text, 1.f, TitleScaleSeconds);
    }
    // This routine also carries the delayed cloud sync, so stopping it early drops that sync as
    // well. The new routine starts its own.
    if (_layout) StopCoroutine(_layout);
    _layout = StartCoroutine(LayOutAtEndOfFrame());
}

platform::Routine CardCompleteRewardPopup::LayOutAtEndOfFrame() {
    co_await platform::WaitForEndOfFrame{};
    LayOut();
    co_await platform::WaitForSeconds{CloudSyncDelaySeconds};
    CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
}

void CardCompleteRewardPopup::LayOut() {
    SetShown(btnContinue1, true);
    if (platform::Transform* text = TransformOf(txtContinue1)) {
        if (_tween.IsActive()) _tween.Kill();
        _tween = platform::Tweens::Sequence(this);
        _tween.Append(platform::DOScale(text, 1.f, timeScaleBtn));
    }
    // Ascending reward type, whatever the list's order; equal types keep it.
    std::stable_sort(_laidOut.begin(), _laidOut.end(),
                     [](const auto& a, const auto& b) { return a.second.type < b.second.type; });
    // Stays false also when the badge lies beyond the last cell, since _laidOut holds only rewards
    // that got one. The badge type still comes from the whole list, so the floating badge is right
    // in that case too.
    bool badgePlaced = false;
    for (size_t i = 0; i < _laidOut.size(); ++i) {
        // The index is now the sorted position, not the cell's own number. Types 5, 1, 5 become 1,
        // 5, 5, so the second cell moves to the first place and the first cell to the second.
        auto& [cell, reward] = _laidOut[i];
        // An entry without a place keeps the position it has.
        platform::Transform* place = i < listPosRewardItem.size() ? listPosRewardItem[i].Get() : nullptr;
        if (place) cell->transform().SetPosition(place->position());
        // Only the first badge is swapped for the floating one; a second badge reward would show
        // as an ordinary cell.
        if (reward.type == Reward::Type::Badge && !badgePlaced) {
            // The turnable badge takes the badge cell's place.
            badgePlaced = true;
            cell->gameObject().SetActive(false);
            if (platform::GameObject* fly = rootBadgeFly.Get()) {
                if (place) fly->transform().SetPosition(place->position());
                fly->SetActive(true);
                if (HoveringItem* hovering = fly->GetComponent<HoveringItem>()) hovering->StartHovering();
            }
            continue;
        }
        cell->gameObject().SetActive(true);
    }
    // A list without its badge still shows the fallback badge, where the template put it.
    if (!badgePlaced) SetShown(rootBadgeFly, true);
    _isLaidOut = true;
}

void CardCompleteRewardPopup::OnClickContinue1() {
    // Taps after the first are ignored, as the row can be cleared only once per Init.
    if (_stage != 0) return;
    _stage = 1;
    // Also stops the title's tween, whose handle is used again below for the second button.
    KillTweens();
    _tween = platform::Tweens::Sequence(this);
    // The callback runs later, when the popup may be gone, so it holds a checked reference instead
    // of this.
    platform::Ref<CardCompleteRewardPopup> self(this);
    if (platform::Transform* text = TransformOf(txtContinue1)) _tween.Append(platform::DOScale(text, 0.f, timeScaleBtn));
    // Appended after the text's tween, so the second button starts to grow after timeScaleBtn, 0.5
    // seconds by default. Without the text there is nothing to wait for.
    _tween.AppendCallback([self] {
        CardCompleteRewardPopup* popup = self.Get();
        if (!popup) return;
        if (platform::Transform* next = TransformOf(popup->btnContinue2)) {
            SetScale(next, 0.f);
            next->gameObject().SetActive(true);
            popup->_tweenTitle = platform::DOScale(next, 1.f, popup->timeScaleBtn);
        }
    });
    // Inserted at time zero, the cells shrink together with the text instead of after it. The
    // floating badge is not in _laidOut, so it keeps its size and is left alone on the screen.
    for (auto& entry : _laidOut)
        _tween.Insert(0.f, platform::DOScale(&entry.first->transform(), 0.f, timeScaleReward));
    SetShown(btnContinue1, false);
    if (BadgeRotateController* badge = badgeRotateController.Get()) badge->CanControl = true;
    if (platform::Animator* animator = badgeAnimator.Get()) animator->SetEnabled(true);
}

void CardCompleteRewardPopup::OnClickContinue2() {
    // Closing is possible only from the badge step, and a second tap finds stage 2 and does
    // nothing.
    if (_stage != 1) return;
    _stage = 2;
    // The exchange empties _actionHide, so the reused popup does not keep an action that has
    // already been handed over.
    Hide(std::exchange(_actionHide, nullptr));
}
