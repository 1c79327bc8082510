#pragma once
// Characters of a text bounce in one after the other, looping by default: each character's quad
// is scaled about its centre along a curve, starting `sequenceTime` after the one before it. The
// text itself is never changed; the geometry is rebuilt and posed again after every frame's updates.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/tween/AnimationCurve.h"

namespace platform {
class Text;
struct TextInfo;
}  // namespace platform

class TMPCharacterScaleBounce : public platform::Behaviour {
  public:
    bool playOnEnable = true;
    float bounceTime = 0.35f;
    float sequenceTime = 0.05f;
    bool loop = true;
    // Scale of a character over its bounce (time 0 to 1 of `bounceTime`).
    platform::AnimationCurve bouncingCurve{{0.f, 1.f}, {0.35f, 1.35f}, {0.7f, 0.9f}, {1.f, 1.f}};

    // The text element of the same object, taken at creation.
    platform::Ref<platform::Text> tmpText;
    // The geometry last posed; none before the first pose.
    const platform::TextInfo* textInfo = nullptr;
    float startTime = 0.f;
    bool isPlaying = false;

    // Starts the bounce from now with every character hidden.
    void Play();
    void SetText(const std::string& text);
    void SetTextAndPlay(const std::string& text);

    // One cycle: the last character's start plus one bounce.
    float CycleLength(int characterCount) const;
    // The scale of character `index` at `elapsed` seconds since `Play`.
    float ScaleAt(int index, float elapsed, int characterCount) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Animate();
};
