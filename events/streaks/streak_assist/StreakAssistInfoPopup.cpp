/*
 * Plays one of two skeleton animations each time the popup is shown, together with a delayed sound
 * and a vibration. The template builder creates the parts and stores them in the popup's fields,
 * which Awake then uses to connect both buttons to one handler. OnShow asks for the strategy id
 * afresh, so a strategy that changed between two showings takes effect at the next one.
 */
#include "events/streaks/streak_assist/StreakAssistInfoPopup.h"

#include <memory>

#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "framework/util/CoroutineUtils.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Debug.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using Ui = UiTemplate;

constexpr float kVibrationFrequency = 220.f;

// The skeleton of the template: the two strategy animations, played once each showing.
std::shared_ptr<platform::SkeletonDataAsset> InfoSkeleton() {
    // A function-local static: the asset is built on the first call, and later templates share it.
    static const std::shared_ptr<platform::SkeletonDataAsset> asset = [] {
        platform::SkeletonDescription description;
        description.name = "streak_assist_info";
        description.width = 900;
        description.height = 900;
        // The names are the constants that OnShow passes to SetAnimation, so both sides stay in
        // step.
        description.animations = {{StreakAssistInfoPopup::StrategyOneAnimation, 1.5f},
                                  {StreakAssistInfoPopup::OtherStrategyAnimation, 1.5f}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

void BuildStreakAssistInfoPopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<StreakAssistInfoPopup>();
    Ui::TextChild(root, "Title", {0, 620}, {800, 120}, "STREAK ASSIST");
    platform::GameObject* art = Ui::Child(root, "Skeleton", {0, 100}, {900, 900});
    auto* graphic = art->AddComponent<platform::SkeletonGraphic>();
    graphic->SetSkeletonDataAsset(InfoSkeleton());
    popup->skeletonGraphic = graphic;
    popup->btnOke = Ui::ButtonChild(root, "BtnOke", {0, -520}, {420, 140});
    Ui::TextChild(popup->btnOke->gameObject(), "Label", {0, 0}, {360, 100}, "OK");
    popup->btnClose = Ui::ButtonChild(root, "BtnClose", {400, 620}, {100, 100});
    Ui::TextChild(popup->btnClose->gameObject(), "Label", {0, 0}, {100, 100}, "X");

    using L = UiLayout;
    using P = UiPalette;
    // Paths start at the root, so "BtnOke/Label" is the label inside the button; both buttons have
    // a child called "Label", and the path tells them apart.
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Title", L::Label(90)),
        L::Paint("BtnOke", L::Colored(P::Close)),
        L::Paint("BtnOke/Label", L::Label(64)),
        L::Paint("BtnClose", L::Colored(P::Close)),
        L::Paint("BtnClose/Label", L::Label(64)),
    });
    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void StreakAssistInfoPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildStreakAssistInfoPopup);
}

void StreakAssistInfoPopup::Awake() {
    if (btnClose) btnClose->onClick.AddListener(this, &StreakAssistInfoPopup::OnBtnCloseClick);
    if (btnOke) btnOke->onClick.AddListener(this, &StreakAssistInfoPopup::OnBtnCloseClick);
    // The popup reads the strategy of the manager; asking for it makes one when there is none.
    StreakAssistManager::Instance();
}

int32_t StreakAssistInfoPopup::StrategyId() const {
    // Tested before the call because calling an empty std::function throws; when it is set, the
    // manager is not asked at all.
    if (currentStrategyId) return currentStrategyId();
    const StreakAssistManager* manager = StreakAssistManager::Instance();
    // Without a manager the id is 0, which is not 1 and so leads OnShow to OtherStrategyAnimation.
    return manager ? manager->CurrentStrategyId() : 0;
}

void StreakAssistInfoPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // The callback is moved into the base call, so onCompleted must not be used after this line.
    FrameBase::OnShow(std::move(onCompleted), instant);
    animationName = StrategyId() == 1 ? StrategyOneAnimation : OtherStrategyAnimation;
    if (auto* graphic = skeletonGraphic.Get()) {
        // Initializes only a graphic that is not ready yet. The check is repeated afterwards
        // because initializing can leave it invalid, and the skeleton and animation state are
        // touched only on a valid one.
        if (!graphic->IsValid()) graphic->Initialize(false);
        if (graphic->IsValid()) {
            // Clearing the tracks does not reset the pose, so without this a second showing could
            // start from where the last animation left the bones. The new animation then runs on
            // track 0 without looping.
            graphic->skeleton()->SetToSetupPose();
            graphic->animationState()->ClearTracks();
            graphic->animationState()->SetAnimation(0, animationName, false);
        }
    } else {
        platform::Debug::LogWarning("[StreakAssistInfoPopup] no skeleton to play " + animationName);
    }
    // The sound manager is looked up when the delay ends, not now, and without one no sound is
    // played. The lambda captures nothing, so it reads none of the popup's fields.
    CoroutineUtils::WaitInvoke(this, delaySound, [] {
        if (auto* sound = SettingManager::Instance()) sound->PlaySound(EnumAudio::sa_falling);
    });
    SettingManager::Vibrate(VibrationConstant::_mediumAmplitude, kVibrationFrequency,
                            VibrationConstant::_mediumDuration);
}

void StreakAssistInfoPopup::OnBtnCloseClick() {
    Hide(nullptr, false);
}
