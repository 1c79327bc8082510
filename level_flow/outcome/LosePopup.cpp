/*
 * Asks for the lose interstitial where its placement allows one, pushes the lose popup, and turns
 * its two buttons into a trip home or another go at the level. Each showing reports the spent
 * heart, restarts the progress bar and starts the background routine, which plays the start
 * animation and then the loop. Home and Retry share the _isClicked latch: whichever commits first
 * sets it, and OnShow clears it for the next showing. At zero hearts Retry leaves the latch open
 * and puts its continuation into the buy-hearts popup's hide callback. The builder near the end
 * creates the layout and fills the references that the handlers use.
 */
#include "level_flow/outcome/LosePopup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ads/RuzIRE.h"
#include "ads/audio/OdeeoAds.h"
#include "analytics/Metricove.h"
#include "framework/bases/SceneChanger.h"
#include "framework/events/CommonHook.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/UserScoringData.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/Configs.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/kit/UIOptionUtils.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/OutlineModifier.h"

namespace {

constexpr float kVibrationFrequency = 220.f;

}  // namespace

// ------------------------------------------------------------------ background

void LosePopupBackground::Awake() {
    // When no background can be loaded, skeletonGraphic stays empty; PlayStart and PlayLoop both
    // check for that, so the popup still works without it.
    platform::GameObject* loaded = UIOptionUtils::LoadBackgroundLosePopup(parent.Get());
    if (!loaded) return;
    platform::SkeletonGraphic* graphic = loaded->GetComponent<platform::SkeletonGraphic>();
    if (!graphic) graphic = loaded->GetComponentInChildren<platform::SkeletonGraphic>(true);
    skeletonGraphic = graphic;
}

// The length comes from the track entry that SetAnimation returns. Zero tells BackgroundAnimation
// that there is nothing to wait for.
float LosePopupBackground::PlayStart() {
    auto* graphic = skeletonGraphic.Get();
    if (!graphic || !graphic->IsValid()) return 0.f;
    auto entry = graphic->animationState()->SetAnimation(0, StartAnimation, false);
    return entry && entry->animation() ? entry->animation()->duration() : 0.f;
}

// Uses track 0 like PlayStart, so the loop replaces the start animation instead of playing on top
// of it.
void LosePopupBackground::PlayLoop() {
    auto* graphic = skeletonGraphic.Get();
    if (!graphic || !graphic->IsValid()) return;
    graphic->animationState()->SetAnimation(0, LoopAnimation, true);
}

// ------------------------------------------------------------------ popup

std::string LosePopup::ProgressText(float progress) {
    // NaN has to be caught before the clamp: its comparisons are all false, so std::clamp would
    // hand it through to lround. In range, 0.456 becomes 45.6 and then "46%"; 1.7 is clamped to
    // "100%", and NaN or infinity gives "0%".
    const float p = std::isfinite(progress) ? std::clamp(progress, 0.f, 1.f) : 0.f;
    return std::to_string(std::lround(static_cast<double>(p) * 100.0)) + "%";
}

void LosePopup::ShowAfterLoseInterstitial(std::function<void(LosePopup*)> onPushed) {
    // One closure serves both paths below, with and without an ad. It captures the caller's
    // callback by value because it may run after this function has returned.
    auto push = [onPushed = std::move(onPushed)] {
        RegisterTemplates();
        FrameManager* frames = FrameManager::Instance();
        LosePopup* popup = frames ? frames->Push<LosePopup>() : nullptr;
        if (!popup) platform::Debug::LogError("[LosePopup] the lose popup could not be shown");
        // Called after a failed push as well, with a null popup, so a caller that waits for the
        // end of the sequence is not left hanging. The callback must check its argument.
        if (onPushed) onPushed(popup);
    };
    // Without an ad the push happens synchronously: onPushed has already run when this function
    // returns.
    if (!Configs::CanShowInterPlacement(LoseInterPlacement)) {
        push();
        return;
    }
    const GameData* data = GameData::Instance();
    RuzIRE::OpenAdInterstitial(LevelEndAdPlacement, std::move(push), data ? data->Level() : 0);
}

void LosePopup::Awake() {
    // The listeners are added here and not in OnShow because the instance is cached. Adding them
    // on each showing would stack them up, and one tap would then run its handler several times.
    if (auto* button = btnHome.Get()) button->onClick.AddListener(this, &LosePopup::OnHome);
    if (auto* button = btnStart.Get()) button->onClick.AddListener(this, &LosePopup::OnRetry);
}

void LosePopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);

    OdeeoAds::NotifyLevelResultShown();
    GameData* data = GameData::Instance();
    // The heart the attempt's first tap took stays spent.
    const bool unlimited = data && data->IsInfiHeart();
    // This reports the spending and takes no heart itself. The item name separates an attempt
    // played on unlimited hearts from one that cost a real heart.
    ResourceEvents::PushEventResourceSpend(ResourceType::item, unlimited ? "infi_heart" : "heart", 1, "use",
                                           "play_level");
    if (data) data->AddSTTStreak(2);
    SettingManager::Vibrate(VibrationConstant::_superHeavyAmplitude, kVibrationFrequency,
                            VibrationConstant::_loseDuration);
    // The cached instance still holds the latch from its last showing; left set, it would make
    // Home do nothing and keep Retry from reloading.
    _isClicked = false;

    const GameManager* gm = GameManager::Instance();
    const float raw = gm ? gm->GetGameProgress() : 0.f;
    // The same clamping as in ProgressText, so the bar and Progress() agree with the text. Without
    // a game manager the progress is 0.
    progress_ = std::isfinite(raw) ? std::clamp(raw, 0.f, 1.f) : 0.f;
    if (auto* text = txtProgress.Get()) text->SetText(ProgressText(progress_));
    if (auto* bar = imgProgress.Get()) {
        // A fill tween left from an earlier showing would go on writing to the bar, so it is
        // killed before the bar returns to 0 and the new tween starts.
        platform::Tweens::Kill(bar);
        bar->SetFillAmount(0.f);
        platform::DOFillAmount(bar, progress_, ProgressFillSeconds).SetUpdate(true);
    }

    // An earlier routine may still be waiting for its start animation to end; it would then cut
    // the new start animation short by switching to the loop.
    if (backgroundRoutine_) StopCoroutine(backgroundRoutine_);
    backgroundRoutine_ = StartCoroutine(BackgroundAnimation());
}

platform::Routine LosePopup::BackgroundAnimation() {
    const float seconds = lpBackground ? lpBackground->PlayStart() : 0.f;
    // With a start animation of 1.5 s the loop begins 1.5 s later; with a length of 0 it begins at
    // once. The background is checked again after the wait because it may have gone in the
    // meantime.
    if (seconds > 0.f) co_await platform::WaitForSeconds{seconds};
    if (lpBackground) lpBackground->PlayLoop();
}

void LosePopup::OnHome() {
    if (_isClicked) return;
    // Set before the hook runs, so a second tap, or a call that comes back in through the hook,
    // cannot raise the loss twice.
    _isClicked = true;
    CommonHook::InvokeOnLose();
    RuzIRE::AddTrackingEventFirebase(HomeEvent);
    Hide();
    if (auto* entry = SceneChanger::Instance()) entry->ChangeScene(SceneChanger::HomeScene, true);
}

void LosePopup::OnRetry() {
    // Counted on every tap, also the ones that only open the buy-hearts popup.
    Metricove::Data().PlayType = PlayType::lose_restart;
    CommonHook::InvokeOnRetryLevel();

    const GameData* data = GameData::Instance();
    // Missing game data is treated like zero hearts: no free reload, the buy-hearts path is taken
    // instead.
    if (data && !data->IsZeroHeart()) {
        if (_isClicked) return;
        _isClicked = true;
        Hide();
        if (auto* scoring = UserScoringData::Instance()) scoring->AddRetryCount();
        ReloadLevel();
        return;
    }
    // Once Home or a retry has committed, a late tap must not open the buy-hearts popup over a
    // popup that is leaving.
    if (_isClicked) return;

    // No heart: the level is played again only for hearts got from the buy-hearts popup. That
    // popup runs its hide callback only then; a plain close drops it and this popup stays up.
    MoreHeartPopup::RegisterTemplates();
    // The latch stays open from here on. If the player closes the buy-hearts popup without getting
    // a heart, Home and Retry must still respond.
    FrameManager* frames = FrameManager::Instance();
    MoreHeartPopup* buyHearts = frames ? frames->Push<MoreHeartPopup>() : nullptr;
    if (!buyHearts) {
        platform::Debug::LogError("[LosePopup] the buy-hearts popup could not be shown");
        return;
    }
    // The callback may run long after this call, so it holds a Ref it can test and not a bare
    // this.
    platform::Ref<LosePopup> self(this);
    // After the push: showing clears the hide callback.
    buyHearts->onHidden = [self](FrameBase*) {
        // Covers both ways this popup can be finished by then: destroyed, or already committed by
        // a button.
        if (!self || self->_isClicked) return;
        // The hearts are read afresh, since the data fetched above describes the moment of the
        // tap. This check decides whether the level reloads, not the mere fact that the callback
        // ran.
        const GameData* record = GameData::Instance();
        if (!record || record->IsZeroHeart()) {
            platform::Debug::LogWarning("[LosePopup] still no heart after the buy-hearts popup; no retry");
            return;
        }
        self->_isClicked = true;
        self->Hide(nullptr, true);
        self->ReloadLevel();
    };
}

