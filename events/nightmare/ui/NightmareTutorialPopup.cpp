#include "events/nightmare/ui/NightmareTutorialPopup.h"

void NightmareTutorialPopup::Awake() {}
void NightmareTutorialPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void NightmareTutorialPopup::OnClose() {}
