#pragma once
// The star a duplicate card turns into on the opening screens: it shows the stars the duplicate
// pays, idles a moment (later for a higher index, so a row of stars leaves one after another),
// then flies to the star chest and reports its arrival. A first copy pays nothing: the star
// stays hidden and nobody is called back.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animator;
class GameObject;
class Text;
}  // namespace platform
class CardUnitData;
struct CardRarityConfig;

class StarExchange : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> model;
    platform::Ref<platform::Text> txtStarValue;
    platform::Ref<platform::GameObject> fxExchange;
    // The star's idle and spinning states (optional).
    platform::Ref<platform::Animator> animator;
    static constexpr const char* StateIdle = "star_idle";
    static constexpr const char* StateRotate = "star_rotate";
    float timeMove = 0.75f;
    float scaleZoomOut = 1.1f;
    float durationZoom = 1.f;
    float timeDelay = 0.05f;
    float timeScale = 0.1f;
    float timeSplash = 0.4f;
    float timeMoveLazyPerIndex = 0.02f;
    float durationZoomOutStarFirst = 0.3f;
    float timeIldeStar = 0.1f;
    float timeWaitToMove = 0.5f;
    float timeZoomBackTxt = 0.1f;
    float baseTimeStarFly = 0.3f;
    platform::Ease easeMove = platform::Ease::InQuad;

    // How long the opening screen waits for a star: 2.62 s with the defaults.
    float TotalTimeMove() const {
        return timeSplash + (timeMove + durationZoom + 2.f * timeScale) + 3.f * timeDelay + 6.f * timeMoveLazyPerIndex;
    }

    void CallMoveToChest(const CardUnitData& data, platform::Vector3 posEnd, int index, std::function<void()> actionComplete);

    // The wait before the flight of the star at this index (idle plus the per-index lag).
    float DelayBeforeRotate(int index) const { return timeIldeStar + timeMoveLazyPerIndex * static_cast<float>(index); }
    const CardRarityConfig* RarityConfig() const { return _cardRarityConfig; }

    void OnDisable() override;

  private:
    const CardRarityConfig* _cardRarityConfig = nullptr;
    platform::Sequence _tween;
};
