/*
 * Runs the part of a settings popup that does not depend on where it was opened: binding buttons,
 * flipping settings in the player record and redrawing from it. Awake binds once, while OnEnable
 * and OnDisable attach and detach the sign-in listener, so the account row is redrawn on enable to
 * catch up. A showing goes through the frame's own OnShow, then ShowPrepare, then RefreshUI.
 * Closing actions share the _isClicked latch, and subclasses plug in through the layout, the
 * refresh hooks and their own openers.
 */
#include "home/settings/SettingPopupBase.h"

#include "home/HomeFeatureHooks.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/support/EmailSupportService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/net/Network.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/account/AuthService.h"
#include "home/account/SaveProgressPopup.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

void SettingPopupBase::Awake() {
    // The buttons are children of the popup: the lambdas go with the popup's object.
    auto bind = [this](platform::Button* button, void (SettingPopupBase::*method)()) {
        if (button) button->onClick.AddListener([this, method] { (this->*method)(); });
    };
    bind(btnSFX.Get(), &SettingPopupBase::ChangeSFX);
    bind(btnBGM.Get(), &SettingPopupBase::ChangeBGM);
    bind(btnVibrate.Get(), &SettingPopupBase::ChangeVibrate);
    bind(btnClose.Get(), &SettingPopupBase::OnClose);
    bind(btnLanguage.Get(), &SettingPopupBase::OpenLanguagePopup);
    bind(btnSupport.Get(), &SettingPopupBase::OnClickSupport);
    bind(btnSaveProgress.Get(), &SettingPopupBase::OnOpenSavePopup);
    // Bound by hand because OnSaveUserId returns bool and does not fit the void method pointer
    // that bind takes.
    if (btnCopyUserId) btnCopyUserId->onClick.AddListener([this] { OnSaveUserId(); });
    BindOwnButtons();
    // Runs once per popup object, so a music mode that changes later does not rearrange a popup
    // that already exists.
    SetUpBtnContainer();
}

void SettingPopupBase::OnDestroy() {
    // The listener is registered with a raw this, so it must be gone before the object is. The
    // flag makes this a no-op when OnDisable has already removed it.
    if (listening_) {
        AuthService::Instance().OnAuthStateChanged.Remove(this, &SettingPopupBase::OnAuthStateChanged);
        listening_ = false;
    }
}

void SettingPopupBase::OnEnable() {
    // The flag keeps the registration single, so one sign-in change does not redraw the panel
    // twice.
    if (!listening_) {
        AuthService::Instance().OnAuthStateChanged.Add(this, &SettingPopupBase::OnAuthStateChanged);
        listening_ = true;
    }
    SetupDataCard();
    // Sign-in changes are not heard while disabled, so the panel is brought up to date here.
    RefreshPanel();
}

void SettingPopupBase::SetupDataCard() {
    if (HomeFeatureHooks::cardDataCloudSave) HomeFeatureHooks::cardDataCloudSave();
}

void SettingPopupBase::OnDisable() {
    if (listening_) {
        AuthService::Instance().OnAuthStateChanged.Remove(this, &SettingPopupBase::OnAuthStateChanged);
        listening_ = false;
    }
}

void SettingPopupBase::OnShow(std::function<void()> onCompleted, bool instant) {
    // The frame's showing comes first, then ShowPrepare reopens the _isClicked latch, and
    // RefreshUI draws last from the current state.
    FrameBase::OnShow(std::move(onCompleted), instant);
    ShowPrepare();
    RefreshUI();
}

void SettingPopupBase::SetUpBtnContainer() {
    const GameData* data = GameData::Instance();
    // Without a player record the mode is unknown and the template's arrangement with all three
    // switches stays.
    if (!data || data->MusicBackgroundRemote() != MusicModeWithoutSwitch) return;
    if (btnBGM) btnBGM->gameObject().SetActive(false);
    const Layout& layout = PanelLayout();
    if (btnSFXRt) btnSFXRt->SetAnchoredPosition(layout.soundWithoutMusic);
    if (btnVibrateRt) btnVibrateRt->SetAnchoredPosition(layout.vibrationWithoutMusic);
}

// ------------------------------------------------------------------ switches

void SettingPopupBase::ChangeSFX() {
    GameData* data = GameData::Instance();
    // With no record there is nothing to flip, and the switch keeps its look.
    if (!data) return;
    data->SetSound(!data->IsEnableSound());
    RefreshUI();
}

void SettingPopupBase::ChangeBGM() {
    GameData* data = GameData::Instance();
    if (!data) return;
    data->SetMusic(!data->IsEnableMusic());
    // The subclass reacts after the new value is stored and before the redraw.
    AfterMusicChanged();
    RefreshUI();
}

