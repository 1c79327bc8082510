/*
 * Runs the lose popup from showing to leaving the level. Awake wires the home button; each OnShow
 * accepts a press again, gives the result feedback, reads the progress from GameManager and starts
 * the bar and the lose animation. The first press on home then hides the popup and leaves the run.
 * The bar's tween is bound to the image, so it is killed before a new one starts and when the
 * popup is destroyed.
 */
#include "events/nightmare/ui/NightmareLosePopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/RuzIRE.h"
#include "ads/audio/OdeeoAds.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/ui/NightmareSpineIntro.h"
#include "gameplay/level/GameManager.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/kit/KitButton.h"

namespace {

constexpr float kVibrationFrequency = 220.f;

}  // namespace

// Rounds to the nearest whole percent: 0.456 gives 45.6 and so "46%", while 0.996 already reads
// "100%". Expects a finite value, which SafeProgress provides.
std::string NightmareLosePopup::ProgressText(float progress) {
    const double percent = static_cast<double>(progress) * 100.0;
    return std::to_string(std::lround(percent)) + "%";
}

// Finiteness is tested first because clamp would pass NaN through. Infinity also becomes 0, not 1.
float NightmareLosePopup::SafeProgress(float raw) {
    // A level without pieces reports nonsense; the bar must stay inside its track.
    return std::isfinite(raw) ? std::clamp(raw, 0.f, 1.f) : 0.f;
}

void NightmareLosePopup::Awake() {
    if (KitButton* home = btnHome.Get()) {
        home->OnClicked.Add(this, &NightmareLosePopup::OnHome);
        // Home is the only button: centred on its anchor, at its own height.
        if (auto* rect = home->gameObject().GetComponent<platform::RectTransform>()) {
            // Only x is reset; the template's (-200, -480) becomes (0, -480).
            const platform::Vector2 at = rect->anchoredPosition();
            rect->SetAnchoredPosition({0.f, at.y});
        }
    }
}

void NightmareLosePopup::OnDestroy() {
    if (KitButton* home = btnHome.Get()) home->OnClicked.Remove(this, &NightmareLosePopup::OnHome);
    // A tween still running would otherwise go on writing to an image that is being destroyed.
    if (platform::Image* bar = imgProgress.Get()) platform::Tweens::Kill(bar);
}

void NightmareLosePopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // The popup can be shown again after a press, so each showing clears the latch.
    _isClicked = false;
    OdeeoAds::NotifyLevelResultShown();
    if (SettingManager::Find())
        SettingManager::Vibrate(VibrationConstant::_superHeavyAmplitude, kVibrationFrequency,
                                VibrationConstant::_loseDuration);
    RefreshUI();
    NightmareSpineIntro::Play(loseSkeleton.Get(), loseStartAnimation, loseIdleAnimation);
}

void NightmareLosePopup::OnDisable() { NightmareSpineIntro::Hide(loseSkeleton.Get()); }

void NightmareLosePopup::RefreshUI() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const float progress = SafeProgress(gm->GetGameProgress());
    if (platform::Text* text = txtProgress.Get()) text->SetText(ProgressText(progress));
    if (platform::Image* bar = imgProgress.Get()) {
        // A tween left from an earlier call would compete with the new one over the same fill
        // amount.
        platform::Tweens::Kill(bar);
        bar->SetFillAmount(0.f);
        platform::DOFillAmount(bar, progress, ProgressFillSeconds).SetUpdate(true);
    }
}

void NightmareLosePopup::OnHome() {
    if (_isClicked) return;
    // Set before anything else, so a second tap during the hide neither tracks the event nor exits
    // twice.
    _isClicked = true;
    RuzIRE::AddTrackingEventFirebase(HomeEvent);
    NightmareSpineIntro::Hide(loseSkeleton.Get());
    Hide();
    // The run ends now: the scene change does not wait for the hide animation.
    DizivUdedaruveGameplay::ExitToHome();
}
