#pragma once
// The card album's step of the home auto-popup flow, and what the menu bar's Card tab asks of the
// album. On a home entry the season decision (CardAlbumSeasonBranch) says what runs: the first-time
// start popup and tutorial, the hand-out of the running album's rewards (waiting packs, completed
// sets, the completed collection), the close of a finished season, the silent reset of an album of
// no known season, or the pay-out of a legacy season. Each of those pauses the flow for this step
// and resumes it on every way out, also when the routine is stopped. A wait for a popup's close
// also ends once no popup of that kind shows any more (one turned off without its close, or one
// that could not open, which is logged), so the step never holds the flow for good.
//
// The menu bar runs ExecuteEndSeasonFlow when the Card tab is tapped after the season has ended;
// that flow neither pauses nor resumes the home flow. Main thread only.
#include <cstdint>
#include <optional>

#include "events/cards/CardAlbumSeasonBranch.h"
#include "home/flow/HomeFlowStepSO.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "player_data/record/CardPackType.h"

class CardConfigSO;
class FrameManager;
class HomeCardTutorial;

// Registers the step under its name for the flow profile.
void RegisterCardAlbumHomeFlowSteps();

class CardAlbumStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "CardAlbumStepSO";
    // The placement a set reward is claimed under by the hand-out.
    static constexpr const char* SetClaimPlacement = "home_screen";

    // The reason code the step hands the flow.
    enum class Reason : int32_t {
        FirstTime = 0,
        EndSeason = 1,
        HasReward = 2,
        EndSeasonOld = 3,
        ResetSeasonNoReward = 4,
        ClaimLegacySeasonReward = 5,
    };
    // The reason a decision runs under; none for None (the step does not run).
    static std::optional<Reason> ReasonFor(CardAlbumSeasonAction action);

    // The card configuration; the game's own (CardConfig::Config) when left unset.
    CardConfigSO* cardConfig = nullptr;

    // The season decision on the current state: the album's switches and the player's level, the
    // trusted-time flag (false without a provider), the free-start flag, HasReward, the trusted
    // clock, the player's album start (the minimum date when never set) and the season dates.
    // None without a configuration.
    CardAlbumSeasonAction DecideSeasonAction() const;

    // A CardEndPopup / CardStartPopup / CardUnclaimRewardPopup is live and active; false without a
    // popup manager (asking makes none).
    bool IsRunningEndSeasonFlow() const;
    bool IsRunningStartSeasonFlow() const;
    bool IsRunningClaimLegacyRewardFlow() const;

    // True when the decision is EndOldSeason, EndNewSeason, SilentResetAndStart or
    // ClaimLegacySeasonReward; isOldSeason is true exactly for EndOldSeason and
    // ClaimLegacySeasonReward (false for every other answer, also when the result is false).
    virtual bool IsEndOrOutOfSeason(bool& isOldSeason);
    // The menu bar's flow after the season has ended: decides again and runs the legacy-claim,
    // the silent-reset or the end-of-season flow. Does not pause or resume the home flow.
    virtual platform::Routine ExecuteEndSeasonFlow();

    // The home screen's album tutorial, which hands itself over when it starts.
    void Init(HomeCardTutorial* homeCardTutorial);
    HomeCardTutorial* GetHomeCardTutorial() const;

    // Maps the decision to a reason (SetResultOk); false for None. A ClaimReward decision clears
    // the three hand-out flags.
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;

    // The hand-out's stages that are finished (packs opened, sets claimed, collection claimed).
    bool BlockCardPackDone() const { return _blockCardPackDone; }
    bool BlockCardAlbumDone() const { return _blockCardAlbumDone; }
    bool BlockCardAlbumComplete() const { return _blockCardAlbumComplete; }

  protected:
    platform::Ref<HomeCardTutorial> _homeCardTutorial;

  private:
    CardConfigSO* Config() const;
    // The sub-flows; each ends when its popups are done, or at once when they cannot show.
    platform::Routine HandOutRewards();
    // Opens every waiting pack on the pack screen, shown again for each, and waits for the last.
    platform::Routine DrainWaitingPacks(platform::Ref<FrameManager> frames);
    platform::Routine FirstTimeFlow(bool countExtraPopup);
    platform::Routine EndSeasonFlow();
    platform::Routine SilentResetFlow();
    platform::Routine LegacyClaimFlow();
    platform::Routine RunFlowFor(Reason reason);

    // Pushes the pack screen for one pack of the type; its close shows the same screen again for
    // the next waiting pack, or sets _blockCardPackDone.
    bool OpenPack(FrameManager& frames, CardPackType type);
    void OnPackScreenClosed();
    // Claims the first claimable set and presents it (pushed, or the same popup shown again); sets
    // _blockCardAlbumDone when none is left.
    void PresentNextSet(FrameManager& frames, bool showAgain);

    bool _blockCardPackDone = false;
    bool _blockCardAlbumDone = false;
    bool _blockCardAlbumComplete = false;
};
