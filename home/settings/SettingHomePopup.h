#pragma once
// The home screen's settings popup. Least form: the account row and the save-progress entry; the
// sound, music, vibration, language and support rows come with the settings screens. The home
// screen pushes it by its name.
#include "home/settings/SettingPopupBase.h"

class SettingHomePopup : public SettingPopupBase {
  public:
    static constexpr const char* TemplateName = "SettingHomePopup";
    // Registers the template: root with the popup and its account row (idempotent).
    static void RegisterTemplate();

  protected:
    // The home popup steps aside before the save-progress popup opens over the home screen.
    void BeforeOpenSaveProgress() override;
};
