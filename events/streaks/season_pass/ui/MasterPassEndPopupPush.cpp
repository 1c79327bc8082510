// The end popup's push: the template the record's skin names, waited on until it hides.
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/ui/MasterPassEndPopup.h"
#include "ui_kit/frames/FrameManager.h"

platform::Routine MasterPassConfigManagement::PushMasterPassEndPopupIE(const MasterPassPayload* payload) {
    const std::string path = MasterPassEndPopup::TemplateFor(payload, true);
    FrameManager* frames = path.empty() ? nullptr : FrameManager::Instance();
    if (!frames) co_return;
    co_await frames->PushAndWait<MasterPassEndPopup>(path);
}
