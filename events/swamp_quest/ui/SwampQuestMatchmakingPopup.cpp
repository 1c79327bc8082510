// The matchmaking popup and its template, on the portrait reference (1080 x 1920): a full-screen
// tap area over a dimmed backdrop, the title, the grand prize, the "finding" frame with the
// counter, the player's portrait above a grid of the simulated players' portraits, the tap hint
// and the effect that marks the end of the count.
#include "events/swamp_quest/ui/SwampQuestMatchmakingPopup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "events/swamp_quest/SwampQuestBots.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/ui/SwampQuestPopupLauncher.h"
#include "events/swamp_quest/ui/SwampQuestTemplateParts.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// Nearest integer, a half to the even neighbour.
int32_t RoundHalfEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

}  // namespace

// Maps the curve's 0..1 onto 1..100: 0 gives 1, 0.5 gives 49.5, rounded to 50, so 51, and 1 gives
// 100. The clamp keeps a curve that overshoots inside that range.
int32_t SwampQuestMatchmakingPopup::CountFor(float curveValue) {
    const float v = std::clamp(curveValue, 0.f, 1.f);
    return RoundHalfEven(static_cast<double>(v * 99.f)) + 1;
}

// How many portraits should be visible at this count. With 11 portraits a count of 1 gives 0.11,
// so none; 5 gives 0.55, so one; 50 gives 5.5, so six; and 100 gives all 11.
int32_t SwampQuestMatchmakingPopup::PortraitsDue(int32_t count, int32_t portraits) {
    return RoundHalfEven(static_cast<double>(count * portraits) / 100.0);
}

// ---- what the popup moves ----

std::vector<platform::Transform*> SwampQuestMatchmakingPopup::IntroTargets() const {
    // Only what grows in during the intro is listed, with entries that are gone left out. The
    // portraits are absent because they appear with the count instead.
    std::vector<platform::Transform*> out;
    if (platform::Transform* t = title.Get()) out.push_back(t);
    for (const auto& entry : prizeGroup)
        if (platform::Transform* t = entry.Get()) out.push_back(t);
    if (platform::Transform* t = findingFrame.Get()) out.push_back(t);
    return out;
}

std::vector<SwampQuestProfileView*> SwampQuestMatchmakingPopup::Portraits() const {
    std::vector<SwampQuestProfileView*> out;
    if (SwampQuestProfileView* user = userProfile.Get()) out.push_back(user);
    for (const auto& entry : botProfiles)
        if (SwampQuestProfileView* bot = entry.Get()) out.push_back(bot);
    return out;
}

// A target that was not captured falls back to its present scale.
platform::Vector3 SwampQuestMatchmakingPopup::CapturedScale(const platform::Transform* target) const {
    const auto found = _scales.find(target);
    return found != _scales.end() ? found->second : target->localScale();
}

// Records the layout's own scales, positions and opacities before any animation changes them.
// Restart shrinks the intro targets to zero, so a capture after it would record zero as their full
// size.
void SwampQuestMatchmakingPopup::Capture() {
    // Once: the popup is reused, and later layout changes are not followed.
    if (_captured) return;
    _captured = true;
    for (platform::Transform* target : IntroTargets()) _scales[target] = target->localScale();
    for (SwampQuestProfileView* portrait : Portraits()) {
        platform::RectTransform* rect = portrait->Rect();
        _positions[portrait] = rect ? rect->anchoredPosition() : platform::Vector2{0, 0};
        platform::CanvasGroup* group = portrait->Group();
        _alphas[portrait] = group ? group->alpha() : 1.f;
    }
}

// ---- life ----

void SwampQuestMatchmakingPopup::Awake() {
    SwampQuestFrame::Awake();
    _tapHook.Bind(btnTap.Get(), this, &SwampQuestMatchmakingPopup::OnTap);
    Capture();
}

// Each showing starts from the beginning, so nothing from an earlier run needs to be reset by the
// caller.
void SwampQuestMatchmakingPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    SwampQuestFrame::OnShow(std::move(onCompleted), instant);
    Restart();
}

void SwampQuestMatchmakingPopup::OnDisable() {
    SwampQuestFrame::OnDisable();
    // The running intro calls back into this object, so it must not go on once the popup is
    // disabled.
    KillAnim();
    if (platform::ParticleSystem* fx = countDoneFx.Get()) fx->gameObject().SetActive(false);
}

