#pragma once
// The home Play button: the start of the road into a level (hearts, the streak-assist pre-level
// popup, the scene change), or of a nightmare attempt when the leaderboard event puts one next.
// The face follows the next level's mode; the add-box bonus countdown rides on the face shown.
#include <functional>

#include "analytics/Metricove.h"
#include "framework/events/LevelModeType.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
}
class AddBoxBonusButtonPlay;
class NightmareIapDoubleTokenBadge;

class ButtonPlayHome : public platform::Behaviour {
  public:
    platform::Ref<platform::Button> btnPlayNormal;
    platform::Ref<platform::Button> btnPlayHard;
    platform::Ref<platform::Button> btnPlayVeryHard;
    // Optional: the nightmare face (else the very-hard face shows nightmare mode) and its frame.
    platform::Ref<platform::Button> btnPlayNightmare;
    platform::Ref<platform::GameObject> nightmareFrame;
    // Optional: the double-token badge of the nightmare offer.
    platform::Ref<NightmareIapDoubleTokenBadge> doubleTokenBadge;
    platform::Event<LevelModeType> OnChangeMode;
    // The add-box countdown; taken from the same object when not set.
    platform::Ref<AddBoxBonusButtonPlay> addBoxBonusButtonPlay;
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

    // Each face's tap starts the road with PlayType::home.
    void Awake() override;

    bool IsNightmareShown() const { return _isNightmareShown; }

  private:
    void OnFaceClicked() { OnBtnPlayClick(PlayType::home); }

    bool _isNightmareShown = false;
};
