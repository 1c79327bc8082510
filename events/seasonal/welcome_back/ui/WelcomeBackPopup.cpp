#include "events/seasonal/welcome_back/ui/WelcomeBackPopup.h"

#include "events/seasonal/welcome_back/WelcomeBackPresentation.h"

// Placeholder: the popups come with their owner.
void WelcomeBackPopup::RegisterTemplates() {}
void WelcomeBackPopup::Bind(WelcomeBackService* service, std::shared_ptr<WelcomeBackPresentation> ticket) {
    service_ = service;
    ticket_ = std::move(ticket);
}
void WelcomeBackPopup::Render() {}
void WelcomeBackPopup::UpdateRewardLayout() {}
void WelcomeBackPopup::Claim(int32_t) {}
void WelcomeBackPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    if (claimed_ || cancelling_) FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}
void WelcomeBackPopup::CancelPresentation() {
    cancelling_ = true;
    FrameBase::Hide(nullptr, true, false);
    cancelling_ = false;
}
void WelcomeBackPopup::OnEnable() {}
void WelcomeBackPopup::OnDisable() {}
void WelcomeBackShortPopup::UpdateRewardLayout() { WelcomeBackPopup::UpdateRewardLayout(); }
