#pragma once
// The in-level settings popup. Completed only as far as the account row and the save-progress
// entry; the sound, music and vibration switches, retry and home come with the settings screens.
// The play screen and the lose flow push it by its name.
#include "home/settings/SettingPopupBase.h"

class SettingInGamePopup : public SettingPopupBase {
  public:
    static constexpr const char* TemplateName = "SettingInGamePopup";
    // Registers the template: root with the popup and its account row (idempotent).
    static void RegisterTemplate();

  protected:
    // The in-level popup stays under the save-progress popup; the open is counted as the
    // player's own click for the save-progress funnel.
    void BeforeOpenSaveProgress() override;
};
