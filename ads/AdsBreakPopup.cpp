/*
 * Builds the hidden notice and gives each showing a fresh text and its own timed hide, with one
 * stored coroutine handle for the latest wait.
 */
#include "ads/AdsBreakPopup.h"

#include <string>

#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

void AdsBreakPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<AdsBreakPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {560, 220});
        popup->txtNotice = UiTemplate::TextChild(*panel, "TxtNotice", {0, 0}, {520, 180}, NoticeTerm);
        // Popups start hidden; the ads facade shows this one.
        root.SetActive(false);
    });
}

void AdsBreakPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    if (auto* text = txtNotice.Get()) {
        // The term itself when the table lacks it, so the notice never goes blank.
        const std::string localized = TMPLocalizeUtils::GetLocalizedString(NoticeTerm);
        text->SetText(localized.empty() ? std::string(NoticeTerm) : localized);
    }
    // A wait left from an earlier showing would cut this one short: shown at 0 s and again at 1.0
    // s, the notice would go at 1.5 s instead of 2.5 s.
    if (delayHide_.IsRunning()) StopCoroutine(delayHide_);
    delayHide_ = StartCoroutine(DelayHide());
}

platform::Routine AdsBreakPopup::DelayHide() {
    co_await platform::WaitForSeconds{ShowSeconds};
    Hide(nullptr, true);
}
