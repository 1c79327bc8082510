#include "events/seasonal/winter_trinkets/ui/WinterTrinketsEndQuitPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsTutorialPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsUnlockPopup.h"

// Placeholders: the small popups come with their owner.
void WinterTrinketsUnlockPopup::RegisterTemplates() {}
void WinterTrinketsUnlockPopup::Init() {}
void WinterTrinketsUnlockPopup::OnClose() {}
void WinterTrinketsUnlockPopup::OnStartPlay() {}
void WinterTrinketsUnlockPopup::Awake() {}
void WinterTrinketsUnlockPopup::OnDestroy() {}
void WinterTrinketsTutorialPopup::RegisterTemplates() {}
void WinterTrinketsTutorialPopup::OnClose() {}
void WinterTrinketsTutorialPopup::Awake() {}
void WinterTrinketsTutorialPopup::OnEnable() {}
void WinterTrinketsTutorialPopup::OnDestroy() {}
void WinterTrinketsTutorialPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void WinterTrinketsEndQuitPopup::RegisterTemplates() {}
void WinterTrinketsEndQuitPopup::Init(std::function<void()> closeAction, std::function<void()> quitAction) {
    closeAction_ = std::move(closeAction);
    quitAction_ = std::move(quitAction);
}
void WinterTrinketsEndQuitPopup::OnStay() {}
void WinterTrinketsEndQuitPopup::OnClose() {}
void WinterTrinketsEndQuitPopup::Awake() {}
void WinterTrinketsEndQuitPopup::OnDisable() {}
void WinterTrinketsEndQuitPopup::OnDestroy() {}
void WinterTrinketsEndQuitPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void WinterTrinketsEndQuitPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}
