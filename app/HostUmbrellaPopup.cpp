/*
 * Plays the umbrella popup at most one successful tap per call and prints what the popup reports
 * back. Answer prints the news, returns while the popup is blocked or in transition, and otherwise
 * tries claims, stage buttons, boxes and the final reward in that order, closing the popup only
 * when none of them gave a tap. PollHome gets the popup opened from the home screen, and Arrived
 * renews the tries for a new visit. These three share one file-level State, so tries outlive a
 * call and one popup is followed at a time.
 */
#include "HostUmbrellaPopup.h"

#include <fmt/format.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HostHome.h"
#include "HostSupport.h"
#include "HostUmbrella.h"
#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaPayload.h"
#include "events/seasonal/umbrella/UmbrellaService.h"
#include "events/seasonal/umbrella/ui/UmbrellaButton.h"
#include "events/seasonal/umbrella/ui/UmbrellaPopup.h"
#include "events/seasonal/umbrella/ui/UmbrellaWidgets.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {
namespace {

// How long the tapped popup may take to show, in game seconds.
constexpr double kLandSeconds = 3.0;

// Stage and mission numbers are kept zero-based here, as the service takes them; the printed lines
// add 1 to a stage.
struct State {
    // The popup answered, and how many of its hand-outs and finished stages have been printed.
    platform::Ref<UmbrellaPopup> popup;
    int printedHandOuts = 0;
    int printedStages = 0;
    // The taps tried this visit: (stage, mission) claims, stage buttons, boxes, the final reward.
    std::set<std::pair<int, int>> claims;
    // Claims tapped and not yet seen recorded: a tap reaches its button on a later frame.
    std::vector<std::pair<int, int>> pendingClaims;
    std::set<int> focused;
    std::set<int> boxes;
    bool finalTried = false;
    // The home button.
    bool looked = false;
    // True from the home button's tap until the popup shows or kLandSeconds pass; openedAt is
    // meaningful only meanwhile.
    bool opening = false;
    double openedAt = 0;
};
State state;

void PrintNews(UmbrellaPopup& popup) {
    // A popup not followed before sets the baseline: its present counts are taken as already
    // printed, so one that arrives with 2 hand-outs prints nothing until the third.
    if (state.popup.Get() != &popup) {
        state.popup = &popup;
        state.printedHandOuts = popup.HandOuts();
        state.printedStages = popup.FinishedStages();
        state.pendingClaims.clear();
    }
    const UmbrellaConfigSO* config = UmbrellaPopup::source.Config();
    // A claim is printed once the service records the mission as completed, not when it is tapped;
    // until then it stays in the list and is asked about again on the next call.
    std::erase_if(state.pendingClaims, [config](const std::pair<int, int>& claim) {
        if (!UmbrellaService::IsMissionCompleted(claim.second, claim.first)) return false;
        Print(fmt::format("umbrella: claimed {} stage {}", UmbrellaMissionLabel(config, claim.second), claim.first + 1));
        return true;
    });
    // The stages one change finished are consecutive, ending at the last one.
    const int fresh = popup.FinishedStages() - state.printedStages;
    // Counts k down so that stages print in rising order: with 2 fresh stages and a last finished
    // index of 4, k = 1 prints stage 4 and k = 0 prints stage 5.
    for (int k = fresh - 1; k >= 0; --k)
        Print(fmt::format("umbrella: stage {} complete", popup.LastFinishedStage() - k + 1));
    state.printedStages = popup.FinishedStages();
    if (popup.HandOuts() != state.printedHandOuts) {
        // Only the latest hand-out can be read, so a count that rose by several still gives one
        // line.
        state.printedHandOuts = popup.HandOuts();
        const UmbrellaPopup::HandOut& out = popup.LastHandOut();
        // A negative stage index marks the final reward, which belongs to no stage.
        if (out.stageIndex < 0) {
            Print("umbrella: final reward " + RewardTexts(out.rewards));
        } else {
            Print(fmt::format("umbrella: box {} {}", out.stageIndex + 1, RewardTexts(out.rewards)));
        }
    }
}

// A claim tapped in the focused stage; true when a tap was made.
bool TapClaim(UmbrellaPopup& popup) {
    const int stage = popup.CurrentFocusStageIndex();
    for (size_t m = 0; m < popup.missions.size(); ++m) {
        UmbrellaMissionUI* row = popup.missions[m].Get();
        const int mission = static_cast<int>(m);
        if (!row || state.claims.contains({stage, mission})) continue;
        if (!UmbrellaService::IsMissionClaimable(mission, stage)) continue;
        // Noted before the tap, so a row whose button refuses it is not tried again this visit and
        // the loop goes on to the next row.
        state.claims.insert({stage, mission});
        if (!TapButton(InnerButton(row->claimButton))) continue;
        state.pendingClaims.emplace_back(stage, mission);
        return true;
    }
    return false;
}

// Another stage with a mission to claim (ahead of time) focused with its button.
bool TapStageWithClaim(UmbrellaPopup& popup, const UmbrellaConfigSO* config) {
    if (!config) return false;
    // Bounded by both the configured stages and the buttons present, as s indexes stageButtons
    // below.
    for (int s = 0; s < config->StageCount() && static_cast<size_t>(s) < popup.stageButtons.size(); ++s) {
        if (s == popup.CurrentFocusStageIndex() || state.focused.contains(s)) continue;
        bool claimable = false;
        // Claims already tried do not count, otherwise a stage whose claim had failed would be
        // focused for nothing.
        for (size_t m = 0; m < popup.missions.size() && !claimable; ++m)
            claimable = !state.claims.contains({s, static_cast<int>(m)}) &&
                        UmbrellaService::IsMissionClaimable(static_cast<int>(m), s);
        if (!claimable) continue;
        state.focused.insert(s);
        // This only changes the focus; the claim itself is made by TapClaim on a later call, once
        // the stage change is over.
        if (TapButton(InnerButton(popup.stageButtons[static_cast<size_t>(s)]))) return true;
    }
    return false;
}

bool TapBox(UmbrellaPopup& popup) {
    for (size_t s = 0; s < popup.stageRewards.size(); ++s) {
        UmbrellaStageRewardUI* box = popup.stageRewards[s].Get();
        const int stage = static_cast<int>(s);
        if (!box || state.boxes.contains(stage) || !UmbrellaService::IsStageRewardClaimable(stage)) continue;
        state.boxes.insert(stage);
        if (TapButton(InnerButton(box->_button))) return true;
    }
    return false;
}

bool TapFinalReward(UmbrellaPopup& popup) {
    if (state.finalTried || !UmbrellaService::IsAllStageCompleted()) return false;
    const std::shared_ptr<UmbrellaPayload> payload = UmbrellaService::GetPayLoad();
    if (!payload || payload->claimedFinalReward) return false;
    state.finalTried = true;
    return TapButton(InnerButton(popup.finalRewardButton));
}

}  // namespace

