#include "events/seasonal/anniversary/AnniversaryStartStepSO.h"

#include <string>

#include "events/EventCycleManager.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/ui/AnniversaryStartPopup.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

bool HasJustStarted() {
    const EventCycleManager* cycles = EventCycleManager::Instance();
    return cycles && cycles->HasJustStartedFlag(AnniversaryService::EventId);
}

void ConsumeJustStarted() {
    if (EventCycleManager* cycles = EventCycleManager::Instance())
        cycles->ConsumeJustStartedFlag(AnniversaryService::EventId);
}

}  // namespace

bool AnniversaryStartStepSO::OnCanExecute() {
    if (!AnniversaryService::IsEventActive() || !AnniversaryService::CanShowStartPopup()) return false;
    if (!HasJustStarted()) return false;
    const GameData* record = GameData::Instance();
    if (!record || record->IsShowedAnniversaryTutorial()) return false;
    platform::Debug::Log(FirstTimeShowLog);
    return SetResultOk(0);
}

platform::Routine AnniversaryStartStepSO::OnExecute() {
    if (!AnniversaryService::CanShowStartPopup()) {
        // The session started its board some other way: the flag has nothing left to announce.
        ConsumeJustStarted();
        co_return;
    }
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    bool opened = false;
    // Waited on until it hides (a hide that keeps its callback does not end the wait), as a
    // waiting push does, so the popup's own hide callback stays its own.
    co_await frames->PushAndWait<AnniversaryStartPopup>(AnniversaryStartPopup::TemplateName,
                                                        [&opened](AnniversaryStartPopup* popup) {
                                                            if (!popup) return;
                                                            opened = true;
                                                            popup->Init();
                                                            ConsumeJustStarted();
                                                            if (GameData* record = GameData::Instance())
                                                                record->SetIsShowedAnniversaryTutorial(true);
                                                        });
    // Nothing was shown: the flag stays for a visit that can show the popup.
    if (!opened)
        platform::Debug::LogWarning(std::string("birthday_box: no start popup \"") +
                                    AnniversaryStartPopup::TemplateName + "\" to open");
}
