#pragma once
// Where the player connects the game to an account so that progress lives on in the cloud, signs
// out again or starts deleting the saved game: one button per identity provider offered on this
// platform, a delete button shown only while signed in, and a subtitle that says which of the two
// the player is. Everything follows AuthService::OnAuthStateChanged while the popup is enabled.
#include <vector>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace platform
class KitButton;
class ProviderLoginButton;

class SaveProgressPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "SaveProgressPopup";
    // Registers the template: the popup with "BtnClose", "TxtSubtitle", a "Panel" with a vertical
    // layout holding one button per provider ("BtnGoogle", "BtnFacebook", "BtnApple") and
    // "BtnDelete" (idempotent).
    static void RegisterTemplate();

    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Text> subtitle;
    platform::Ref<KitButton> btnDelete;
    platform::Ref<platform::RectTransform> popupPanel;
    std::vector<platform::Ref<ProviderLoginButton>> providerButtons;

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Init();
    void ResetData();

    void RefreshUI();
    // Shows the buttons of the offered providers, hides the others.
    void InitProviders();
    void SetUiPanelPosition();
    void OnClose();
    void OnClickDelete();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    platform::Ref<platform::VerticalLayoutGroup> _vlgPanel;
    bool _isClicked = false;
    bool listening_ = false;
    KitClickHook hookClose_;
    KitClickHook hookDelete_;
};
