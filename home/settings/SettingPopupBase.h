#pragma once
// What the two settings popups (home and in-level) share: the account row and the way they open
// the save-progress popup. The row shows the signed-in account's uid and offers to copy it; it
// follows the sign-in state only while the popup is enabled. The save-progress popup opens only
// with a network: the account work it starts needs one, and a tooltip tells the player why
// nothing opened otherwise.
#include <string>

#include "home/frames/FrameBase.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

class SettingPopupBase : public FrameBase {
  public:
    static constexpr const char* NoInternetTerm = "TOOLTIP_NO_INTERNET";
    static constexpr float NoInternetTooltipSeconds = 3.f;

    // The account row and its buttons; any may be absent on a template.
    platform::Ref<platform::Text> txtUserId;
    platform::Ref<platform::Button> btnCopyUserId;
    platform::Ref<platform::Button> btnSaveProgress;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Reads the sign-in state into the row: the uid only while signed in with a non-empty one.
    void RefreshAccountRow();
    bool AccountRowSignedIn() const { return rowSignedIn_; }
    const std::string& AccountRowUid() const { return rowUid_; }

    // Copies the shown uid to the clipboard; false (nothing copied) while no uid is shown.
    bool OnClickCopyUserId();
    // Without a network: the "no internet" tooltip for 3 s and nothing opens. With one: the
    // popup's own preparation (BeforeOpenSaveProgress), then the save-progress popup by class.
    void OnClickSaveProgress();

    // Whether the device reports any network now.
    static bool HasNetwork();
    // Pushes the save-progress popup; false when it could not be made (no template).
    static bool PushSaveProgressPopup();

  protected:
    virtual void BeforeOpenSaveProgress() {}
    // Builds the account row children on a template root (used by the subclasses' templates).
    static void BuildAccountRow(platform::GameObject& root, SettingPopupBase& popup);

  private:
    void OnAuthStateChanged() { RefreshAccountRow(); }
    bool listening_ = false;
    bool rowSignedIn_ = false;
    std::string rowUid_;
    platform::Ref<platform::Button> hookedCopy_;
    platform::Ref<platform::Button> hookedSave_;
};
