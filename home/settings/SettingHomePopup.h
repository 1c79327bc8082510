#pragma once
// The home screen's settings popup: the shared rows, the gift-code entry and the two community
// buttons. Each community button pays 100 coins once; the page opens on every press. The reward
// popup of a first claim is owed until the player comes back from the page (the game regains its
// focus or resumes). A page that never takes the focus (no browser on the device) would leave the
// claim waiting for ever with the coin bar paused, so the wait ends 1 s after the press unless the
// focus was lost by then. The home screen pushes the popup by its name.
#include <string>

#include "home/settings/SettingPopupBase.h"
#include "platform/engine/Routine.h"

namespace platform {
class HorizontalLayoutGroup;
}

class SettingHomePopup : public SettingPopupBase {
  public:
    static constexpr const char* TemplateName = "SettingHomePopup";
    static constexpr const char* CommunityReason = "reward";
    static constexpr const char* CommunityPlacement = "community";
    // How long a press waits for the page to take the focus before it stops waiting.
    static constexpr float CommunityFocusWaitSeconds = 1.f;
    static constexpr float GiftCodeFadeSeconds = 0.2f;
    // The community button's look while its claim is open and once it is claimed.
    static constexpr float OpenSpacing = 8.f;
    static constexpr float ClaimedSpacing = -25.f;
    static constexpr float ClaimedLabelScale = 1.2f;

    // ---- set on the template; any may be absent ----
    platform::Ref<platform::Button> btnRedeemCode;
    platform::Ref<platform::Button> btnJoinFb;
    platform::Ref<platform::HorizontalLayoutGroup> lgJoinFb;
    platform::Ref<platform::GameObject> coinContainerJoinFb;
    platform::Ref<platform::Text> txtJoinFb;
    platform::Ref<platform::Button> btnLikeFb;
    platform::Ref<platform::HorizontalLayoutGroup> lgLikeFb;
    platform::Ref<platform::GameObject> coinContainerLikeFb;
    platform::Ref<platform::Text> txtLikeFb;
    // The popup's own group (found on the popup when created).
    platform::Ref<platform::CanvasGroup> canvasGroup;

    // Registers the template (idempotent).
    static void RegisterTemplate();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    void OpenLanguagePopup() override;
    void OnClickRedeemCode();
    void OnJoinFb();
    void OnLikeFb();
    void RefreshBtnJoinFb();
    void RefreshBtnLikeFb();
    // Back from a community page: the owed reward popup, through HideThenOpen.
    void TryShowPendingCommunityRewardPopup();

    bool WaitingForCommunityReturn() const { return _waitingForCommunityReturn; }
    bool PendingCommunityRewardPopup() const { return _pendingCommunityRewardPopup; }

  protected:
    const Layout& PanelLayout() const override;
    void ShowPrepare() override;
    void OpenSaveProgress() override;
    void RefreshBefore() override;
    void RefreshAfter() override;
    void AfterMusicChanged() override;
    void BindOwnButtons() override;

  private:
    void OnCommunity(bool group);
    void RebuildGiftCodeLayout();
    // Ends a claim wait that will not be answered: the coins stay, the coin bar runs again.
    void DropCommunityWait(const char* why);
    platform::Routine WatchCommunityFocus();

    bool _waitingForCommunityReturn = false;
    bool _pendingCommunityRewardPopup = false;
    bool focusLostSincePress_ = false;
    platform::RoutineHandle focusWatch_;
};
