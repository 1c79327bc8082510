#pragma once
// One win cell of the home chest-drop bar: cell n stands for the tier's n-th win. A passed win
// shows its mark and fill, the current win its highlight, a win ahead nothing (not even its
// number). The two animations turn the previous current cell into a passed one (the highlight
// shrinks and fades while the fill fades in) and pop the new current cell's highlight in.
//
// Each reference is optional: a missing one is skipped on its own.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Ease.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform

class WinStreakProgress : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> imgPos;  // the mark of a passed win
    platform::Ref<platform::GameObject> imgprogress;  // the fill of a passed win
    platform::Ref<platform::GameObject> imgStreak;  // the highlight of the current win
    platform::Ref<platform::Text> txtIndex;
    platform::Ref<platform::Text> txtIndex2;
    float resetScaleDuration = 0.12f;
    platform::Ease resetScaleEase = platform::Ease::InQuad;
    float achieveScaleDuration = 0.18f;
    platform::Ease achieveScaleEase = platform::Ease::OutQuad;

    // The cell's win number (from 1), written on both labels.
    void Init(int32_t posStreak);
    int32_t IndexStreak() const { return _indexStreak; }
    // The cell against the count shown: passed below it, current at it, ahead above it.
    void UpdateDisplay(int32_t currentStreak);
    void SetAchievePos(bool state);
    void SetCurrentStreak(bool state);
    // The fill shows only while the highlight is hidden.
    void SetAchieveNext(bool state);
    platform::Routine CoAnimateResetToPassed();
    platform::Routine CoAnimateAchieve();
    // Stops both animations and puts the highlight back to scale 1 and both images to alpha 1.
    void KillTweens();
    platform::RectTransform* GetStreakRect() const;
    static void SetAlpha(platform::Image* image, float alpha);

  private:
    void LookUpImages();
    static void Show(const platform::Ref<platform::GameObject>& object, bool state);

    int32_t _indexStreak = 0;
    bool _imagesLookedUp = false;
    platform::Ref<platform::Image> _streakImage;
    platform::Ref<platform::Image> _progressImage;
};
