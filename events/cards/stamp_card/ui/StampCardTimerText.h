#pragma once
// The stamp card's countdown text: the time left in the open cycle, refreshed on the manager's
// once-a-second tick. "1d 3h" from a day on, "23:59:59" below; "00:00:00" with no cycle or no
// manager.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/time/TimeSpan.h"

class StampCardManager;
namespace platform {
class Text;
}

class StampCardTimerText : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> timerText;

    void OnEnable() override;
    void OnDisable() override;

    void Refresh();
    // A negative remaining counts as zero.
    static std::string Format(platform::TimeSpan remaining);

  private:
    platform::Ref<StampCardManager> subscribed_;
};
