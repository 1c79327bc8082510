#pragma once
// A level kit's button on the home screen, one per skin. While it is active it counts down to its
// kit's end once per second ("mm:ss" under an hour); at the end it shows "Finished" and hides. A
// tap opens the popup of its skin, unless the device clock lies before the last login (then a
// date-mismatch tooltip shows instead, so a clock set back does not reopen a kit).
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "shop/offers/level_kits/HardLevelKitType.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class HardLevelKitButton : public platform::Behaviour {
  public:
    static constexpr const char* MismatchTerm = "EVENT_MISMATCH_DATE_TIME";
    static constexpr const char* FinishedText = "Finished";
    static constexpr float TooltipSeconds = 3.f;

    // Template data.
    HardLevelKitType hardLevelKitType = HardLevelKitType::DoorToDoorPack;
    platform::Ref<platform::Text> timeRemainingText;

    // Takes the current kit pack index from the player record (1 without a record).
    void Init();
    int32_t PackIndex() const { return _currentPackIndex; }

    void OnClickButton();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    platform::Routine CountDown();
    void StopCountDown();

    int32_t _currentPackIndex = 1;
    platform::RoutineHandle countdown_;
    platform::Ref<platform::Button> hooked_;
};
