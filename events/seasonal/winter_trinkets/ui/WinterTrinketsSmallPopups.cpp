// The Winter Trinkets unlock, rules and quit popups: each button works once per showing.
#include <memory>
#include <string>
#include <utility>

#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/seasonal/winter_trinkets/ChristmasWinterTrinketsStartStepSO.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsSession.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsEndQuitPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsTutorialPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsUnlockPopup.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "player_data/record/MiniGameData1.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace {

// Used both for the feature record and for the first-show event, so the two speak of the same
// feature.
constexpr FeatureType kFeature = FeatureType::christmas_winter_trinkets;
constexpr float kCloseFadeSeconds = 0.5f;

// Can be null, so callers test the result before setting anything on it.
FeatureData* TrinketsFeature() { return Metricove::Data().GetFeatureData(kFeature); }

void SetShown(const platform::Ref<KitButton>& button, bool shown) {
    if (KitButton* target = button.Get()) target->gameObject().SetActive(shown);
}

// Must name the same step type as the PauseFlow call in OnStartPlay, or the paused step would not
// be the one resumed.
void ResumeFlowAtStartStep() {
    if (HomeFlowManager::HasInstance())
        HomeFlowManager::Instance()->ResumeFlow<ChristmasWinterTrinketsStartStepSO>("winter trinkets board closed");
}

}  // namespace

// ---------------------------------------------------------------- unlock

void WinterTrinketsUnlockPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &WinterTrinketsUnlockPopup::OnClose);
    hookPlay_.Bind(btnStartPlay.Get(), this, &WinterTrinketsUnlockPopup::OnStartPlay);
}

// The hooks were bound with a raw pointer to this popup, so they are released before it goes away.
void WinterTrinketsUnlockPopup::OnDestroy() {
    hookClose_.Unbind();
    hookPlay_.Unbind();
}

// The click guard is reset here and in ResetData, not in an OnShow as in the other two popups. A
// popup shown again without either call would ignore both buttons.
void WinterTrinketsUnlockPopup::Init() {
    isClicked_ = false;
    if (FeatureData* feature = TrinketsFeature()) feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    // The session's board starts here, whichever button the player then presses.
    WinterTrinketsSession::StartMinigame();
    // A fresh board begins at its first layout even when the event's life cycle was not found (the
    // set-up then keeps the last session's set and layout, and the catch-up claim would count the
    // stages before it as completed).
    if (MiniGameData1* record = MiniGameData1::Instance(); record && record->Layout() != 0) {
        // A record left at layout 4, for example, goes back to 0 and is saved; one already at 0 is
        // neither written nor saved.
        record->SetLayout(0);
        MiniGameData1::Save(record);
    }
}

// The flow is not paused on this path, so it can go on once the popup hides. The first action is
// set before the first-show push, so the feature record already holds it by then.
void WinterTrinketsUnlockPopup::OnClose() {
    if (isClicked_) return;
    isClicked_ = true;
    if (FeatureData* feature = TrinketsFeature()) feature->SetFirstAction(FeatureAction::close);
    Metricove::PushFeatureFirstShow(kFeature);
    Hide();
}

void WinterTrinketsUnlockPopup::OnStartPlay() {
    if (isClicked_) return;
    isClicked_ = true;
    // The flow waits at the start step while the board shows.
    if (HomeFlowManager::HasInstance())
        HomeFlowManager::Instance()->PauseFlow<ChristmasWinterTrinketsStartStepSO>("winter trinkets board");
    // Comes after the pause: hiding first could let the flow move past the start step before the
    // board is up.
    Hide();
    if (FeatureData* feature = TrinketsFeature()) {
        feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
        feature->SetFirstAction(FeatureAction::proceed);
    }
    Metricove::PushFeatureFirstShow(kFeature);
    FrameManager* frames = FrameManager::Instance();
    // Null when there is no frame manager or the push yields no board; both cases take the branch
    // below.
    WinterTrinketsPopup* board = frames ? frames->Push<WinterTrinketsPopup>(WinterTrinketsPopup::TemplateName) : nullptr;
    if (!board) {
        // No board to wait for: a flow held for it would stay paused for good.
        platform::Debug::LogWarning("[WinterTrinketsUnlockPopup] no board opened; the home flow goes on");
        ResumeFlowAtStartStep();
        return;
    }
    // The callback captures nothing, so it does not depend on this popup, which is hidden long
    // before the board closes. The home frame is looked up at that moment and skipped if absent.
    board->SetActionHide([](FrameBase*) {
        if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) WinterTrinketsSession::RefreshHomeButtons(*home);
        ResumeFlowAtStartStep();
    });
}