bool UmbrellaPopupAnswer::Answers(const FrameBase& popup) { return platform::detail::IsA<UmbrellaPopup>(popup); }

void UmbrellaPopupAnswer::Answer(FrameBase& frame) {
    // Precondition: Answers accepted this frame, as the result is used without a null test.
    auto* popup = platform::detail::AsKnown<UmbrellaPopup>(&frame);
    // Comes before the blocked check so that claims and stages recorded during a flight are still
    // reported.
    PrintNews(*popup);
    // A flight, a stage change or a box's presentation runs: waited out.
    if (popup->IsBlocked() || popup->IsTransitioning()) return;
    if (platform::GameObject* help = popup->tutorial.Get(); help && help->activeInHierarchy()) {
        auto* overlay = help->GetComponent<UmbrellaTutOverlay>();
        // An overlay whose close button takes no tap does not end the call: the popup's own taps
        // are tried instead.
        if (overlay && TapButton(InnerButton(overlay->closeBtn))) return;
    }
    const UmbrellaConfigSO* config = UmbrellaPopup::source.Config();
    // The short-circuit keeps it to one tap a call, and the order puts claims ahead of the boxes
    // and final reward.
    if (TapClaim(*popup) || TapStageWithClaim(*popup, config) || TapBox(*popup) || TapFinalReward(*popup))
        return;
    TapButton(InnerButton(popup->closeButton));
}

UmbrellaPopupAnswer::Step UmbrellaPopupAnswer::PollHome(double now, bool homeReady) {
    // Checked before homeReady, so the wait goes on even if the home screen stops being ready.
    // With a tap at 10.0, a poll at 13.0 is still Busy and a later one gives up.
    if (state.opening) {
        if (ActiveObject<UmbrellaPopup>() || now - state.openedAt > kLandSeconds) {
            state.opening = false;
            return Step::Idle;
        }
        return Step::Busy;
    }
    if (!homeReady || state.looked) return Step::Idle;
    // Set before the button and badge are examined, so a hidden badge or a failed tap also uses up
    // the visit's one look.
    state.looked = true;
    HomeFrame* home = ActiveObject<HomeFrame>();
    platform::Transform* found = home ? FindNamed(home->transform(), "BtnUmbrella") : nullptr;
    if (!found || !found->gameObject().activeInHierarchy()) return Step::Idle;
    auto* button = found->gameObject().GetComponentInChildren<UmbrellaButton>(true);
    platform::GameObject* badge = button ? button->umbrellaNotiIcon.Get() : nullptr;
    if (!badge || !badge->activeInHierarchy()) return Step::Idle;
    if (!TapButton(found->gameObject().GetComponent<platform::Button>())) return Step::Idle;
    Print("home: umbrella popup");
    state.opening = true;
    state.openedAt = now;
    return Step::Busy;
}

// Leaves the followed popup, its printed counts and any opening wait alone, so news already
// printed is not repeated if the same popup is answered again.
void UmbrellaPopupAnswer::Arrived() {
    state.looked = false;
    state.claims.clear();
    state.pendingClaims.clear();
    state.focused.clear();
    state.boxes.clear();
    state.finalTried = false;
}

}  // namespace tanglory