void SwampQuestMatchmakingPopup::Restart() {
    // Reopens the two one-way gates: _done lets Finish run once per showing, _leaving lets one tap
    // close the popup.
    _done = false;
    _leaving = false;
    if (platform::Text* hint = txtTapToContinue.Get()) hint->gameObject().SetActive(false);

    SwampQuestEvent* swampEvent = Event();
    if (platform::Text* prize = txtGrandPrize.Get(); prize && swampEvent)
        prize->SetText(std::to_string(swampEvent->TotalReward()));

    // The run's seed: the main screen and the reward popup show the same faces.
    int32_t seed = 0;
    // Without an event or a state the seed stays 0, and the popup still fills its portraits.
    if (swampEvent)
        if (const std::shared_ptr<SwampQuestState> state = swampEvent->State()) seed = state->seed;
    // No portraits, no catalogue asked for (a missing one is logged).
    const std::vector<SwampQuestBotProfile> looks =
        botProfiles.empty() ? std::vector<SwampQuestBotProfile>{}
                            : SwampQuestBotGenerator().GenerateWithDefaultFrame(
                                  seed, static_cast<int32_t>(botProfiles.size()));
    for (size_t i = 0; i < botProfiles.size() && i < looks.size(); ++i)
        if (SwampQuestProfileView* bot = botProfiles[i].Get()) bot->Show(looks[i]);
    if (SwampQuestProfileView* user = userProfile.Get()) user->ShowUser();

    // Tweens of an earlier run have to stop before the reset below, or they would go on writing
    // over the zero scales and hidden portraits.
    KillAnim();
    if (platform::ParticleSystem* fx = countDoneFx.Get()) fx->gameObject().SetActive(false);
    for (platform::Transform* target : IntroTargets()) target->SetLocalScale({0, 0, 0});
    for (SwampQuestProfileView* portrait : Portraits()) portrait->gameObject().SetActive(false);

    // No bot shown and a text of 1 match what CountFor and PortraitsDue give at the start of a
    // curve that begins at 0.
    _shownBots = 0;
    SetCountText(1);
    PlayIntro();
}

void SwampQuestMatchmakingPopup::SetCountText(int32_t count) {
    if (platform::Text* counter = txtCount.Get()) counter->SetText(std::to_string(count) + "/100");
}

platform::Tween SwampQuestMatchmakingPopup::ScaleIn(platform::Transform* target) {
    // The goal is the captured scale, since the target itself stands at zero by now.
    return platform::DOScale(target, CapturedScale(target), introScaleDuration).SetEase(introScaleEase);
}

// Lays the whole opening on one timeline: title, prize, finding frame, then the count. A missing
// part saves its own scale time, while the delay after it still passes.
void SwampQuestMatchmakingPopup::PlayIntro() {
    platform::Sequence intro = platform::Tweens::Sequence(this);
    // The callbacks below use a bare `this`; the link ties the sequence's life to the popup's
    // object.
    intro.SetUpdate(true).SetLink(&gameObject());
    // Every step placed by its own start time: waits with nothing to show still take their time.
    float at = introDelay;
    if (platform::Transform* t = title.Get()) {
        intro.Insert(at, ScaleIn(t));
        at += introScaleDuration;
    }
    at += delayAfterTitle;
    bool anyPrize = false;
    for (const auto& entry : prizeGroup)
        if (platform::Transform* t = entry.Get()) {
            // All prize parts start together, which is why their scale time is added once after
            // the loop and not per part.
            intro.Insert(at, ScaleIn(t));
            anyPrize = true;
        }
    if (anyPrize) at += introScaleDuration;
    at += delayAfterPrize;
    if (platform::Transform* t = findingFrame.Get()) {
        intro.Insert(at, ScaleIn(t));
        at += introScaleDuration;
    }
    at += delayAfterFinding;
    // The player's own portrait arrives as the count starts, ahead of the bots that the count
    // brings in.
    intro.InsertCallback(at, [this] {
        Appear(userProfile.Get(), CountSpeed(0.f));
        _countSound.Begin(1);
    });
    const float duration = std::max(countDuration, MinCountDuration);
    // Time runs linearly because countCurve already shapes the count; an ease here would bend it
    // twice.
    intro.Insert(at, platform::Tweens::Float(0.f, 1.f, duration, [this](float t) { OnCountTime(t); })
                         .SetEase(platform::Ease::Linear));
    // Reached only when the intro plays to its end. A skip kills the sequence without completing
    // it and calls Finish itself.
    intro.OnComplete([this] { Finish(/*skipped=*/false, /*showDoneFeedback=*/true); });
    _intro = intro;
}

