/*
 * Builds and drives the popup for connecting an account, with its provider buttons, delete button
 * and subtitle. The template lambda creates the children and stores them in the popup's fields;
 * Awake hooks the click handlers, and Start hides the providers this platform does not offer. From
 * then on RefreshUI is the single place that brings labels, delete button, panel and subtitle in
 * line with the sign-in state, called on each show and on each auth change while enabled. The
 * sign-in work itself lies in the ProviderLoginButton components.
 */
#include "home/account/SaveProgressPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/account/AuthService.h"
#include "home/account/DeleteSavePopup.h"
#include "home/account/ProviderLoginButton.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

void SaveProgressPopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<SaveProgressPopup>();
            popup->btnClose = UiTemplate::KitButtonChild(root, "BtnClose", {280, 420}, {80, 80}, "X");
            popup->subtitle = UiTemplate::TextChild(root, "TxtSubtitle", {0, 300}, {600, 120}, "");
            platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, -7}, {600, 520});
            popup->popupPanel = UiTemplate::RectOf(*panel);
            auto* layout = panel->AddComponent<platform::VerticalLayoutGroup>();
            // The bottom padding of 75 and the panel's y of -7 are the signed-out values of
            // SetUiPanelPosition; keep the two places equal.
            layout->SetPadding(platform::RectOffset(0, 0, 0, 75));
            // The order here is the order of the buttons in the vertical layout, with the delete
            // button added after them. Their {0, 0} positions are placeholders, as the layout
            // places them.
            const std::pair<LoginProvider, const char*> providers[] = {
                {LoginProvider::Google, "BtnGoogle"}, {LoginProvider::Facebook, "BtnFacebook"},
                {LoginProvider::Apple, "BtnApple"}};
            for (const auto& [provider, name] : providers) {
                platform::Button* button = UiTemplate::ButtonChild(*panel, name, {0, 0}, {500, 110});
                auto* login = button->gameObject().AddComponent<ProviderLoginButton>();
                // Each button learns its provider here; InitProviders reads it back to decide
                // whether the button is offered.
                login->provider = provider;
                login->label = UiTemplate::TextChild(button->gameObject(), "TxtLabel", {0, 0}, {500, 110}, "");
                login->button = button->gameObject().AddComponent<KitButton>();
                popup->providerButtons.emplace_back(login);
            }
            popup->btnDelete = UiTemplate::KitButtonChild(*panel, "BtnDelete", {0, 0}, {500, 90}, "");
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void SaveProgressPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &SaveProgressPopup::OnClose);
    hookDelete_.Bind(btnDelete.Get(), this, &SaveProgressPopup::OnClickDelete);
    // Looked up once and kept, because SetUiPanelPosition needs it on each refresh. A layout
    // already assigned is left alone.
    if (!_vlgPanel && popupPanel) _vlgPanel = popupPanel->gameObject().GetComponent<platform::VerticalLayoutGroup>();
}

void SaveProgressPopup::OnDestroy() {
    hookClose_.Unbind();
    hookDelete_.Unbind();
    // Drops the auth listener if it is still registered. When OnDisable has already run,
    // listening_ is false and this does nothing.
    OnDisable();
}

void SaveProgressPopup::Start() {
    InitProviders();
}

void SaveProgressPopup::OnEnable() {
    // Keeps the handler registered once only; a second registration would refresh twice and
    // outlive a single Remove.
    if (listening_) return;
    AuthService::Instance().OnAuthStateChanged.Add(this, &SaveProgressPopup::RefreshUI);
    listening_ = true;
}

void SaveProgressPopup::OnDisable() {
    if (!listening_) return;
    AuthService::Instance().OnAuthStateChanged.Remove(this, &SaveProgressPopup::RefreshUI);
    listening_ = false;
}

void SaveProgressPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Runs on each show, not just the first, because the sign-in state may have changed while the
    // popup was disabled and not listening.
    Init();
}

void SaveProgressPopup::Init() {
    // OnClose leaves this set. Without the reset, a popup shown a second time would ignore its
    // close button.
    _isClicked = false;
    RefreshUI();
}

void SaveProgressPopup::ResetData() {
    _isClicked = false;
}

void SaveProgressPopup::InitProviders() {
    for (const auto& ref : providerButtons) {
        // References to destroyed buttons read as null and are skipped.
        if (ProviderLoginButton* button = ref.Get())
            button->gameObject().SetActive(AuthPlatformConfig::IsProviderAvailable(button->Provider()));
    }
}

void SaveProgressPopup::RefreshUI() {
    const bool signedIn = AuthService::Instance().IsSignedIn();
    for (const auto& ref : providerButtons) {
        ProviderLoginButton* button = ref.Get();
        // Buttons of providers not offered here are inactive and need no label.
        if (button && button->gameObject().activeSelf()) button->Refresh();
    }
    // Switched before the panel is adjusted, since the smaller bottom padding goes with the extra
    // button.
    if (btnDelete) btnDelete->gameObject().SetActive(signedIn);
    SetUiPanelPosition();
    if (subtitle) subtitle->SetText(TMPLocalizeUtils::GetLocalizedString(signedIn ? "SAVED_DESC" : "SIGN_IN_DESC"));
}

void SaveProgressPopup::SetUiPanelPosition() {
    const bool signedIn = AuthService::Instance().IsSignedIn();
    // Signed in, the delete button takes up room: the panel moves from y -7 to -8 and the bottom
    // padding shrinks from 75 to 30.
    if (popupPanel) popupPanel->SetAnchoredPosition(signedIn ? platform::Vector2(0, -8) : platform::Vector2(0, -7));
    if (platform::VerticalLayoutGroup* layout = _vlgPanel.Get()) {
        // Changes a copy and writes it back, so the other three sides keep their values.
        platform::RectOffset padding = layout->padding();
        padding.bottom = signedIn ? 30 : 75;
        layout->SetPadding(padding);
    }
}

void SaveProgressPopup::OnClose() {
    // A second tap while the popup is hiding would report the close twice. Init and ResetData open
    // the guard again.
    if (_isClicked) return;
    _isClicked = true;
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::save_progress))
        feature->SetFirstAction(FeatureAction::close);
    Metricove::PushFeatureClose(FeatureType::save_progress);
    Hide();
}

void SaveProgressPopup::OnClickDelete() {
    // The counters are optional: without feature data the open event is still sent and the popup
    // still opens.
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::delete_data)) {
        feature->SetOpenType(FeatureData::OpenTypeEnum::Click);
        feature->IncreaseOpenIndex();
    }
    Metricove::PushFeatureOpen(FeatureType::delete_data);
    // Pushes the delete popup without hiding this one, and so does not touch _isClicked.
    if (FrameManager* frames = FrameManager::Instance()) frames->Push<DeleteSavePopup>();
}
