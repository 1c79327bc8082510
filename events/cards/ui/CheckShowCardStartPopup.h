#pragma once
// The album icon's lock look: unlocked once the old or the new season has started, locked
// before. Checked when the icon is enabled and again every timeCheckInterval seconds while it is.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Image;
}
class CardConfigSO;

class CheckShowCardStartPopup : public platform::Behaviour {
  public:
    CardConfigSO* cardConfig = nullptr;
    platform::Ref<platform::Image> iconCard;
    std::string unlockSpr = "card_album_icon";
    std::string lockSpr = "card_album_icon_lock";
    float timeCheckInterval = 0.5f;

    void OnEnable() override;
    void OnDisable() override;
    // One check now.
    void Check();

  private:
    platform::Routine LoopCheck();
    platform::RoutineHandle _routine;
};
