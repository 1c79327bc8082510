#pragma once
// The anniversary session's end step. Once the session's time is up (3 s before its end by the
// device clock) for a session whose board was started, it shows the end popup chosen by the
// player's situation (EndCase) and waits until it hides; the popup's buttons then lead on:
//   pickaxes left, stages incomplete: continue gives a last chance on the board; close asks to stay
//     (the board, opened as by a click) or to quit;
//   a stage reward unclaimed: either button pays and ends;
//   otherwise: either button ends the session.
// Closing the last-chance board or quitting sets the pickaxes to 0, then every completed stage's
// unclaimed reward is paid (presented with the anniversary's reward presentation) and the session
// ends. The flow stays paused at this step while the board, the quit question or the presentation
// shows, and a missing template resumes it, so the flow never stays paused. While the end flow is
// open the step does not offer itself again. Its category, name and place are data of the profile;
// the constructor leaves the category Utility.
#include <cstdint>
#include <string>
#include <vector>

#include "events/seasonal/anniversary/ui/AnniversaryEndPopup.h"
#include "home/flow/HomeFlowStepSO.h"
#include "ui_kit/rewards/Reward.h"

struct AnniversaryPayload;

// What the end step's last settlement paid (empty when nothing was owed); the count moves at every
// settlement, so a watcher tells one from the next.
struct AnniversaryEndSettlement {
    int32_t count = 0;
    std::vector<Reward> paid;
};

class AnniversaryEndStepSO : public HomeFlowStepSO {
  public:
    using EndCase = AnniversaryEndPopup::EndCase;

    // The reasons this step pauses and resumes the flow with.
    static constexpr const char* LastChanceMainReason = "birthday_box_last_chance_main";
    static constexpr const char* MainMissingPrefabReason = "birthday_box_main_missing_prefab";
    static constexpr const char* LastChanceMainClosedReason = "birthday_box_last_chance_main_closed";
    static constexpr const char* EndQuitReason = "birthday_box_end_quit";
    static constexpr const char* QuitMissingPrefabReason = "birthday_box_quit_missing_prefab";
    static constexpr const char* QuitConfirmedReason = "birthday_box_quit_confirmed";
    static constexpr const char* EndRewardsReason = "birthday_box_end_rewards";
    static constexpr const char* EndRewardsClosedReason = "birthday_box_end_rewards_closed";
    // The session ends this many seconds before its recorded end.
    static constexpr int64_t EndMarginSeconds = 3;

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;

    // A started session whose board was started, neither ended nor finished, and whose end (less
    // the margin) the device clock has reached.
    static bool CanRunEndFlow(const AnniversaryPayload* payload);
    static EndCase ResolveEndCase();
    // What the end popup's buttons run once it has hidden.
    void HandleEndPopupContinueAction(EndCase endCase);
    void HandleEndPopupCloseAction(EndCase endCase);
    void OpenMainPopupForLastChance();
    void OpenQuitPopup();
    // The stay-or-quit popup's two answers.
    void HandleQuitPopupStay();
    void HandleQuitPopupQuit();
    // Pays every completed stage's unclaimed reward and ends the session; the flow resumes with
    // the reason once the presentation is over (at once when nothing was owed).
    void ClaimPendingRewardsAndCloseEvent(const std::string& resumeReason);
    void CloseEndFlow(const std::string& resumeReason);

    // From the end popup's opening until the end flow has finished.
    static bool IsEndFlowOpen() { return _isEndFlowOpen; }
    // What the last settlement paid; see AnniversaryEndSettlement.
    using Settlement = AnniversaryEndSettlement;
    static const Settlement& LastSettlement() { return lastSettlement_; }
    // Forgets the run's state (a new run, or a test).
    static void ResetRunState() {
        _isEndFlowOpen = false;
        lastSettlement_ = Settlement{};
    }

  private:
    void InitEndPopup(AnniversaryEndPopup& popup);
    // Whether a button of the end popup now waited on chose a way on.
    bool choiceMade_ = false;
    static void Pause(const std::string& reason);
    static void Resume(const std::string& reason);
    static void RecordSettlement(std::vector<Reward> paid);

    static inline bool _isEndFlowOpen = false;
    static inline Settlement lastSettlement_;
};