// One step of the count: time goes through the curve to a number, and the number decides how many
// portraits are due.
void SwampQuestMatchmakingPopup::OnCountTime(float t) {
    const int32_t count = CountFor(countCurve.Evaluate(t));
    SetCountText(count);
    _countSound.Tick(count);
    const auto bots = static_cast<int32_t>(botProfiles.size());
    const int32_t due = PortraitsDue(count, bots);
    const float speed = CountSpeed(t);
    // Several portraits may come due in one step, as when a frame is long or the curve steep. If
    // the curve dips, those already shown stay.
    while (_shownBots < due && _shownBots < bots) {
        ++_shownBots;
        Appear(botProfiles[static_cast<size_t>(_shownBots - 1)].Get(), speed);
    }
}

// Measures how steep the curve is around t, over 0.02 on either side, so portraits pop faster
// where the count runs faster. A straight 0..1 curve gives about 1. At t = 0 or 1 the clamps leave
// a one-sided window of 0.02.
float SwampQuestMatchmakingPopup::CountSpeed(float t) const {
    const float a = std::clamp(t + 0.02f, 0.f, 1.f);
    const float b = std::clamp(t - 0.02f, 0.f, 1.f);
    const float slope = a > b ? (countCurve.Evaluate(a) - countCurve.Evaluate(b)) / (a - b) : 1.f;
    const float x = profileAppearSpeedRange.x;
    const float y = profileAppearSpeedRange.y;
    // The floor of 0.01 keeps the speed positive for the division in Appear, and hi is never below
    // lo, as std::clamp requires.
    const float lo = std::max(0.01f, std::min(x, y));
    const float hi = std::max(lo, y);
    return std::clamp(slope, lo, hi);
}

void SwampQuestMatchmakingPopup::Appear(SwampQuestProfileView* portrait, float speed) {
    if (!portrait) return;
    platform::RectTransform* rect = portrait->Rect();
    platform::CanvasGroup* group = portrait->Group();
    // A portrait may still be moving or fading from before; two tweens on one property would
    // fight.
    if (rect) platform::DOKill(rect);
    if (group) platform::DOKill(group);
    portrait->gameObject().SetActive(true);
    // The captured place is preferred to the current one, which could be a point in the middle of
    // an earlier hop.
    const platform::Vector2 position = _positions.count(portrait) ? _positions.at(portrait)
                                       : rect                     ? rect->anchoredPosition()
                                                                  : platform::Vector2{0, 0};
    if (rect) rect->SetAnchoredPosition(position);
    const platform::Vector3 base = portrait->BaseScale();
    portrait->transform().SetLocalScale(base * profileStartScale);
    // Speed shortens the time: at speed 2 the portrait appears in half of profileAppearDuration.
    const float d = profileAppearDuration / std::max(speed, 0.01f);
    platform::DOScale(&portrait->transform(), base, d).SetEase(profileScaleEase).SetUpdate(true);
    // Start and goal are the same point, so the portrait hops once on the spot.
    if (rect) platform::DOJumpAnchorPos(rect, position, profileBounceHeight, 1, d).SetUpdate(true);
    if (group) {
        group->SetAlpha(0.f);
        const float alpha = _alphas.count(portrait) ? _alphas.at(portrait) : 1.f;
        platform::DOFade(group, alpha, d).SetUpdate(true);
    }
}

// Gives the state in which Appear would end, without motion. Tweens on the portrait must have been
// killed first, as Finish does, or they would overwrite it.
void SwampQuestMatchmakingPopup::PlaceAtOnce(SwampQuestProfileView& portrait) {
    portrait.gameObject().SetActive(true);
    if (platform::RectTransform* rect = portrait.Rect(); rect && _positions.count(&portrait))
        rect->SetAnchoredPosition(_positions.at(&portrait));
    portrait.transform().SetLocalScale(portrait.BaseScale());
    if (platform::CanvasGroup* group = portrait.Group())
        group->SetAlpha(_alphas.count(&portrait) ? _alphas.at(&portrait) : 1.f);
}

