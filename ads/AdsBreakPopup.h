#pragma once
// The short notice shown before every interstitial the ads facade opens (the in-level ad break
// and the ordinary interstitials): it tells the player an advertisement is coming, stays up for
// 1.5 seconds of game time and hides itself. Whoever pushed it acts when it has hidden (its
// onHidden callback); the notice itself does nothing else.
#include <functional>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Text;
}

class AdsBreakPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "AdsBreakPopup";
    // The notice's text.
    static constexpr const char* NoticeTerm = "ADS_BREAK_NOTICE";
    // Seconds of game time the notice stays up.
    static constexpr float ShowSeconds = 1.5f;

    // Registers the template: a panel with the notice text "TxtNotice" (idempotent).
    static void RegisterTemplate();

    // The notice text, localized at every showing (the language may change between two).
    platform::Ref<platform::Text> txtNotice;

    // The base show, then the timed hide. A second showing while the first is up restarts the
    // wait, so the notice always stays its full time after the latest showing.
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  private:
    // Waits ShowSeconds of game time, then hides the popup at once, firing its onHidden.
    platform::Routine DelayHide();
    platform::RoutineHandle delayHide_;
};
