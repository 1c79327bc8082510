/*
 * Taps through the season pass's end popup by its phase and prints the settlement once. Answer is
 * called on every look: it remembers the pass's name before the settlement, prints when the popup
 * reports itself settled, then taps the button of the phase showing. popup_ and printed_ tell a
 * new settlement from one already printed.
 */
#include "HostMasterPassEnd.h"

#include <fmt/format.h>

#include "HostSupport.h"
#include "events/MasterPassPayload.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassEndPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {
bool MasterPassEndAnswer::Answers(const FrameBase& popup) { return platform::detail::IsA<MasterPassEndPopup>(popup); }

std::string MasterPassEndAnswer::NextCycleLine() {
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    // A record that has ended or was never joined is no next cycle.
    if (!payload || payload->endedSession || !payload->joinedSession) return "pass: no next cycle";
    const platform::DateTime end = platform::DateTime::FromUnixTimeSeconds(payload->endEventUnixTime).ToLocalTime();
    return fmt::format("pass: next cycle {} until {:04}-{:02}-{:02}", MasterPassService::GetPassNameEnglish(payload),
                       end.Year(), end.Month(), end.Day());
}

void MasterPassEndAnswer::Answer(FrameBase& frame) {
    auto* popup = platform::detail::AsKnown<MasterPassEndPopup>(&frame);
    // The same popup object may show again for a later settlement; being unsettled, in phase 0 and
    // unclicked marks it as fresh, and printed_ is cleared for it.
    if (popup_.Get() != popup || (!popup->Settled() && popup->PhaseIndex() == 0 && !popup->IsClicked())) {
        if (popup_.Get() != popup || printed_) {
            popup_ = popup;
            printed_ = false;
        }
        // The name of the pass being settled: the next cycle may replace the record at the settlement.
        passName_ = MasterPassService::GetPassNameEnglish(MasterPassService::FindPayload());
    }
    if (popup->Settled() && !printed_) {
        printed_ = true;
        Print(fmt::format("pass end: settled {}, bank {} coins, {} rewards", passName_, popup->SettledBankCoin(),
                          popup->AllRewardCanClaim().size()));
        Print(NextCycleLine());
    }
    // A tap already taken is still being played out, so no second one is made.
    if (popup->IsClicked()) return;
    if (popup->PhaseIndex() == 0) {
        TapButton(InnerButton(popup->btnClosePanel));
        return;
    }
    // Phases 1 and 2 are the chest's two taps; any other phase is left to run.
    if (popup->PhaseIndex() == 1 || popup->PhaseIndex() == 2) TapButton(InnerButton(popup->btnClick));
}

}  // namespace tanglory
