/*
 * Bridges the home flow and the two card rush managers. OnCanExecute picks a variant and stores it
 * as the step's reason; OnExecute reads that reason back, clears the manager's just-started flag
 * and waits on the matching popup. No manager pointer is kept between the two calls, so each looks
 * its manager up again.
 */
#include "events/cards/card_rush/CardRushStepSO.h"

#include "events/cards/card_rush/CardRushBirthdayManager.h"
#include "events/cards/card_rush/CardRushManager.h"
#include "events/cards/card_rush/ui/CardRushPopup.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

bool IsEntryToHome() {
    // HasInstance is asked first so that Instance is not called when no flow exists; the answer is
    // then false.
    HomeFlowManager* flow = HomeFlowManager::HasInstance() ? HomeFlowManager::Instance() : nullptr;
    return flow && flow->IsEntryToHome();
}

}  // namespace

bool CardRushStepSO::OnCanExecute() {
    // Read once, so both managers judge the same entry.
    const bool entry = IsEntryToHome();
    // The birthday variant first: while it answers, the normal one is not even refreshed here.
    if (CardRushBirthdayManager* birthday = CardRushBirthdayManager::Find();
        birthday && birthday->PrepareHomePopupSession(entry))
        return SetResultOk(static_cast<int32_t>(Reason::Birthday));
    if (CardRushManager* normal = CardRushManager::Find(); normal && normal->PrepareHomePopupSession(entry))
        return SetResultOk(static_cast<int32_t>(Reason::Normal));
    return false;
}

platform::Routine CardRushStepSO::OnExecute() {
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    switch (static_cast<Reason>(GetReason())) {
        case Reason::Normal: {
            CardRushManager* normal = CardRushManager::Find();
            if (!normal) co_return;
            // Cleared before the wait: the routine resumes only after the popup closes, and until
            // then the flag would still read as just started.
            if (normal->IsSessionJustStartFlagSet()) normal->ConsumeJustStartFlag();
            co_await frames->PushAndWait<CardRushPopup>(NormalPopupName);
            co_return;
        }
        case Reason::Birthday: {
            CardRushBirthdayManager* birthday = CardRushBirthdayManager::Find();
            if (!birthday) co_return;
            if (birthday->IsSessionJustStartFlagSet()) birthday->ConsumeJustStartFlag();
            co_await frames->PushAndWait<CardRushBirthdayPopup>();
            co_return;
        }
    }
}