// Ends the count either by itself or through a tap, whichever comes first; the second call does
// nothing.
void SwampQuestMatchmakingPopup::Finish(bool skipped, bool showDoneFeedback) {
    if (_done) return;
    _done = true;
    const auto bots = static_cast<int32_t>(botProfiles.size());
    if (skipped) {
        // Must come before the final values are set, so no running tween can change them
        // afterwards.
        KillAnim();
        for (platform::Transform* target : IntroTargets()) target->SetLocalScale(CapturedScale(target));
        for (SwampQuestProfileView* portrait : Portraits()) PlaceAtOnce(*portrait);
    } else {
        const float speed = CountSpeed(1.f);
        // Brings in whatever the count left out, for instance when the curve ends below 1 and the
        // number never reached 100.
        for (int32_t i = _shownBots; i < bots; ++i) Appear(botProfiles[static_cast<size_t>(i)].Get(), speed);
    }
    _shownBots = bots;
    // The text ends at 100 whatever the curve's last value was.
    SetCountText(100);
    if (showDoneFeedback) {
        _countSound.End(tingDelay);
        PlayCountDoneFx();
        if (platform::Text* hint = txtTapToContinue.Get()) hint->gameObject().SetActive(true);
    } else {
        // A skipped count ends silently and without the hint, because the popup is already on its
        // way out.
        _countSound.Stop();
    }
}

void SwampQuestMatchmakingPopup::PlayCountDoneFx() {
    platform::ParticleSystem* fx = countDoneFx.Get();
    if (!fx) return;
    if (platform::Text* counter = txtCount.Get())
        if (platform::RectTransform* rect = UiTemplate::RectOf(counter->gameObject())) {
            platform::Vector3 corners[4];
            rect->GetWorldCorners(corners);
            // Corners 0 and 2 lie diagonally opposite, so their midpoint is the counter's centre
            // wherever its pivot is.
            fx->transform().SetPosition((corners[0] + corners[2]) * 0.5f);
        }
    fx->gameObject().SetActive(true);
    fx->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
    fx->Clear(true);
    fx->Play(true);
}

void SwampQuestMatchmakingPopup::KillAnim() {
    // Killed without completing: completing would fire OnComplete and so run Finish in the middle
    // of a reset or a skip.
    if (_intro.IsActive()) _intro.Kill(false);
    _intro = platform::Tween();
    _countSound.Stop();
    for (platform::Transform* target : IntroTargets()) platform::DOKill(target);
    for (SwampQuestProfileView* portrait : Portraits()) {
        if (platform::RectTransform* rect = portrait->Rect()) platform::DOKill(rect);
        if (platform::CanvasGroup* group = portrait->Group()) platform::DOKill(group);
    }
}

// A single tap both finishes a running count and closes the popup; further taps are ignored until
// Restart.
void SwampQuestMatchmakingPopup::OnTap() {
    if (_leaving) return;
    _leaving = true;
    if (!_done) Finish(/*skipped=*/true, /*showDoneFeedback=*/false);
    platform::Ref<SwampQuestMatchmakingPopup> self(this);
    // Taken now, so the value handed on is the one that held at the tap and not when hiding ends.
    const bool byClick = _byClick;
    Hide([self, byClick] {
        SwampQuestMatchmakingPopup* popup = self.Get();
        SwampQuestPopupLauncher* launcher = popup ? popup->Launcher() : nullptr;
        // Also covers a popup destroyed while hiding, since its Ref is then empty.
        if (!launcher) {
            platform::Debug::LogWarning("[SwampQuest] matchmaking closed without an event: no main screen follows");
            return;
        }
        launcher->OpenMain(SwampQuestPresentation::None, nullptr, byClick);
    });
}

void SwampQuestMatchmakingPopup::Preview() {
    if (!platform::Application::isPlaying()) {
        platform::Debug::LogWarning("[SwampQuest] Preview Matchmaking chỉ chạy trong Play mode");
        return;
    }
    gameObject().SetActive(true);
    Restart();
}

// ---- template ----

