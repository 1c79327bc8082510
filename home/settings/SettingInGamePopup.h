#pragma once
// The in-level settings popup: the shared rows, leaving the level for the home screen and
// retrying it. Both go through an interstitial placement first (a refused or absent ad never
// blocks them) and then through the preview of what leaving costs: with something at stake the
// loss popup asks first, and its close brings this popup back. The heart of an attempt is spent
// at its first tap; leaving never gives it back. The play screen and the lose flow push the popup
// by its name.
#include <functional>
#include <string>

#include "home/settings/SettingPopupBase.h"

class SettingInGamePopup : public SettingPopupBase {
  public:
    static constexpr const char* TemplateName = "SettingInGamePopup";
    static constexpr const char* QuitPlacement = "quit_level";
    static constexpr const char* RetryPlacement = "retry_level";
    static constexpr const char* HomeEvent = "btn_setting_home";
    static constexpr const char* NightmareQuitPopupName = "NightmareQuitPopup";

    // ---- set on the template; any may be absent ----
    platform::Ref<platform::Button> btnRetry;
    platform::Ref<platform::Button> btnHome;
    platform::Ref<platform::Button> btnHomeNightmare;
    platform::Ref<platform::Button> btnRestore;
    platform::Ref<platform::GameObject> titleDefault;
    platform::Ref<platform::GameObject> titleNightmare;

    // Registers the template (idempotent).
    static void RegisterTemplate();

    void OpenLanguagePopup() override;
    // Leaves the level for the home screen (both home buttons).
    void BackToHome();
    void Retry();
    // Bound to the restore button; restoring purchases is the shop's, so it does nothing here.
    void OnRestore() {}
    // A Nightmare level hides retry and the normal home button and shows the Nightmare title.
    void RefreshNightmareUI();

  protected:
    const Layout& PanelLayout() const override;
    void OpenSaveProgress() override;
    void RefreshAfter() override { RefreshNightmareUI(); }
    // Showing again in the level cancels an exit the player asked for before.
    void ShowPrepare() override;
    void BindOwnButtons() override;

  private:
    // The interstitial of the placement when the remote rules allow one, then the continuation
    // (at once otherwise).
    static void RunInterstitial(const char* placement, std::function<void()> continuation);
    void ContinueBackToHome();
    void ContinueRetry();
    // The buy-hearts and loss popups' callback: the attempt ends as a restart and reloads.
    static void RestartLevel();
    static void ReloadLevel();
    static void ChangeToHome();
    static void QuitNightmare();
};
