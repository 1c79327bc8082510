// Placeholder bodies until the event's screen lands: no template is registered, so it never opens.
#include "events/seasonal/ui/ThanksGivingPopup.h"

#include <utility>

void ThanksGivingPopup::RegisterTemplates() {}
bool ThanksGivingPopup::HasCardPackReward(const std::vector<Reward>&) { return false; }
bool ThanksGivingPopup::IsCardAlbumInEvent() { return false; }
void ThanksGivingPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void ThanksGivingPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}
PurchaseSuccessPopup* ThanksGivingRewardPopup::Show(const std::vector<Reward>&, std::function<void(FrameBase*)>, bool,
                                                    std::function<void()>, const std::string&) {
    return nullptr;
}
