#pragma once
// One tooltip banner: a pooled copy of the kit's banner template. Show writes the text, waits the
// duration on game time and hands the banner back to the kit pool, which hides it for reuse.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Text;
}

class KitTooltip : public platform::Behaviour {
  public:
    // The text element of the message.
    platform::Ref<platform::Text> txtTooltip;

    // Shows the content and hides the banner after `duration` seconds of game time (a negative or
    // non-finite duration counts as 0). Replaces a show still running on this banner.
    void Show(const std::string& content, float duration);
    // Ends the running show, if any, and hands the banner back to the pool now.
    void Hide();
    // The show is running (the banner waits for its time).
    bool IsShowing() const;
    const std::string& Content() const { return content_; }

  private:
    platform::Routine ShowRoutine(float duration);

    platform::RoutineHandle show_;
    std::string content_;
};
