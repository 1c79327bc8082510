#include "events/nightmare/ui/NightmareStartPopup.h"

void NightmareStartPopup::Awake() {}
void NightmareStartPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void NightmareStartPopup::OnStart() {}
void NightmareStartPopup::OnClose() {}