void SettingPopupBase::ChangeVibrate() {
    GameData* data = GameData::Instance();
    if (!data) return;
    data->SetVibra(!data->IsEnableVibra());
    RefreshUI();
}

// ------------------------------------------------------------------ closing

void SettingPopupBase::OnClose() {
    // A second press during the hide is dropped. The latch is shared with HideThenOpen and the
    // subclasses' leaving actions, so whichever comes first wins.
    if (_isClicked) return;
    _isClicked = true;
    Hide();
}

void SettingPopupBase::HideThenOpen(std::function<void()> opener) {
    if (_isClicked) return;
    _isClicked = true;
    // The opener is moved into the callback because the hide may finish after this call has
    // returned. An empty opener still hides the popup.
    Hide([opener = std::move(opener)] {
        if (opener) opener();
    });
}

// ------------------------------------------------------------------ entries

void SettingPopupBase::OnClickSupport() {
    EmailSupportService::SendEmail();
}

void SettingPopupBase::OnOpenSavePopup() {
    if (!HasNetwork()) {
        ShowTooltip(NoInternetTerm);
        // The network may have gone since the last redraw; this brings the disabled cover in line
        // with what the tooltip says.
        RefreshSaveButton();
        return;
    }
    OpenSaveProgress();
}

bool SettingPopupBase::OnSaveUserId() {
    // The state may have changed since the row was drawn (a listener-less moment while hidden).
    RefreshPanel();
    // Tests the value RefreshPanel has just computed, so a player who signed out meanwhile copies
    // nothing and gets no tooltip.
    if (!rowSignedIn_) return false;
    platform::Clipboard::SetText(rowUid_);
    ShowTooltip(CopyUidTerm);
    return true;
}

bool SettingPopupBase::HasNetwork() {
    return platform::Network::Reachability() != platform::NetworkReachability::NotReachable;
}

bool SettingPopupBase::PushSaveProgressPopup() {
    // The template has to be registered before the push. A missing frame manager returns false
    // silently, while a failed push is also logged.
    SaveProgressPopup::RegisterTemplate();
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return false;
    if (frames->Push<SaveProgressPopup>() != nullptr) return true;
    platform::Debug::LogError("[Setting] the save-progress popup could not be shown");
    return false;
}

void SettingPopupBase::ShowTooltip(const char* term) {
    const std::string text = platform::LocalizationManager::Instance().GetTranslation(term);
    // A term without a translation is shown as its raw key, so the tooltip is not blank.
    KitTooltipManager::Show(text.empty() ? term : text, TooltipSeconds);
}

// ------------------------------------------------------------------ drawing

void SettingPopupBase::ShowSwitch(platform::Button* button, bool on) {
    if (!button) return;
    platform::Transform& t = button->transform();
    // The images are found by position, not by name. The count checks let a switch with one child
    // or none pass without an out-of-range access.
    if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(!on);
    if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(on);
}

void SettingPopupBase::RefreshUI() {
    if (txtVersion) txtVersion->SetText("v" + platform::Application::version());
    // Without a record the switches keep their last look, while the rest of the refresh still
    // runs.
    if (const GameData* data = GameData::Instance()) {
        ShowSwitch(btnSFX.Get(), data->IsEnableSound());
        ShowSwitch(btnBGM.Get(), data->IsEnableMusic());
        ShowSwitch(btnVibrate.Get(), data->IsEnableVibra());
    }
    RefreshBefore();
    RefreshSaveButton();
    RefreshPanel();
    // Last on purpose: a subclass can override what the shared drawing set, as the in-level popup
    // does for Nightmare levels.
    RefreshAfter();
}

void SettingPopupBase::RefreshPanel() {
    const AuthService& auth = AuthService::Instance();
    const bool signedIn = auth.IsSignedIn();
    if (popupPanel) {
        const Layout& layout = PanelLayout();
        // The panel's size follows the sign-in state alone, while the row below also needs a uid.
        // Signed in with an empty uid gives the taller panel with a blank row and no copy button.
        const float height = signedIn ? layout.signedInHeight : layout.signedOutHeight;
        const float y = signedIn ? layout.signedInY : layout.signedOutY;
        // Only the height and y change; width and x are read back. In the in-level popup a 900 by
        // 1440 template panel becomes 900 by 1270 when signed out.
        popupPanel->SetSizeDelta({popupPanel->sizeDelta().x, height});
        popupPanel->SetAnchoredPosition({popupPanel->anchoredPosition().x, y});
    }
    const std::optional<std::string> uid = auth.Uid();
    rowSignedIn_ = signedIn && uid && !uid->empty();
    // Kept so that copying uses the same uid the row displays; it is cleared when no uid is shown.
    rowUid_ = rowSignedIn_ ? *uid : std::string();
    if (txtUserId) txtUserId->SetText(rowSignedIn_ ? UserIdPrefix + rowUid_ : std::string());
    if (btnCopyUserId) btnCopyUserId->gameObject().SetActive(rowSignedIn_);
}

