#include "events/nightmare/ui/NightmareLosePopup.h"

void NightmareLosePopup::Awake() {}
void NightmareLosePopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void NightmareLosePopup::OnDisable() {}
void NightmareLosePopup::RefreshUI() {}
void NightmareLosePopup::OnHome() {}
