/*
 * Runs a two-step confirmation on a single panel whose text is swapped between steps, then starts
 * the account reset. Two flags steer it: _isConfirmed says which step is showing, and _isClicked
 * locks confirming and closing once a reset or a hide has begun. The block panel covers the
 * buttons during a switch or a reset. Each show returns all of this to the first step, while a
 * reset that did not go through only lifts the lock, so the second step stays up.
 */
#include "home/account/DeleteSavePopup.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/WaitingResponseManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/AccountResetService.h"
#include "player_data/cloud/AppServices.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

void DeleteSavePopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<DeleteSavePopup>();
            platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {640, 720});
            popup->cgPanel = panel->AddComponent<platform::CanvasGroup>();
            popup->txtTitle = UiTemplate::TextChild(*panel, "TxtTitle", {0, 280}, {600, 100}, "Delete data");
            // Left empty here because Init writes the localized text on every show.
            popup->txtContent = UiTemplate::TextChild(*panel, "TxtContent", {0, 40}, {560, 300}, "");
            popup->btnConfirm = UiTemplate::KitButtonChild(*panel, "BtnConfirm", {0, -240}, {300, 100}, "OK");
            popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {280, 320}, {80, 80}, "X");
            // Last, so it lies over everything and swallows the touches while shown.
            platform::GameObject* block = UiTemplate::Child(root, "BlockPanel", {0, 0}, {4000, 4000});
            // A child of the root, not of the panel, so the panel's scaling and fading leave it
            // alone. It starts inactive, or it would cover the buttons from the start.
            block->SetActive(false);
            popup->blockPanel = block;
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void DeleteSavePopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &DeleteSavePopup::OnClose);
    hookConfirm_.Bind(btnConfirm.Get(), this, &DeleteSavePopup::OnConfirm);
}

void DeleteSavePopup::OnDestroy() {
    hookClose_.Unbind();
    hookConfirm_.Unbind();
    KillAnim();
}

// Init runs on every show because Close leaves _isClicked set: without it a popup shown again
// would ignore its buttons.
void DeleteSavePopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    Init();
}

void DeleteSavePopup::Init() {
    // A switch cut short by the last hide must not leave the panel faded out.
    KillAnim();
    if (platform::CanvasGroup* group = cgPanel.Get()) {
        group->SetAlpha(1.f);
        group->transform().SetLocalScale({1, 1, 1});
    }
    // The block is normally lowered when a switch finishes its show half; a switch killed above
    // may never get there, so it is lowered here too.
    if (blockPanel) blockPanel->SetActive(false);
    _isClicked = false;
    _isConfirmed = false;
    DeleteSavedGameText();
}

void DeleteSavePopup::DeleteSavedGameText() {
    if (txtContent) txtContent->SetText(TMPLocalizeUtils::GetLocalizedString("DELETE_DESC"));
}

void DeleteSavePopup::AreYouSureText() {
    if (txtContent) txtContent->SetText(TMPLocalizeUtils::GetLocalizedString("DELETE_CONFIRM"));
}

// The first press only moves to the second step; a press there takes the lock and starts the
// reset. Presses made while locked are dropped.
void DeleteSavePopup::OnConfirm() {
    if (_isClicked) return;
    try {
        if (!_isConfirmed) {
            // The switch reads _isConfirmed to pick the next text, so the flag changes after the
            // call. Here it is still false, which selects the "are you sure" text; set earlier,
            // the first text would come back.
            PlayAnimSwitch();
            _isConfirmed = true;
            return;
        }
        _isClicked = true;
        if (blockPanel) blockPanel->SetActive(true);
        // Nothing awaits this task, so ResetFlow catches and logs a failed reset itself.
        ResetFlow().Forget();
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[DeleteSavePopup] Error: ") + error.what());
    }
}