// ---------------------------------------------------------------- rules

void WinterTrinketsTutorialPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &WinterTrinketsTutorialPopup::OnClose);
}

void WinterTrinketsTutorialPopup::OnDestroy() {
    hookClose_.Unbind();
    // A fade still running would otherwise keep working on a group that is being destroyed.
    if (platform::CanvasGroup* group = canvasGroup.Get()) platform::Tweens::Kill(group);
}

void WinterTrinketsTutorialPopup::OnEnable() {
    // Whoever opens the rules sets the close action after the push.
    closeAction_ = nullptr;
    if (platform::CanvasGroup* group = canvasGroup.Get()) {
        // Kill first, then set the alpha: a fade left from an earlier showing could otherwise
        // raise it again while the button should be hidden.
        platform::Tweens::Kill(group);
        group->SetAlpha(0.f);
    }
    SetShown(btnClose, false);
    const platform::Animator* anim = animator.Get();
    // With the template's controller this is 1.5; with no animator it is 0 and the routine skips
    // its wait.
    const float length = anim ? anim->GetCurrentAnimatorStateInfo(0).length : 0.f;
    // The close button appears once the rules have played; the routine stops with the popup.
    struct Reveal {
        // The popup and the delay are parameters, so they are kept in the coroutine's own frame
        // and outlive the OnEnable call. Captures of a temporary lambda would not.
        static platform::Routine After(WinterTrinketsTutorialPopup* popup, float seconds) {
            // Real time is used, so a changed or stopped game time scale does not hold the button
            // back.
            if (seconds > 0.f) co_await platform::WaitForSecondsRealtime{seconds};
            SetShown(popup->btnClose, true);
            if (platform::CanvasGroup* group = popup->canvasGroup.Get())
                platform::DOFade(group, 1.f, kCloseFadeSeconds);
        }
    };
    StartCoroutine(Reveal::After(this, length));
}

void WinterTrinketsTutorialPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    isClicked_ = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
}

void WinterTrinketsTutorialPopup::OnClose() {
    if (isClicked_) return;
    isClicked_ = true;
    // The action runs from a local copy, so it stays alive even if closeAction_ is replaced or
    // cleared while it runs.
    if (std::function<void()> action = closeAction_) action();
    Hide();
}

// ---------------------------------------------------------------- quit

void WinterTrinketsEndQuitPopup::Awake() {
    // Closing the question is staying.
    hookClose_.Bind(btnClose.Get(), this, &WinterTrinketsEndQuitPopup::OnStay);
    hookStay_.Bind(btnStay.Get(), this, &WinterTrinketsEndQuitPopup::OnStay);
    // In this popup OnClose is the quit path, despite its name; the X button goes to OnStay.
    hookQuit_.Bind(btnQuit.Get(), this, &WinterTrinketsEndQuitPopup::OnClose);
}

void WinterTrinketsEndQuitPopup::OnDestroy() {
    hookClose_.Unbind();
    hookStay_.Unbind();
    hookQuit_.Unbind();
}

// Both actions are dropped with each showing, which also frees what they captured. Init therefore
// has to be called again for the next one.
void WinterTrinketsEndQuitPopup::OnDisable() {
    closeAction_ = nullptr;
    quitAction_ = nullptr;
}

void WinterTrinketsEndQuitPopup::Init(std::function<void()> closeAction, std::function<void()> quitAction) {
    closeAction_ = std::move(closeAction);
    quitAction_ = std::move(quitAction);
}

void WinterTrinketsEndQuitPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    const MiniGameData1* record = MiniGameData1::Instance();
    // A record with 3 pickaxes shows "x3", and no record shows "x0". The count is read once per
    // showing and does not follow later changes.
    if (platform::Text* amount = txtPickaxesAmount.Get())
        amount->SetText("x" + std::to_string(record ? record->Pickaxes() : 0));
    isClicked_ = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
}

void WinterTrinketsEndQuitPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

void WinterTrinketsEndQuitPopup::OnStay() {
    if (isClicked_) return;
    isClicked_ = true;
    // The copy matters here: if the action disables the popup, OnDisable clears closeAction_
    // during the call.
    if (std::function<void()> action = closeAction_) action();
    Hide();
}

// Shares the click guard with OnStay, so only the first button pressed counts. The quit event is
// sent even when no quit action was set, and staying sends none.
void WinterTrinketsEndQuitPopup::OnClose() {
    if (isClicked_) return;
    isClicked_ = true;
    if (std::function<void()> action = quitAction_) action();
    RuzIRE::AddTrackingEventFirebase(QuitEvent);
    Hide();
}
