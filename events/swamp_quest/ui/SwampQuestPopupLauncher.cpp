// Placeholder: the launcher's openings and waits are being built.
#include "events/swamp_quest/ui/SwampQuestPopupLauncher.h"

#include "events/swamp_quest/SwampQuestEvent.h"

const SwampQuestPopupNames& SwampQuestPopupLauncher::Names() const {
    static const SwampQuestPopupNames defaults;
    return _event ? _event->Definition().popupTemplateNames : defaults;
}
platform::Routine SwampQuestPopupLauncher::OpenMainForLevelExit(SwampQuestPresentation) { co_return; }
platform::Routine SwampQuestPopupLauncher::WaitHidden(platform::Ref<FrameBase>) { co_return; }
