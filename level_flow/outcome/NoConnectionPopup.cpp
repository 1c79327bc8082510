#include "level_flow/outcome/NoConnectionPopup.h"

#include "framework/net/NetworkStatusWatcher.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// The term in the current language; the term itself when the table lacks it, so the button never
// goes blank.
std::string Localized(const char* term) {
    std::string text = TMPLocalizeUtils::GetLocalizedString(term);
    return text.empty() ? std::string(term) : text;
}

void SetShown(const platform::Ref<platform::Text>& text, bool shown) {
    if (auto* t = text.Get()) t->gameObject().SetActive(shown);
}

}  // namespace

void NoConnectionPopup::Awake() {
    if (btnRefresh) btnRefresh->onClick.AddListener(this, &NoConnectionPopup::OnBtnRefreshClick);
}

void NoConnectionPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    ResetBtn();
}

void NoConnectionPopup::ResetBtn() {
    if (btnRefresh) btnRefresh->SetInteractable(true);
    if (btnRefreshImg) btnRefreshImg->SetSprite(normalBtnSprite);
    SetShown(checkingTxt, false);
    SetShown(retryTxt, true);
    if (retryTxt) retryTxt->SetText(Localized(RetryTerm));
}

void NoConnectionPopup::DisableBtn() {
    if (btnRefresh) btnRefresh->SetInteractable(false);
    if (btnRefreshImg) btnRefreshImg->SetSprite(disableBtnSprite);
    SetShown(retryTxt, false);
    SetShown(checkingTxt, true);
    checkingBase_ = Localized(CheckingTerm);
    if (auto* text = checkingTxt.Get()) {
        text->SetText(checkingBase_ + "...");
        // Sized once for the longest text, then fixed: the dots that follow keep that size.
        text->SetEnableAutoSizing(true);
        const float size = text->fontSizeUsed();
        text->SetEnableAutoSizing(false);
        text->SetFontSize(size);
    }
}

void NoConnectionPopup::UpdateTextDisable() {
    auto* text = checkingTxt.Get();
    if (!text) return;
    const std::string& shown = text->text();
    size_t dots = 0;
    while (dots < shown.size() && shown[shown.size() - 1 - dots] == '.') ++dots;
    text->SetText(checkingBase_ + std::string(dots % 3 + 1, '.'));
}

void NoConnectionPopup::OnBtnRefreshClick() {
    // The button is disabled while a check runs; a call from elsewhere starts no second one.
    if (checking_.IsRunning()) return;
    DisableBtn();
    checking_ = StartCoroutine(CheckConnection());
}

platform::Routine NoConnectionPopup::CheckConnection() {
    // Counted in unscaled time: the popup may show while the game is paused (time scale 0), and
    // the check must still end. The small allowance keeps frame steps that add up to a hair under
    // the end from costing a whole extra frame.
    constexpr double kAllowance = 1e-4;
    double elapsed = 0;
    double textTimer = 0;
    while (elapsed + kAllowance < timeChecking) {
        if (textTimer > timeForUpdateText) {
            UpdateTextDisable();
            textTimer = 0;
        }
        NetworkStatusWatcher* watcher = NetworkStatusWatcher::Instance();
        if (watcher && watcher->IsConnected()) {
            // Hiding deactivates the popup, which ends this routine; the next showing resets the button.
            Hide();
            co_return;
        }
        co_await platform::WaitForNextFrame{};
        const double step = platform::Time::unscaledDeltaTime();
        elapsed += step;
        textTimer += step;
    }
    ResetBtn();
}

namespace {

using platform::GameObject;
using Ui = UiTemplate;

void BuildNoConnectionPopup(GameObject& root) {
    auto* popup = root.AddComponent<NoConnectionPopup>();
    Ui::TextChild(root, "TxtTitle")->SetText("No Internet Connection");
    popup->btnRefresh = Ui::ButtonChild(root, "BtnRefresh");
    popup->btnRefreshImg = popup->btnRefresh->GetComponent<platform::Image>();
    popup->retryTxt = Ui::TextChild(popup->btnRefresh->gameObject(), "TxtRetry");
    popup->checkingTxt = Ui::TextChild(popup->btnRefresh->gameObject(), "TxtChecking");
    popup->checkingTxt->gameObject().SetActive(false);
    if (popup->btnRefreshImg) popup->btnRefreshImg->SetSprite(popup->normalBtnSprite);
    // Popups start hidden; the no-connection service shows this one.
    root.SetActive(false);
}

}  // namespace

void NoConnectionPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildNoConnectionPopup);
}
