#include "events/cards/ui/CardEndPopup.h"

#include <utility>

#include "events/cards/CardConfig.h"
#include "ui_kit/kit/KitButton.h"

// Stub bodies: the season end comes in the next commit.
void CardEndPopup::RegisterTemplate() {}
bool CardEndPopup::ContinueEndSeason(FrameBase& endPopup, CardConfigSO*, std::function<void()> closeAction) {
    endPopup.Hide(std::move(closeAction));
    return false;
}
void CardEndPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    _isClosing = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void CardEndPopup::OnClickContinue() {
    if (_isClosing) return;
    _isClosing = true;
    ContinueEndSeason(*this, cardConfig, closeAction);
}
void CardEndPopup::Awake() { hookContinue_.Bind(btnContinue.Get(), this, &CardEndPopup::OnClickContinue); }
void CardEndPopup::OnDestroy() { hookContinue_.Unbind(); }

void CardEndPopupSeason2::RegisterTemplate() {}
void CardEndPopupSeason2::OnClickContinue() { CardEndPopup::ContinueEndSeason(*this, cardConfig, std::move(closeAction)); }
void CardEndPopupSeason2::Awake() { hookContinue_.Bind(btnContinue.Get(), this, &CardEndPopupSeason2::OnClickContinue); }
void CardEndPopupSeason2::OnDestroy() { hookContinue_.Unbind(); }
