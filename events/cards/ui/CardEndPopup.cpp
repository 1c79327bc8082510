/*
 * Ends an album season from either of two popups, which share ContinueEndSeason. That method opens
 * the waiting packs, reads what is unclaimed, and then either hands over to the unclaimed reward
 * popup or resets the season itself. The opener's closeAction must run once, so each path gives it
 * to a single owner: the popup being hidden or the reward popup. _isClosing marks a popup whose
 * end has begun and blocks further taps until the next OnShow.
 */
#include "events/cards/ui/CardEndPopup.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumUiUtils.h"
#include "events/cards/ui/CardUnclaimRewardPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/CloudSyncService.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using card_album_ui::SetShown;

constexpr const char* LogTag = "[CardEndPopup] ";

// The parts both end popups share: a title, a caption and Continue.
void BuildCommon(platform::GameObject& root, platform::Ref<KitButton>& btnContinue) {
    UiTemplate::TextChild(root, "Title", {0, 560}, {800, 120}, "The album season has ended");
    UiTemplate::TextChild(root, "Caption", {0, -300}, {800, 80}, "Your unclaimed rewards are waiting");
    btnContinue = UiTemplate::KitButtonChild(root, "BtnContinue", {0, -500}, {360, 120}, "Continue");
}



}  // namespace

bool CardEndPopup::ContinueEndSeason(FrameBase& endPopup, CardConfigSO* config, std::function<void()> closeAction) {
    CardConfigSO* cfg = config ? config : CardConfig::Config();
    if (!cfg) {
        platform::Debug::LogError(std::string(LogTag) + "no card configuration; the season cannot end here");
        endPopup.Hide(std::move(closeAction));
        return false;
    }
    // The packs are opened before the rewards are read, so that the cards they give count towards
    // sets and stars.
    cfg->SilentClaimCardPackEndSeason();
    int32_t stars = 0;
    // False only reads the rewards; the fallback below passes true to grant them. The star count
    // comes back through the first argument.
    const std::vector<Reward> rewards = cfg->GetEndSeasonReward(stars, false);
    // Stars alone are enough to go on: an empty list with 12 stars still opens the reward popup.
    if (rewards.empty() && stars == 0) {
        cfg->cardCollectionAlbum.ResetSeason();
        endPopup.Hide(std::move(closeAction));
        return false;
    }
    // From here closeAction lives only inside this lambda, and the sync starts after it has run.
    // The lambda is passed on as a copy, so it is still whole for the fallback.
    auto afterRewards = [closeAction = std::move(closeAction)] {
        if (closeAction) closeAction();
        CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
    };
    FrameManager* frames = FrameManager::Instance();
    CardUnclaimRewardPopup* popup =
        frames ? frames->Push<CardUnclaimRewardPopup>([&afterRewards](CardUnclaimRewardPopup* shown) {
            shown->Init(afterRewards);
        })
               : nullptr;
    if (!popup) {
        // Without the popup the season still ends: everything is granted, only not shown.
        platform::Debug::LogError(std::string(LogTag) +
                                  "the unclaimed reward popup could not open; the rewards are granted unseen");
        // The grant has to come before the reset, because the rewards are worked out from the
        // season's state. The count is needed only as an argument.
        int32_t granted = 0;
        cfg->GetEndSeasonReward(granted, true);
        cfg->cardCollectionAlbum.ResetSeason();
        endPopup.Hide(afterRewards);
        return false;
    }
    // Hides without an action, since the reward popup now holds it and would otherwise run it a
    // second time.
    endPopup.Hide();
    return true;
}

void CardEndPopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<CardEndPopup>();
            popup->cardOldSeasonGroup = UiTemplate::Child(root, "CardOldSeasonGroup", {0, 150}, {900, 700});
            UiTemplate::TextChild(*popup->cardOldSeasonGroup, "Season", {0, 0}, {800, 80}, "Season 2");
            popup->cardNewSeasonGroup = UiTemplate::Child(root, "CardNewSeasonGroup", {0, 150}, {900, 700});
            UiTemplate::TextChild(*popup->cardNewSeasonGroup, "Season", {0, 0}, {800, 80}, "Season 3");
            // Both looks start hidden; OnShow turns on exactly one.
            popup->cardOldSeasonGroup->SetActive(false);
            popup->cardNewSeasonGroup->SetActive(false);
            BuildCommon(root, popup->btnContinue);
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void CardEndPopup::Awake() { hookContinue_.Bind(btnContinue.Get(), this, &CardEndPopup::OnClickContinue); }

void CardEndPopup::OnDestroy() { hookContinue_.Unbind(); }

void CardEndPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    _isClosing = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
    const CardConfigSO* config = cardConfig ? cardConfig : CardConfig::Config();
    // Without a configuration this is false, so the new season's look is shown.
    const bool old = config && config->IsEndOldEvent();
    SetShown(cardOldSeasonGroup, old);
    SetShown(cardNewSeasonGroup, !old);
}

// A hide that did not start with Continue adds closeAction after onCompleted, so the opener is
// still told. After a Continue tap the flag is already set and the call passes straight through,
// because ContinueEndSeason was given the action itself.
void CardEndPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    if (_isClosing) return FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
    _isClosing = true;
    FrameBase::Hide(card_album_ui::Then(std::move(onCompleted), closeAction), instant, holdCallback);
}

void CardEndPopup::OnClickContinue() {
    if (_isClosing) return;
    // Set before the call, so that a second tap cannot end the season again and the hide inside
    // does not add closeAction twice.
    _isClosing = true;
    ContinueEndSeason(*this, cardConfig, closeAction);
}

void CardEndPopupSeason2::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<CardEndPopupSeason2>();
            BuildCommon(root, popup->btnContinue);
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void CardEndPopupSeason2::Awake() { hookContinue_.Bind(btnContinue.Get(), this, &CardEndPopupSeason2::OnClickContinue); }

void CardEndPopupSeason2::OnDestroy() { hookContinue_.Unbind(); }

void CardEndPopupSeason2::OnShow(std::function<void()> onCompleted, bool instant) {
    _isClosing = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
}

// Here the action is taken out of the member, so a repeated hide, or one that follows Continue,
// finds it empty and runs only onCompleted.
void CardEndPopupSeason2::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    _isClosing = true;
    FrameBase::Hide(card_album_ui::Then(std::move(onCompleted), std::exchange(closeAction, nullptr)), instant, holdCallback);
}

void CardEndPopupSeason2::OnClickContinue() {
    if (_isClosing) return;
    _isClosing = true;
    // Emptying closeAction first leaves nothing for this popup's own Hide to add.
    CardEndPopup::ContinueEndSeason(*this, cardConfig, std::exchange(closeAction, nullptr));
}