void SettingPopupBase::RefreshSaveButton() {
    platform::CanvasGroup* cover = cgSaveDisabled.Get();
    if (!cover) return;
    platform::GameObject& object = cover->gameObject();
    const bool online = HasNetwork();
    // The cover's active flag stands for the state drawn last. Online with an inactive cover, or
    // offline with an active one, starts no fade, so repeated refreshes do not restart it.
    if (online && object.activeSelf()) {
        cover->SetAlpha(1.f);
        // The popup can be destroyed within the 0.2 s of the fade, so the callback checks a Ref
        // instead of holding a raw pointer.
        platform::Ref<platform::GameObject> ref(&object);
        platform::DOFade(cover, 0.f, SaveCoverFadeSeconds).OnComplete([ref] {
            if (ref) ref->SetActive(false);
        });
    } else if (!online && !object.activeSelf()) {
        // Activated first and made transparent, so the cover fades in from nothing instead of
        // popping up.
        object.SetActive(true);
        cover->SetAlpha(0.f);
        platform::DOFade(cover, 1.f, SaveCoverFadeSeconds);
    }
}

// ------------------------------------------------------------------ template

namespace {

platform::Button* SwitchChild(platform::GameObject& root, const char* name, platform::Vector2 position) {
    platform::Button* button = UiTemplate::ButtonChild(root, name, position, {320, 120});
    // "Off" must be created before "On": ShowSwitch takes child 0 as off and child 1 as on.
    UiTemplate::Child(button->gameObject(), "Off", {0, 0}, {320, 120});
    UiTemplate::Child(button->gameObject(), "On", {0, 0}, {320, 120});
    return button;
}

}  // namespace

// Fills the popup's references while building, so a subclass template calls it first and then adds
// its own children to popupPanel.
void SettingPopupBase::BuildSharedRows(platform::GameObject& root, SettingPopupBase& popup) {
    platform::GameObject* panel = UiTemplate::Child(root, "PopupPanel", {0, 0}, {900, 1440});
    popup.popupPanel = UiTemplate::RectOf(*panel);
    popup.btnClose = UiTemplate::ButtonChild(*panel, "BtnClose", {400, 660}, {100, 100});
    popup.btnSFX = SwitchChild(*panel, "BtnSFX", {0, -160});
    popup.btnBGM = SwitchChild(*panel, "BtnBGM", {0, -316});
    popup.btnVibrate = SwitchChild(*panel, "BtnVibrate", {0, -472});
    // The rects are taken from the buttons made just above, so those lines have to come first.
    popup.btnSFXRt = UiTemplate::RectOf(popup.btnSFX->gameObject());
    popup.btnBGMRt = UiTemplate::RectOf(popup.btnBGM->gameObject());
    popup.btnVibrateRt = UiTemplate::RectOf(popup.btnVibrate->gameObject());
    popup.btnLanguage = UiTemplate::ButtonChild(*panel, "BtnLanguage", {-200, 200}, {380, 110});
    popup.btnSupport = UiTemplate::ButtonChild(*panel, "BtnSupport", {200, 200}, {380, 110});
    popup.txtUserId = UiTemplate::TextChild(*panel, "TxtUserId", {0, -120}, {520, 60}, "");
    popup.btnCopyUserId = UiTemplate::ButtonChild(*panel, "BtnCopyUserId", {300, -120}, {80, 60});
    popup.btnSaveProgress = UiTemplate::ButtonChild(*panel, "BtnSaveProgress", {0, -220}, {420, 100});
    UiTemplate::TextChild(popup.btnSaveProgress->gameObject(), "TxtSaveProgress", {0, 0}, {420, 100},
                          "Save progress");
    platform::GameObject* cover =
        UiTemplate::Child(popup.btnSaveProgress->gameObject(), "SaveDisabled", {0, 0}, {420, 100});
    popup.cgSaveDisabled = cover->AddComponent<platform::CanvasGroup>();
    // Starts hidden, which RefreshSaveButton reads as online; the first offline refresh then fades
    // it in.
    cover->SetActive(false);
    popup.txtVersion = UiTemplate::TextChild(*panel, "TxtVersion", {0, -680}, {300, 50}, "");
}
