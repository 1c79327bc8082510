#include "events/cards/ui/CardStartPopup.h"

#include <utility>

#include "events/cards/CardConfig.h"
#include "ui_kit/kit/KitButton.h"

// Stub bodies: the season start comes in the next commit.
bool CardStartPopup::CanGrantFreeStartPack(const std::string& lastKey, const std::string& activeKey) {
    return !activeKey.empty() && lastKey != activeKey;
}
void CardStartPopup::RegisterTemplate() {}
void CardStartPopup::OnEnable() {}
void CardStartPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    _isClosing = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void CardStartPopup::Update() {}
void CardStartPopup::OnClickContinue() {
    if (_isClosing) return;
    _isClosing = true;
    Hide(actionClose);
}
void CardStartPopup::Awake() { hookContinue_.Bind(buttonContinue.Get(), this, &CardStartPopup::OnClickContinue); }
void CardStartPopup::OnDestroy() { hookContinue_.Unbind(); }
CardConfigSO* CardStartPopup::Config() const { return cardConfig ? cardConfig : CardConfig::Config(); }
void CardStartPopup::RefreshCountDown() {}
