// The tutorial popup and its template, on the portrait reference (1080 x 1920): a dimmed backdrop,
// a panel whose content frame plays its explanation once, and the close button shown after it.
#include "events/swamp_quest/ui/SwampQuestTutorialPopup.h"

#include <utility>

#include "events/swamp_quest/ui/SwampQuestTemplateParts.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

void SwampQuestTutorialPopup::Awake() {
    SwampQuestFrame::Awake();
    // An animator set by the template wins; the path lookup is only the fallback.
    if (contentAnimator) return;
    if (platform::Transform* frame = transform().Find(ContentPath))
        contentAnimator = frame->gameObject().GetComponent<platform::Animator>();
}

void SwampQuestTutorialPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    SwampQuestFrame::OnShow(std::move(onCompleted), instant);
    SetContinueVisible(false);
    // A wait left from an earlier show would otherwise bring the close button up in the middle of
    // the restarted explanation.
    StopWaiting();
    _waiting = StartCoroutine(WaitForContent());
}

void SwampQuestTutorialPopup::OnDisable() {
    // Hiding the popup early ends the wait; the next OnShow starts a new one.
    StopWaiting();
    SwampQuestFrame::OnDisable();
}

void SwampQuestTutorialPopup::SetContinueVisible(bool value) {
    if (KitButton* close = btnClose.Get()) close->gameObject().SetActive(value);
}

void SwampQuestTutorialPopup::StopWaiting() {
    if (_waiting) StopCoroutine(_waiting);
    _waiting = platform::RoutineHandle();
}

// Restarts the content animation and polls it once per frame until it ends, is disabled or runs
// out of time. Without an animator or controller it goes straight to showing the close button.
platform::Routine SwampQuestTutorialPopup::WaitForContent() {
    platform::Animator* animator = contentAnimator.Get();
    if (animator && animator->runtimeAnimatorController()) {
        animator->Rebind();
        const platform::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        animator->Play(state.fullPathHash, 0, 0.f);
        // The restart needs a frame to take effect; the state read before that could still carry
        // the old progress and end the wait at once.
        co_await platform::WaitForNextFrame{};
        // Counted on the real clock, so a paused game can't hold it up: a wait begun at 100 s
        // gives up at 110 s.
        const double giveUpAt = platform::Time::realtimeSinceStartupAsDouble() + MaxWaitSeconds;
        for (;;) {
            // Fetched again after each suspension, since the animator may have been destroyed in
            // between.
            animator = contentAnimator.Get();
            if (!animator || !animator->isActiveAndEnabled()) break;
            // normalizedTime counts passes through the state: 0.6 s into a 1.2 s state it reads
            // 0.5, and 1 means one full pass.
            if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.f) break;
            if (platform::Time::realtimeSinceStartupAsDouble() >= giveUpAt) {
                platform::Debug::LogWarning("[SwampQuest] tutorial popup: the content animation did not end within " +
                                            std::to_string(static_cast<int>(MaxWaitSeconds)) +
                                            " s; the close button shows anyway");
                break;
            }
            co_await platform::WaitForNextFrame{};
        }
    }
    // The routine is about to finish, so its handle is dropped and a later StopWaiting has nothing
    // to stop.
    _waiting = platform::RoutineHandle();
    SetContinueVisible(true);
}

// ---- template ----

namespace {

using platform::GameObject;
using L = UiLayout;
using P = UiPalette;
using Desc = platform::AnimatorControllerDescription;

constexpr platform::Color kSwamp{0.22f, 0.47f, 0.33f, 1.f};
// Length of the explanation state. It has to stay below MaxWaitSeconds, or the time limit would
// show the close button before the explanation ends.
constexpr float kContentSeconds = 1.2f;

using SwampQuestTemplateParts::Label;

void BuildPopup(GameObject& root) {
    auto* popup = root.AddComponent<SwampQuestTutorialPopup>();
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));
    GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1400});
    L::Apply(*panel, L::Paint("", L::Colored(kSwamp)));
    Label(*panel, "Title", {0, 600}, {800, 110}, "SWAMP QUEST", 80);

    // The names "Panel" and "Frame" form ContentPath; renaming either breaks the lookup in Awake.
    GameObject* frame = UiTemplate::Child(*panel, "Frame", {0, -40}, {880, 1000});
    Label(*frame, "TxtStep1", {0, 320}, {820, 200}, "Win levels to hop from leaf to leaf.", 50);
    Label(*frame, "TxtStep2", {0, 40}, {820, 200}, "Each leaf sinks after a while: reach the next in time!", 50);
    Label(*frame, "TxtStep3", {0, -240}, {820, 200}, "Cross the swamp and share the prize with the others.",
          50);
    // The explanation plays once; the close button waits for its end.
    auto* animator = frame->AddComponent<platform::Animator>();
    Desc desc;
    desc.layers = {Desc::Layer({Desc::State::WithLength("Explain", kContentSeconds)})};
    animator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::Create(desc));
    // Keeps the explanation advancing while game time is paused, in step with the real-time limit
    // in WaitForContent.
    animator->SetUpdateMode(platform::AnimatorUpdateMode::UnscaledTime);
    popup->contentAnimator = animator;

    SwampQuestTemplateParts::CloseButton(*popup, *panel, {400, 620});
    root.SetActive(false);
}

}  // namespace

void SwampQuestTutorialPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) { BuildPopup(root); });
}
