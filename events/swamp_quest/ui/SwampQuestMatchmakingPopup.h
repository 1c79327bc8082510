#pragma once
// The search for rivals as a run starts: the title, the grand prize and the "finding" frame pop in,
// then a counter runs from 1 to 100 along an easing curve while the player's portrait and then the
// simulated players' portraits drop in, faster where the curve is steep. A tap at any moment lays
// everything out at once (no ting, no effect); a tap closes the popup and, once it has hidden,
// opens the main screen through the popup's launcher with how the popup was opened. Everything
// moves on unscaled time. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "events/swamp_quest/ui/SwampQuestProfileView.h"
#include "events/swamp_quest/ui/SwampQuestWidgets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
namespace platform {
class ParticleSystem;
class Text;
class Transform;
}  // namespace platform

class SwampQuestMatchmakingPopup : public SwampQuestFrame {
  public:
    platform::Ref<KitButton> btnTap;
    platform::Ref<platform::Text> txtCount;
    platform::Ref<platform::Text> txtGrandPrize;
    // Shown when the count is done.
    platform::Ref<platform::Text> txtTapToContinue;
    platform::Ref<SwampQuestProfileView> userProfile;
    // In order of arrival.
    std::vector<platform::Ref<SwampQuestProfileView>> botProfiles;
    // The intro targets.
    platform::Ref<platform::Transform> title;
    std::vector<platform::Ref<platform::Transform>> prizeGroup;
    platform::Ref<platform::Transform> findingFrame;

    float introDelay = 0.1f;
    float introScaleDuration = 0.3f;
    platform::Ease introScaleEase = platform::Ease::OutBack;
    float delayAfterTitle = 0.1f;
    float delayAfterPrize = 0.15f;
    float delayAfterFinding = 0.1f;
    // At least MinCountDuration is used.
    float countDuration = 3.f;
    // Count progress to counter progress: slow at first (0.15 at half time), fast at the end.
    platform::AnimationCurve countCurve{{0.f, 0.f, 0.f, 0.15f}, {0.5f, 0.15f, 0.6f, 0.6f}, {1.f, 1.f, 3.f, 0.f}};
    platform::Ref<platform::ParticleSystem> countDoneFx;
    float tingDelay = 0.f;
    float profileAppearDuration = 0.35f;
    // Bounds of the arrival speed factor (x, y).
    platform::Vector2 profileAppearSpeedRange{0.6f, 3.f};
    float profileStartScale = 0.4f;
    platform::Ease profileScaleEase = platform::Ease::OutBack;
    float profileBounceHeight = 40.f;

    static constexpr float MinCountDuration = 0.01f;
    static constexpr const char* CountFormat = "{0}/100";

    // Set by the launcher before the popup shows; handed on to the main screen.
    void Setup(bool byClick) { _byClick = byClick; }
    bool ByClick() const { return _byClick; }

    // The counter's value for a curve value v (limited to 0..1): 1 + v x 99 to the nearest integer,
    // a half to the even neighbour.
    static int32_t CountFor(float curveValue);
    // Simulated portraits due at a count: count x portraits / 100 (the product in integers) to the
    // nearest integer, a half to the even neighbour.
    static int32_t PortraitsDue(int32_t count, int32_t portraits);

    // The base's creation hook; the tap button; the layout captured once.
    void Awake() override;
    // The base's show (registered as showing), then Restart.
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnDisable() override;

    void Restart();
    void PlayIntro();
    platform::Tween ScaleIn(platform::Transform* target);
    void OnCountTime(float t);
    float CountSpeed(float t) const;
    void Appear(SwampQuestProfileView* portrait, float speed);
    void Finish(bool skipped, bool showDoneFeedback);
    void SetCountText(int32_t count);
    void PlayCountDoneFx();
    void KillAnim();
    void OnTap();
    // A designer's look at the popup; only while the game plays.
    void Preview();

    bool IsDone() const { return _done; }
    bool IsLeaving() const { return _leaving; }
    int32_t ShownBots() const { return _shownBots; }
    const SwampQuestCountSound& CountSound() const { return _countSound; }
    const platform::Tween& Intro() const { return _intro; }

    // The template under the default matchmaking name, and the frame art it gives the player.
    static void RegisterTemplates();
    static constexpr const char* TemplateName = "SwampQuestMatchmakingPopup";
    static constexpr const char* UserDefaultFrameTemplate = "SwampQuest/UserDefaultFrame";

  private:
    std::vector<platform::Transform*> IntroTargets() const;
    std::vector<SwampQuestProfileView*> Portraits() const;
    platform::Vector3 CapturedScale(const platform::Transform* target) const;
    void PlaceAtOnce(SwampQuestProfileView& portrait);
    void Capture();

    std::unordered_map<const platform::Transform*, platform::Vector3> _scales;
    std::unordered_map<const SwampQuestProfileView*, platform::Vector2> _positions;
    std::unordered_map<const SwampQuestProfileView*, float> _alphas;
    bool _captured = false;
    platform::Tween _intro;
    SwampQuestCountSound _countSound;
    int32_t _shownBots = 0;
    bool _done = false;
    bool _leaving = false;
    bool _byClick = true;
    KitClickHook _tapHook;
};
