/*
 * Leads a player into the board: it opens the rules popup, by itself for the first tutorial or
 * from the info button, and points a hand at a block of the first stage. The automatic path blocks
 * the board, waits, and opens the popup, whose close action unblocks the board and shows the hand.
 * The info path opens the same popup without blocking or hand. Init supplies the board's callbacks
 * and has to come before the automatic path for blocking to work. The popup hides its close button
 * for the length of its animation and then fades it in.
 */
#include "events/seasonal/anniversary/ui/AnniversaryTutorialFlow.h"

#include <utility>

#include "events/seasonal/anniversary/AnniversaryService.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// Unblocks the board unless the rules popup took over the unblocking; also when the routine
// holding it is stopped early (the board hidden during the wait).
class BlockGuard {
  public:
    explicit BlockGuard(std::function<void(bool)> unblock) : unblock_(std::move(unblock)) {}
    // A copy would unblock a second time, possibly after someone else had blocked the board again.
    BlockGuard(const BlockGuard&) = delete;
    BlockGuard& operator=(const BlockGuard&) = delete;
    ~BlockGuard() {
        if (unblock_) unblock_(false);
    }
    // To be called only once something else is sure to unblock the board; after it the destructor
    // does nothing.
    void HandOver() { unblock_ = nullptr; }

  private:
    std::function<void(bool)> unblock_;
};

