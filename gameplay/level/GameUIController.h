#pragma once
// The play screen of a level. Only the lose warning the waiting area drives exists so far; the HUD
// itself (counters, boosters, buttons, the warning's look) comes with the play screen.
#include "platform/engine/GameObject.h"

class GameUIController : public platform::Behaviour {
  public:
    static GameUIController* Instance() { return instance_.Get(); }

    // Shows (true) or hides the warning that one waiting slot is left.
    void PlayWarningLose(bool show) { isWarningLose = show; }
    bool IsWarningLose() const { return isWarningLose; }

    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_.Get() == this) instance_.Reset();
    }

  private:
    static inline platform::Ref<GameUIController> instance_;
    bool isWarningLose = false;
};
