#include "events/swamp_quest/ui/SwampQuestFrame.h"

#include <algorithm>
#include <utility>

#include "events/swamp_quest/ui/SwampQuestPopupLauncher.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/kit/KitButton.h"

SwampQuestFrame::SwampQuestFrame() = default;
SwampQuestFrame::~SwampQuestFrame() = default;

void SwampQuestFrame::Awake() {
    FrameBase::Awake();
    KitButton* close = btnClose.Get();
    if (!close || _closeHooked) return;
    // The click holds a handle, not this popup: a close button that outlives its popup (one placed
    // elsewhere on the template's owner) then clicks into nothing instead of a freed popup.
    close->OnClicked.Add([self = platform::Ref<SwampQuestFrame>(this)] {
        if (SwampQuestFrame* frame = self.Get()) frame->OnCloseClicked();
    });
    _closeHooked = true;
}

void SwampQuestFrame::Bind(SwampQuestEvent* swampEvent) {
    _event = swampEvent;
    _launcher = std::make_unique<SwampQuestPopupLauncher>(swampEvent);
}

void SwampQuestFrame::OnCloseClicked() { Hide(nullptr, false, false); }

void SwampQuestFrame::OnShow(std::function<void()> onCompleted, bool instant) {
    const bool listed = std::any_of(_shown.begin(), _shown.end(),
                                    [this](const platform::Ref<SwampQuestFrame>& entry) { return entry.Get() == this; });
    if (!listed) _shown.emplace_back(this);
    FrameBase::OnShow(std::move(onCompleted), instant);
}

bool SwampQuestFrame::AnyShowing() {
    // From the newest: the popup shown last is the likeliest to be on screen still.
    for (size_t i = _shown.size(); i-- > 0;) {
        SwampQuestFrame* frame = _shown[i].Get();
        if (!frame) {
            _shown.erase(_shown.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (frame->gameObject().activeInHierarchy()) return true;
    }
    return false;
}

void SwampQuestFrame::ResetForTests() { _shown.clear(); }