// Null means there is no frame manager or the push gave no popup; both callers check for it.
AnniversaryTutorialPopup* OpenRulesPopup() {
    FrameManager* frames = FrameManager::Instance();
    return frames ? frames->Push<AnniversaryTutorialPopup>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the flow

AnniversaryTutorialFlow* AnniversaryTutorialFlow::Build(platform::GameObject& parent) {
    platform::GameObject* holder = UiTemplate::Child(parent, "TutorialFlow", {0, 0}, {0, 0});
    KitButton* info = UiTemplate::KitButtonChild(*holder, "BtnInfo", {-400, 700}, {110, 110}, "i");
    platform::GameObject* hand = UiTemplate::Child(*holder, "HandTutorial", {0, 0}, {120, 120});
    // The hand lies over the block it points at, so it must not catch the tap meant for that
    // block.
    hand->AddComponent<platform::Image>()->SetRaycastTarget(false);
    hand->SetActive(false);
    auto* flow = holder->AddComponent<AnniversaryTutorialFlow>();
    flow->btnInfo = info;
    flow->handTutorial = hand;
    // The holder may be active already, its creation handler run before the parts were set.
    flow->hookInfo_.Bind(info, flow, &AnniversaryTutorialFlow::OnClickInfo);
    return flow;
}

void AnniversaryTutorialFlow::Awake() { hookInfo_.Bind(btnInfo.Get(), this, &AnniversaryTutorialFlow::OnClickInfo); }

void AnniversaryTutorialFlow::OnDestroy() { hookInfo_.Unbind(); }

// The callbacks may be empty; each is tested before it is called. An empty getBlockTransform means
// the hand is not shown.
void AnniversaryTutorialFlow::Init(std::function<void(bool)> setInteractionBlocked,
                                   std::function<bool()> isCompletingStage,
                                   std::function<bool()> isFinalCompletionShown,
                                   std::function<platform::Transform*(int32_t)> getBlockTransform) {
    setInteractionBlocked_ = std::move(setInteractionBlocked);
    isCompletingStage_ = std::move(isCompletingStage);
    isFinalCompletionShown_ = std::move(isFinalCompletionShown);
    getBlockTransform_ = std::move(getBlockTransform);
}

void AnniversaryTutorialFlow::Block(bool blocked) {
    if (setInteractionBlocked_) setInteractionBlocked_(blocked);
}

bool AnniversaryTutorialFlow::IsHandShown() const {
    const platform::GameObject* hand = handTutorial.Get();
    return hand && hand->activeSelf();
}

void AnniversaryTutorialFlow::ShowFirstTutorialIfNeeded() {
    HideHandTutorial();
    if (!AnniversaryService::ShouldShowFirstTutorial()) return;
    // The old routine is stopped before the new one starts, so that its guard unblocks the board
    // first and does not undo the new routine's block.
    if (autoOpen_.IsRunning()) StopCoroutine(autoOpen_);
    autoOpen_ = StartCoroutine(AutoOpen());
}

platform::Routine AnniversaryTutorialFlow::AutoOpen() {
    Block(true);
    // The guard holds its own copy of the callback and covers the wait below, as well as the
    // return when no popup opens.
    BlockGuard guard(setInteractionBlocked_);
    AnniversaryAnalytics::Track("tutorial_auto_open");
    AnniversaryService::TrackFeatureInspectMetricove();
    AnniversaryService::TrackFeatureProceedMetricove();
    co_await platform::WaitForSecondsRealtime{AutoOpenDelaySeconds};
    AnniversaryTutorialPopup* popup = OpenRulesPopup();
    if (!popup) co_return;  // the guard unblocks
    // Marked only after the popup has opened, so a failed opening does not count as seen.
    AnniversaryService::MarkTutorialSeen();
    // From here the popup's close action does the unblocking. Without this call the guard would
    // unblock the board when the routine ends, with the rules still showing.
    guard.HandOver();
    // The popup can outlive this flow, so the action goes through a Ref and skips the board work
    // when the flow is gone; the closing is tracked either way.
    platform::Ref<AnniversaryTutorialFlow> self(this);
    popup->Init([self] {
        AnniversaryAnalytics::Track("tutorial_auto_close");
        if (AnniversaryTutorialFlow* flow = self.Get()) {
            flow->Block(false);
            flow->ShowFirstHandTutorial();
        }
    });
    autoOpen_ = {};
}

// The hand appears only in stage 0, while blocks remain and until it has been consumed, and not
// during a stage's completion or the final one.
void AnniversaryTutorialFlow::ShowFirstHandTutorial() {
    if (isCompletingStage_ && isCompletingStage_()) return;
    if (isFinalCompletionShown_ && isFinalCompletionShown_()) return;
    const AnniversaryProgressData progress = AnniversaryService::GetProgressData();
    if (progress.HandTutorialConsumed || progress.CurrentStage != 0 || IsHandShown()) return;
    if (progress.RemainingBlockIds.empty()) return;
    platform::GameObject* hand = handTutorial.Get();
    // The hand goes to the first remaining block: with ids 4, 7 and 9 left, to block 4.
    platform::Transform* block = getBlockTransform_ ? getBlockTransform_(progress.RemainingBlockIds.front()) : nullptr;
    if (!hand || !block) return;
    // The position is copied once; the hand does not follow a block that moves later.
    hand->transform().SetPosition(block->position());
    hand->SetActive(true);
}

// Counts only while the hand is visible, so a call before it has appeared does not use it up.
// HideHandTutorial hides it without marking, so it can come back.
void AnniversaryTutorialFlow::ConsumeHandTutorial() {
    if (!IsHandShown()) return;
    handTutorial->SetActive(false);
    AnniversaryService::MarkHandTutorialConsumed();
    AnniversaryAnalytics::Track("hand_tutorial_consumed");
}

void AnniversaryTutorialFlow::HideHandTutorial() {
    if (platform::GameObject* hand = handTutorial.Get()) hand->SetActive(false);
}

// Opening the rules by hand marks the tutorial as seen too.
void AnniversaryTutorialFlow::OnClickInfo() {
    AnniversaryAnalytics::Track("tutorial_info_open");
    AnniversaryService::TrackFeatureInspectMetricove();
    AnniversaryService::TrackFeatureProceedMetricove();
    AnniversaryTutorialPopup* popup = OpenRulesPopup();
    if (!popup) return;
    AnniversaryService::MarkTutorialSeen();
    popup->Init([] { AnniversaryAnalytics::Track("tutorial_info_close"); });
}

// ---------------------------------------------------------------- the rules popup

void AnniversaryTutorialPopup::Awake() { hookClose_.Bind(btnClose.Get(), this, &AnniversaryTutorialPopup::Close); }

void AnniversaryTutorialPopup::OnDestroy() {
    hookClose_.Unbind();
    StopFades();
}

// The callers push the popup first and call this afterwards, so it must leave isClicked and the
// reveal alone. An earlier action stays until it is replaced.
void AnniversaryTutorialPopup::Init(std::function<void()> action) { closeAction = std::move(action); }

void AnniversaryTutorialPopup::StopFades() {
    if (platform::CanvasGroup* group = canvasGroup.Get()) platform::Tweens::Kill(group);
}

void AnniversaryTutorialPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    isClicked = false;
    // A fade left from an earlier showing would raise the alpha again after it is set to 0 below.
    StopFades();
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0.f);
    if (KitButton* close = btnClose.Get()) close->gameObject().SetActive(false);
    FrameBase::OnShow(std::move(onCompleted), instant);
    // A reveal still waiting from an earlier showing would bring up the close button too early.
    if (reveal_.IsRunning()) StopCoroutine(reveal_);
    reveal_ = {};
    const platform::Animator* anim = animator.Get();
    // Read after the base class has shown the frame. With no animator or a length of 0 the button
    // appears at once, so the popup can still be closed.
    const float length = anim ? anim->GetCurrentAnimatorStateInfo(0).length : 0.f;
    if (length > 0.f)
        reveal_ = StartCoroutine(RevealClose(length));
    else
        ShowClose();
}

platform::Routine AnniversaryTutorialPopup::RevealClose(float seconds) {
    co_await platform::WaitForSecondsRealtime{seconds};
    reveal_ = {};
    ShowClose();
}

void AnniversaryTutorialPopup::ShowClose() {
    // The object is activated first; the fade then starts from the alpha of 0 that OnShow set.
    if (KitButton* close = btnClose.Get()) close->gameObject().SetActive(true);
    if (platform::CanvasGroup* group = canvasGroup.Get()) platform::DOFade(group, 1.f, FadeSeconds);
}

void AnniversaryTutorialPopup::Close() {
    if (isClicked) return;
    isClicked = true;
    StopFades();
    Hide(nullptr, true);
    // The local copy keeps the action alive while it runs, even if it causes closeAction to be
    // replaced.
    if (std::function<void()> action = closeAction) action();
}
