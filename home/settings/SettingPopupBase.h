#pragma once
// What the two settings popups (home and in-level) share: the sound, music and vibration switches,
// the version label, the language and support entries, the account row with its uid copy, the
// save-progress entry and the panel that grows by the account row when signed in. The row follows
// the sign-in state only while the popup is enabled. The save-progress popup opens only with a
// network: the account work it starts needs one, and a tooltip tells the player why nothing
// opened otherwise. Each showing allows one closing action (close, a hide-then-open, leave, retry).
#include <functional>
#include <string>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace platform

class SettingPopupBase : public FrameBase {
  public:
    static constexpr const char* NoInternetTerm = "TOOLTIP_NO_INTERNET";
    static constexpr const char* CopyUidTerm = "COPY_UID";
    static constexpr float TooltipSeconds = 3.f;
    static constexpr float NoInternetTooltipSeconds = TooltipSeconds;
    static constexpr float SaveCoverFadeSeconds = 0.2f;
    static constexpr const char* UserIdPrefix = "User ID: ";
    // The remote music mode in which the music switch is not offered.
    static constexpr int32_t MusicModeWithoutSwitch = 2;

    // Where the panel and the switches go; each popup has its own numbers.
    struct Layout {
        float signedInHeight;
        float signedInY;
        float signedOutHeight;
        float signedOutY;
        platform::Vector2 soundWithoutMusic;
        platform::Vector2 vibrationWithoutMusic;
    };

    // ---- set on the template; any may be absent ----
    // Switches: child 0 is the "off" image, child 1 the "on" image.
    platform::Ref<platform::Button> btnSFX;
    platform::Ref<platform::Button> btnBGM;
    platform::Ref<platform::Button> btnVibrate;
    platform::Ref<platform::RectTransform> btnSFXRt;
    platform::Ref<platform::RectTransform> btnBGMRt;
    platform::Ref<platform::RectTransform> btnVibrateRt;
    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::Button> btnLanguage;
    platform::Ref<platform::Button> btnSupport;
    // The save-progress button and its "disabled" cover.
    platform::Ref<platform::Button> btnSaveProgress;
    platform::Ref<platform::CanvasGroup> cgSaveDisabled;
    // The user-id row: the button copies the uid.
    platform::Ref<platform::Text> txtUserId;
    platform::Ref<platform::Button> btnCopyUserId;
    platform::Ref<platform::Text> txtVersion;
    platform::Ref<platform::RectTransform> popupPanel;

    void Awake() override;
    void OnEnable() override;
    // Hands the card album's save entries to its cloud save (once per run; see CardConfig).
    void SetupDataCard();
    void OnDisable() override;
    void OnDestroy() override;
    // The base showing, then the popup's own preparation (ShowPrepare) and RefreshUI.
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // ---- buttons ----
    // Each switch flips its player-record setting (which saves) and redraws.
    void ChangeSFX();
    void ChangeBGM();
    void ChangeVibrate();
    // Hides the popup: once per showing.
    void OnClose();
    // Hides the popup and runs the opener when the hide has finished: once per showing.
    void HideThenOpen(std::function<void()> opener);
    virtual void OpenLanguagePopup() = 0;
    // The support mail.
    void OnClickSupport();
    // Without a network: the "no internet" tooltip for 3 s, the cover redrawn, nothing opens.
    // With one: the popup's own way of opening the save-progress popup (OpenSaveProgress).
    void OnOpenSavePopup();
    void OnClickSaveProgress() { OnOpenSavePopup(); }
    // Copies the shown uid to the clipboard with the "copied" tooltip for 3 s; false (nothing
    // copied) while no uid is shown.
    bool OnSaveUserId();
    bool OnClickCopyUserId() { return OnSaveUserId(); }

    // ---- drawing ----
    void RefreshUI();
    // The panel by the sign-in state, and the user-id row.
    void RefreshPanel();
    // The save button's cover follows the network (faded in or out over 0.2 s on a change).
    void RefreshSaveButton();
    // With music mode 2 the music switch hides and the others move up.
    void SetUpBtnContainer();
    void RefreshAccountRow() { RefreshPanel(); }
    bool AccountRowSignedIn() const { return rowSignedIn_; }
    const std::string& AccountRowUid() const { return rowUid_; }

    bool IsClicked() const { return _isClicked; }

    // Whether the device reports any network now.
    static bool HasNetwork();
    // Pushes the save-progress popup; false when it could not be made (no template).
    static bool PushSaveProgressPopup();

  protected:
    virtual const Layout& PanelLayout() const = 0;
    // Runs on every showing before RefreshUI (clears _isClicked).
    virtual void ShowPrepare() { _isClicked = false; }
    virtual void OpenSaveProgress() = 0;
    // Around the shared drawing of RefreshUI.
    virtual void RefreshBefore() {}
    virtual void RefreshAfter() {}
    // After the music switch changed (the home popup answers with a tap haptic).
    virtual void AfterMusicChanged() {}
    // Binds the popup's own buttons (after the shared ones).
    virtual void BindOwnButtons() {}

    // Builds the shared rows on a template root (used by the subclasses' templates).
    static void BuildSharedRows(platform::GameObject& root, SettingPopupBase& popup);
    // Shows child 1 of a switch when on, child 0 when off.
    static void ShowSwitch(platform::Button* button, bool on);
    static void ShowTooltip(const char* term);

    bool _isClicked = false;

  private:
    void OnAuthStateChanged() { RefreshPanel(); }
    bool listening_ = false;
    bool rowSignedIn_ = false;
    std::string rowUid_;
};
