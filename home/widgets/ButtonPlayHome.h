#pragma once
// The home Play button: the start of the road into a level (hearts, the streak-assist pre-level
// popup, the scene change). The double-token badge and the add-box bonus countdown that ride on
// the faces come with the nightmare offer and the add-box bonus.
#include <functional>

#include "analytics/Metricove.h"
#include "gameplay/LevelModeType.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
}

class ButtonPlayHome : public platform::Behaviour {
  public:
    platform::Ref<platform::Button> btnPlayNormal;
    platform::Ref<platform::Button> btnPlayHard;
    platform::Ref<platform::Button> btnPlayVeryHard;
    // Optional: the nightmare face (else the very-hard face shows nightmare mode) and its frame.
    platform::Ref<platform::Button> btnPlayNightmare;
    platform::Ref<platform::GameObject> nightmareFrame;
    platform::Event<LevelModeType> OnChangeMode;
    // Set by the level path.
    std::function<void()> BeforePlayNightmare;
    std::function<void()> OnNightmareEndedWhileShown;

    // The face of the mode; called by the level path once it has built its items.
    void Init(LevelModeType levelModeType, bool isNightmare = false);
    // The play road (the faces call it with PlayType::home).
    void OnBtnPlayClick(PlayType overridePlayType);
    void EnterNightmareOrPlayNormal();
    void PlayNormalLevel();
    void ForwardPlaying();

    // Awake gives a button without faces (a template that set none) the three mode faces, so
    // the Play button can always be tapped.
    void Awake() override;

    bool IsNightmareShown() const { return _isNightmareShown; }

  private:
    void OnFaceClicked() { OnBtnPlayClick(PlayType::home); }

    bool _isNightmareShown = false;
};