namespace {

using platform::GameObject;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

constexpr platform::Color kSwamp{0.20f, 0.44f, 0.31f, 1.f};
constexpr platform::Color kUserFrame{0.95f, 0.78f, 0.22f, 1.f};
// The simulated players found for a run: the main screen's first step shows as many.
constexpr int kBotPortraits = 11;
constexpr float kPortraitSize = 150.f;

using SwampQuestTemplateParts::Label;
using SwampQuestTemplateParts::Portrait;

// Creates the object tree and hands each part to the popup's fields; the behaviour above works
// only through those fields and skips the ones left empty.
void BuildPopup(GameObject& root) {
    auto* popup = root.AddComponent<SwampQuestMatchmakingPopup>();
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));
    // The whole popup is the tap area; what sits on it takes no taps of its own.
    KitButton* tap = UiTemplate::KitButtonChild(root, "BtnTap", {0, 0}, {1080, 1920}, "");
    L::Apply(tap->gameObject(), L::Fill("", {0, 0}, L::Colored(platform::Color{0, 0, 0, 0})));
    popup->btnTap = tap;

    GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {980, 1500});
    L::Apply(*panel, L::Paint("", L::Colored(kSwamp)));
    popup->title = &Label(*panel, "Title", {0, 640}, {800, 110}, "SWAMP QUEST", 80)->gameObject().transform();

    GameObject* prize = UiTemplate::Child(*panel, "PrizeGroup", {0, 470}, {700, 180});
    Label(*prize, "TxtPrizeCaption", {0, 45}, {700, 70}, "GRAND PRIZE", 44);
    popup->txtGrandPrize = Label(*prize, "TxtGrandPrize", {0, -45}, {700, 90}, "0", 72);
    // Caption and amount sit under one object, so a single entry scales both together.
    popup->prizeGroup.emplace_back(&prize->transform());

    GameObject* finding = UiTemplate::Child(*panel, "FindingFrame", {0, 250}, {760, 200});
    L::Apply(*finding, L::Paint("", L::Colored(P::Dim)));
    Label(*finding, "TxtFinding", {0, 45}, {740, 70}, "FINDING PLAYERS...", 44);
    popup->txtCount = Label(*finding, "TxtCount", {0, -45}, {740, 90}, "1/100", 64);
    popup->findingFrame = &finding->transform();

    SwampQuestProfileView* user = Portrait(*panel, "UserProfile", {0, 20}, 200.f);
    user->userDefaultFrame = SwampQuestMatchmakingPopup::UserDefaultFrameTemplate;
    popup->userProfile = user;
    // Four to a row below the player, in order of arrival.
    for (int i = 0; i < kBotPortraits; ++i) {
        const int row = i / 4;
        const int column = i % 4;
        // Eleven portraits make rows of 4, 4 and 3, and the shorter last row is centred by its own
        // count.
        const int inRow = std::min(4, kBotPortraits - row * 4);
        // Neighbours stand 190 apart: a full row lies at -285, -95, 95 and 285, the last one at
        // -190, 0 and 190.
        const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2.f) * (kPortraitSize + 40.f);
        const float y = -200.f - static_cast<float>(row) * (kPortraitSize + 40.f);
        popup->botProfiles.emplace_back(Portrait(*panel, "BotProfile" + std::to_string(i), {x, y}, kPortraitSize));
    }

    popup->txtTapToContinue = Label(*panel, "TxtTapToContinue", {0, -700}, {800, 80}, "TAP TO CONTINUE", 48);
    // Hidden until Finish shows it after a count that was not skipped.
    popup->txtTapToContinue->gameObject().SetActive(false);

    GameObject* fx = UiTemplate::Child(*panel, "CountDoneFx", {0, 250}, {10, 10});
    popup->countDoneFx = fx->AddComponent<platform::ParticleSystem>();
    // Stays off until PlayCountDoneFx moves it to the counter and starts it.
    fx->SetActive(false);
    root.SetActive(false);
}

// The frame a player who wears the plain default frame is shown with here.
void BuildUserDefaultFrame(GameObject& root) {
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(kUserFrame)));
}

}  // namespace

void SwampQuestMatchmakingPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) { BuildPopup(root); });
    UiTemplate::RegisterOnce(UserDefaultFrameTemplate, [](GameObject& root) { BuildUserDefaultFrame(root); });
}
