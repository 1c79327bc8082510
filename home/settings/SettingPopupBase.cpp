#include "home/settings/SettingPopupBase.h"

#include "home/frames/FrameManager.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Debug.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/net/Network.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/account/AuthService.h"
#include "player_data/account/SaveProgressPopup.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"


void SettingPopupBase::Awake() {
    if (btnCopyUserId) {
        btnCopyUserId->onClick.AddListener([this] { OnClickCopyUserId(); });
        hookedCopy_ = btnCopyUserId;
    }
    if (btnSaveProgress) {
        btnSaveProgress->onClick.AddListener(this, &SettingPopupBase::OnClickSaveProgress);
        hookedSave_ = btnSaveProgress;
    }
}

void SettingPopupBase::OnDestroy() {
    if (hookedSave_) hookedSave_->onClick.RemoveListener(this, &SettingPopupBase::OnClickSaveProgress);
    // The copy listener is a lambda over this popup: the button goes with the popup's object.
    hookedCopy_.Reset();
    hookedSave_.Reset();
}

void SettingPopupBase::OnEnable() {
    if (!listening_) {
        AuthService::Instance().OnAuthStateChanged.Add(this, &SettingPopupBase::OnAuthStateChanged);
        listening_ = true;
    }
    RefreshAccountRow();
}

void SettingPopupBase::OnDisable() {
    if (listening_) {
        AuthService::Instance().OnAuthStateChanged.Remove(this, &SettingPopupBase::OnAuthStateChanged);
        listening_ = false;
    }
}

void SettingPopupBase::RefreshAccountRow() {
    const AuthService& auth = AuthService::Instance();
    const std::optional<std::string> uid = auth.Uid();
    rowSignedIn_ = auth.IsSignedIn() && uid && !uid->empty();
    rowUid_ = rowSignedIn_ ? *uid : std::string();
    if (txtUserId) txtUserId->SetText(rowSignedIn_ ? "ID: " + rowUid_ : std::string());
    if (btnCopyUserId) btnCopyUserId->gameObject().SetActive(rowSignedIn_);
}

bool SettingPopupBase::OnClickCopyUserId() {
    // The state may have changed since the row was drawn (a listener-less moment while hidden).
    RefreshAccountRow();
    if (!rowSignedIn_) return false;
    platform::Clipboard::SetText(rowUid_);
    return true;
}

bool SettingPopupBase::HasNetwork() {
    return platform::Network::Reachability() != platform::NetworkReachability::NotReachable;
}

void SettingPopupBase::OnClickSaveProgress() {
    if (!HasNetwork()) {
        const std::string text = platform::LocalizationManager::Instance().GetTranslation(NoInternetTerm);
        KitTooltipManager::Show(text.empty() ? NoInternetTerm : text, NoInternetTooltipSeconds);
        return;
    }
    BeforeOpenSaveProgress();
    PushSaveProgressPopup();
}

bool SettingPopupBase::PushSaveProgressPopup() {
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return false;
    return frames->Push<SaveProgressPopup>() != nullptr;
}

void SettingPopupBase::BuildAccountRow(platform::GameObject& root, SettingPopupBase& popup) {
    popup.txtUserId = UiTemplate::TextChild(root, "TxtUserId", {0, -120}, {520, 60}, "");
    popup.btnCopyUserId = UiTemplate::ButtonChild(root, "BtnCopyUserId", {300, -120}, {80, 60});
    popup.btnSaveProgress = UiTemplate::ButtonChild(root, "BtnSaveProgress", {0, -220}, {420, 100});
    UiTemplate::TextChild(popup.btnSaveProgress->gameObject(), "TxtSaveProgress", {0, 0}, {420, 100},
                          "Save progress");
}
