// Placeholder: the end popup is being built.
#include "events/swamp_quest/ui/SwampQuestEndPopup.h"

void SwampQuestEndPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    SwampQuestFrame::OnShow(std::move(onCompleted), instant);
}
void SwampQuestEndPopup::RegisterTemplates() {}
