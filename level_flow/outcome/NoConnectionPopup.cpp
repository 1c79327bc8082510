#include "level_flow/outcome/NoConnectionPopup.h"

#include "framework/net/NetworkStatusWatcher.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

void NoConnectionPopup::Awake() {
    if (btnRetry) btnRetry->onClick.AddListener(this, &NoConnectionPopup::OnClickRetry);
}

void NoConnectionPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    ResetButton();
}

void NoConnectionPopup::ResetButton() {
    if (btnRetry) {
        btnRetry->SetInteractable(true);
        if (auto* image = btnRetry->image()) image->SetSprite(sprNormal);
    }
    if (txtRetry) txtRetry->gameObject().SetActive(true);
    if (txtChecking) txtChecking->gameObject().SetActive(false);
}

void NoConnectionPopup::OnClickRetry() {
    if (checking_.IsRunning()) return;
    if (btnRetry) {
        btnRetry->SetInteractable(false);
        if (auto* image = btnRetry->image()) image->SetSprite(sprChecking);
    }
    if (txtRetry) txtRetry->gameObject().SetActive(false);
    if (txtChecking) txtChecking->gameObject().SetActive(true);
    checking_ = StartCoroutine(CheckConnection());
}

void NoConnectionPopup::SetCheckingDots(int dots) {
    if (txtChecking)
        txtChecking->SetText(std::string(CheckingText) + std::string(static_cast<size_t>(dots), '.'));
}

platform::Routine NoConnectionPopup::CheckConnection() {
    // Counted in unscaled time: the popup may show while the game is paused (time scale 0), and
    // the check must still end. The small allowance keeps frame steps that add up to a hair under
    // a boundary from costing a whole extra frame.
    constexpr double kAllowance = 1e-4;
    const double started = platform::Time::unscaledTimeAsDouble();
    SetCheckingDots(1);
    for (;;) {
        NetworkStatusWatcher* watcher = NetworkStatusWatcher::Instance();
        if (watcher && watcher->IsConnected()) {
            // Hiding deactivates the popup, which ends this routine; the next showing resets the button.
            Hide();
            co_return;
        }
        const double elapsed = platform::Time::unscaledTimeAsDouble() - started + kAllowance;
        if (elapsed >= timeChecking) break;
        if (timeForUpdateText > 0.f) SetCheckingDots(1 + static_cast<int>(elapsed / timeForUpdateText) % 3);
        co_await platform::WaitForNextFrame{};
    }
    ResetButton();
}

namespace {

using platform::GameObject;
using Ui = UiTemplate;

void BuildNoConnectionPopup(GameObject& root) {
    auto* popup = root.AddComponent<NoConnectionPopup>();
    Ui::TextChild(root, "TxtTitle")->SetText("No Internet Connection");
    popup->btnRetry = Ui::ButtonChild(root, "BtnRetry");
    popup->txtRetry = Ui::TextChild(popup->btnRetry->gameObject(), "TxtRetry");
    popup->txtRetry->SetText("Retry");
    popup->txtChecking = Ui::TextChild(popup->btnRetry->gameObject(), "TxtChecking");
    popup->txtChecking->gameObject().SetActive(false);
    if (auto* image = popup->btnRetry->image()) image->SetSprite(popup->sprNormal);
    // Popups start hidden; the no-connection service shows this one.
    root.SetActive(false);
}

}  // namespace

void NoConnectionPopup::RegisterTemplates() {
    if (!platform::Templates::Has(TemplateName))
        platform::Templates::Register(TemplateName, BuildNoConnectionPopup,
                                      platform::Templates::TransformOf<platform::RectTransform>());
}