platform::Task<> DeleteSavePopup::ResetFlow() {
    // The popup can be destroyed while the reset is awaited, so the code after the await reaches
    // it through this reference and not through this.
    platform::Ref<DeleteSavePopup> self(this);
    std::optional<WaitingResponseManager::WaitingRequest> request;
    if (WaitingResponseManager* waiting = WaitingResponseManager::I()) request = waiting->Begin(WaitingReason::DeleteData);

    bool failed = false;
    bool cloudKept = false;
    try {
        // A missing service is thrown into the catch below, so it ends like any other failed
        // reset, with the popup unlocked.
        AccountResetService* reset = AppServices::AccountReset();
        if (!reset) throw platform::InvalidOperationException("the account reset service is not initialised");
        // The local wipe must not run when the cloud copy stays: the next sign-in would bring the
        // "deleted" progress back, and the player was told everything is gone.
        const AccountResetOutcome outcome = co_await reset->ResetAllAsync(/*continueIfCloudDeleteFails=*/false);
        cloudKept = outcome == AccountResetOutcome::CloudDeleteFailed;
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[DeleteSavePopup] Reset failed: ") + error.what());
        failed = true;
    }

    // Ended before the popup is checked, so the waiting request is closed on success, on failure
    // and when the popup is gone. It is empty if there was no manager to begin it.
    if (request)
        if (WaitingResponseManager* waiting = WaitingResponseManager::I()) waiting->EndWaitTime(*request, nullptr);

    DeleteSavePopup* popup = self.Get();
    if (!popup || !(failed || cloudKept)) co_return;  // success: the reset restarts the game
    if (cloudKept) {
        platform::Debug::LogWarning("[DeleteSavePopup] The cloud copy was not deleted; nothing was erased");
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString("DELETE_CLOUD_FAILED"),
                                CloudDeleteFailedTooltipSeconds);
    }
    // _isConfirmed stays true, so the next confirm starts the reset again without another switch.
    popup->_isClicked = false;
    if (popup->blockPanel) popup->blockPanel->SetActive(false);
}

void DeleteSavePopup::OnClose() {
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::delete_data))
        feature->SetFirstAction(FeatureAction::close);
    Metricove::PushFeatureClose(FeatureType::delete_data);
    if (!_isConfirmed) {
        Close();
        return;
    }
    // Same order as in OnConfirm: the flag is still true during the call, which selects the first
    // step's text.
    PlayAnimSwitch();
    _isConfirmed = false;
}

// Shares its lock with the reset, so it does nothing while one runs; the lock it takes lasts until
// Init on the next show.
void DeleteSavePopup::Close() {
    if (_isClicked) return;
    _isClicked = true;
    Hide();
}

// Fades the panel out, swaps the text while it is invisible, then fades it back in. The block
// stays up for both halves, 0.2 + 0.2 = 0.4 seconds.
void DeleteSavePopup::PlayAnimSwitch() {
    if (blockPanel) blockPanel->SetActive(true);
    // Copied now because the callers flip _isConfirmed right after this call, before an animated
    // hide completes.
    const bool leavingConfirm = _isConfirmed;
    platform::Ref<DeleteSavePopup> self(this);
    PlayAnimHide([self, leavingConfirm] {
        DeleteSavePopup* popup = self.Get();
        if (!popup) return;
        if (leavingConfirm)
            popup->DeleteSavedGameText();
        else
            popup->AreYouSureText();
        popup->PlayAnimShow([self] {
            if (DeleteSavePopup* shown = self.Get())
                if (shown->blockPanel) shown->blockPanel->SetActive(false);
        });
    });
}

void DeleteSavePopup::PlayAnimHide(std::function<void()> onComplete) {
    KillAnim();
    platform::CanvasGroup* group = cgPanel.Get();
    // Without a canvas group the callback runs at once, so the text still changes and the block is
    // still lowered, just without animation.
    if (!group) {
        if (onComplete) onComplete();
        return;
    }
    group->transform().SetLocalScale({1, 1, 1});
    group->SetAlpha(1.f);
    anim_ = platform::Tweens::Sequence();
    anim_.SetTarget(this);
    // Join runs the fade alongside the scale, so the half lasts 0.2 seconds, not 0.4.
    anim_.Append(platform::DOScale(&group->transform(), 0.9f, AnimSeconds).SetEase(platform::Ease::InBack))
        .Join(platform::DOFade(group, 0.f, AnimSeconds).SetEase(platform::Ease::Linear))
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

void DeleteSavePopup::PlayAnimShow(std::function<void()> onComplete) {
    // Not killed first: a switch starts the show from the completion of its own hide.
    platform::CanvasGroup* group = cgPanel.Get();
    if (!group) {
        if (onComplete) onComplete();
        return;
    }
    // Starts from the values the hide ends on, scale 0.9 and alpha 0, so the two halves meet
    // without a jump.
    group->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
    group->SetAlpha(0.f);
    // Replaces the finished hide in anim_, so KillAnim can stop this half as well.
    anim_ = platform::Tweens::Sequence();
    anim_.SetTarget(this);
    anim_.Append(platform::DOScale(&group->transform(), 1.f, AnimSeconds).SetEase(platform::Ease::OutBack))
        .Join(platform::DOFade(group, 1.f, AnimSeconds).SetEase(platform::Ease::Linear))
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

void DeleteSavePopup::KillAnim() {
    if (anim_.IsActive()) anim_.Kill();
}