// Checks neither the hearts nor the latch. Both callers have done so, and have hidden the popup,
// before they get here.
void LosePopup::ReloadLevel() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->LoadLevel();
        return;
    }
    // No level in this scene to load again: the level scene makes a fresh one.
    platform::Debug::LogWarning("[LosePopup] no level manager to reload the level; loading the level scene");
    if (auto* entry = SceneChanger::Instance()) entry->ChangeScene(SceneChanger::GameplayScene, true);
}

// ------------------------------------------------------------------ templates

namespace {

using platform::GameObject;
using platform::RectTransform;
using Ui = UiTemplate;

void BuildLosePopup(GameObject& root) {
    auto* popup = root.AddComponent<LosePopup>();

    GameObject* background = Ui::Child(root, "Background", {0, 0}, {1080, 1920});
    auto* lpBackground = background->AddComponent<LosePopupBackground>();
    lpBackground->parent = &background->transform();
    popup->lpBackground = lpBackground;

    OutlineModifier::OutlineTitle(*Ui::TextChild(root, "Title", {0, 420}, {800, 120}, "LEVEL FAILED"));
    GameObject* bar = Ui::Child(root, "ProgressBar", {0, 100}, {700, 60});
    auto* fill = Ui::Child(*bar, "Fill", {0, 0}, {700, 60})->AddComponent<platform::Image>();
    // The Filled type is what makes the fill amount visible as a growing bar. It starts at 0 to
    // match the "0%" text until OnShow sets both.
    fill->SetType(platform::Image::Type::Filled);
    fill->SetFillMethod(platform::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.f);
    popup->imgProgress = fill;
    popup->txtProgress = Ui::TextChild(*bar, "TxtProgress", {0, 0}, {300, 60}, "0%");

    popup->btnStart = Ui::ButtonChild(root, "BtnRetry", {0, -400}, {420, 140});
    Ui::TextChild(popup->btnStart->gameObject(), "Label", {0, 0}, {360, 100}, "Retry");
    popup->btnHome = Ui::ButtonChild(root, "BtnHome", {0, -580}, {360, 120});
    Ui::TextChild(popup->btnHome->gameObject(), "Label", {0, 0}, {300, 100}, "Home");

    using L = UiLayout;
    using P = UiPalette;
    // The paths are the child names given above, joined from the root, and "" is the root itself.
    // Renaming a child means changing its path here too.
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Title", L::Label(96, P::Heart)),
        L::Paint("ProgressBar", L::Colored(P::Bar)),
        L::Paint("ProgressBar/Fill", L::Colored(P::Play)),
        L::Paint("ProgressBar/TxtProgress", L::Label(44)),
        L::Paint("BtnRetry", L::Colored(P::Play)),
        L::Paint("BtnRetry/Label", L::Label(64)),
        L::Paint("BtnHome", L::Colored(P::Secondary)),
        L::Paint("BtnHome/Label", L::Label(56)),
    });

    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

// ShowAfterLoseInterstitial calls this before each push, so the template goes through
// RegisterOnce. The background is registered with the same two animation names that PlayStart and
// PlayLoop ask for.
void LosePopup::RegisterTemplates() {
    UIOptionUtils::RegisterPopupBackground(UIOptionUtils::LosePopupBackgroundPath, "LP_NoMascot", LosePopupBackground::StartAnimation,
                                           LosePopupBackground::LoopAnimation);
    UiTemplate::RegisterOnce(TemplateName, BuildLosePopup);
}
