// Placeholder: the popup base is being built.
#include "events/swamp_quest/ui/SwampQuestFrame.h"

#include "events/swamp_quest/ui/SwampQuestPopupLauncher.h"

SwampQuestFrame::SwampQuestFrame() = default;
SwampQuestFrame::~SwampQuestFrame() = default;
void SwampQuestFrame::Awake() { FrameBase::Awake(); }
void SwampQuestFrame::Bind(SwampQuestEvent* swampEvent) {
    _event = swampEvent;
    _launcher = std::make_unique<SwampQuestPopupLauncher>(swampEvent);
}
void SwampQuestFrame::OnCloseClicked() { Hide(); }
void SwampQuestFrame::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
bool SwampQuestFrame::AnyShowing() { return false; }
void SwampQuestFrame::ResetForTests() { _shown.clear(); }
