#pragma once
// The small parts of the chest-drop popup: the drawn card's fly-up, the pooled tap particles, the
// particle recolouring and the placing of an object over a laid-out one.
#include <functional>
#include <vector>

#include "events/cards/CardRarity.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace platform
class CardUnitData;

// Recolours particle systems: each target starts in the colour and is cleared (children too).
class ChestDropFxColorByTier {
  public:
    std::vector<platform::Ref<platform::ParticleSystem>> colorTargets;
    void SetColor(platform::Color color);
};

// One pooled burst of tap particles.
class ChestDropFxTapEffect : public platform::Behaviour {
  public:
    std::vector<ChestDropFxColorByTier> colorByTierList;

    void SetColor(platform::Color color);
    // Stops, clears and plays every system under it; onFinished once none is alive (at once when
    // the effect is not active in the scene).
    void Play(std::function<void()> onFinished);
    void StopImmediate();
    bool AllSystemsFinished() const;

  private:
    void CacheSystems();
    platform::Routine WaitFinished(std::function<void()> onFinished);

    std::vector<platform::Ref<platform::ParticleSystem>> _systems;
    bool _cached = false;
    platform::RoutineHandle _wait;
};

// The drawn card flying up from the chest and fading.
class ChestDropCardFlyEffect : public platform::Behaviour {
  public:
    platform::Ref<platform::RectTransform> cardRect;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::Image> frameImage;
    std::string frameSpriteNormal = "chest_drop_card_frame";
    std::string frameSpriteGold = "chest_drop_card_frame_gold";
    std::vector<platform::Ref<platform::GameObject>> listStarNormal;
    platform::Ref<platform::GameObject> starGold;
    float flyUpDistance = 260.f;
    float flyDuration = 0.7f;
    platform::Ease flyEase = platform::Ease::OutCubic;
    float fadeDelay = 0.25f;
    float fadeDuration = 0.45f;
    float showScaleFrom = 0.6f;
    float showScaleDuration = 0.18f;

    void Awake() override;
    void OnDestroy() override;

    void Play(const CardUnitData* card);
    void KillSequence();
    void ApplyHiddenState();
    void Hide();
    void RefreshStars(CardRarity rarity, bool isGoldCard);
    bool IsPlaying() const { return _sequence.IsActive(); }

  private:
    void EnsureStart();
    platform::Sequence _sequence;
    platform::Vector2 _startPos{};
    bool _hasStart = false;
};

class ChestDropRectAlign {
  public:
    // Puts target exactly over anchorRect, taking it out of its parent's layout first and
    // rebuilding the anchor's outermost layout so the anchor stands where it will be drawn.
    static void AlignTo(platform::RectTransform* target, platform::RectTransform* anchorRect);
    static void EnsureIgnoredByLayout(platform::RectTransform* target);
    static platform::RectTransform* FindOutermostLayoutRoot(platform::RectTransform* rect);
};
