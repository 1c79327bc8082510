#pragma once
// The staged tutorial over the Swamp Quest main screen. Each stage shows its layer above the
// screen with an optional speech bubble, raises chosen parts of the screen above that layer, and
// waits for a tap on the layer's close button before the next. When the sequence ends (or is
// stopped) the screen is put back as it was: raised parts at their earlier draw order, draw-order
// components the tutorial added removed, and only the objects it hid shown again. Stores nothing.
// Main thread only.
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class Canvas;
class GameObject;
class RectTransform;
}  // namespace platform

class SwampQuestTutorial : public platform::Behaviour {
  public:
    struct Stage {
        // The stage's layer, drawn over the screen; inactive except while the stage shows.
        platform::Ref<platform::GameObject> root;
        // Advances the sequence.
        platform::Ref<platform::Button> tapClose;
        // Optional.
        platform::Ref<platform::RectTransform> bubble;
        // Parts of the screen raised above the layer while the stage shows.
        std::vector<platform::Ref<platform::GameObject>> highlights;
    };

    // Set on the template.
    std::vector<Stage> introStages;
    std::vector<Stage> stage2Stages;
    std::vector<platform::Ref<platform::GameObject>> hideWhileShowing;
    float bubbleFadeDuration = 0.25f;
    float bubbleHiddenScale = 0.6f;
    // How far above the screen's canvas the stage layers are drawn.
    int sortingOffset = 10;

    void PlayIntro(std::function<void()> onDone) { Play(introStages, std::move(onDone)); }
    void PlayStage2(std::function<void()> onDone) { Play(stage2Stages, std::move(onDone)); }
    // Plays the stages (copied); onDone runs once after the last stage closed, at once for none.
    void Play(const std::vector<Stage>& stages, std::function<void()> onDone);
    // Ends the sequence at once and restores the screen, without running onDone.
    void Stop();
    bool IsShowing() const { return _playing; }
    int Index() const { return _index; }
    bool Busy() const { return _busy; }
    // The stages' close buttons call it; ignored while a bubble animates.
    void OnTap();

    void Awake() override;
    void OnDestroy() override;

  private:
    struct HighlightRecord {
        platform::Ref<platform::Canvas> canvas;
        bool added = false;
        bool overrideSorting = false;
        int sortingLayerID = 0;
        int sortingOrder = 0;
    };

    void ShowStage(int index);
    void HideStageAtOnce(const Stage& stage);
    void NextStage();
    void LowerHighlights();
    void KillAnimation();
    platform::Vector3 RestingScale(const platform::RectTransform& bubble);

    std::vector<Stage> _stages;
    bool _playing = false;
    int _index = -1;
    bool _busy = false;
    std::function<void()> _onDone;
    platform::Tween _animation;
    std::vector<std::pair<const platform::RectTransform*, platform::Vector3>> _restingScales;
    std::vector<platform::Ref<platform::GameObject>> _hidden;
    std::vector<HighlightRecord> _records;
};
