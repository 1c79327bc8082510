#pragma once
// The card album's home-flow step, as the menu bar asks it: whether one of its season flows runs,
// whether the album season has ended (or none runs), and the end-of-season flow. The seasons, their
// flows and the step's own popups come with the card collection; until then no season flow runs,
// the album is never out of season and the step never asks to run.
#include "home/flow/HomeFlowStepSO.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class HomeCardTutorial;

class CardAlbumStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "CardAlbumStepSO";

    bool IsRunningEndSeasonFlow = false;
    bool IsRunningStartSeasonFlow = false;
    bool IsRunningClaimLegacyRewardFlow = false;

    // True when the season has ended or no season runs; isOldSeason tells the ended season apart.
    virtual bool IsEndOrOutOfSeason(bool& isOldSeason) {
        isOldSeason = false;
        return false;
    }
    // The end-of-season presentation; ends when it is done.
    virtual platform::Routine ExecuteEndSeasonFlow();

    // The home screen's album tutorial, which hands itself over when it starts.
    void Init(HomeCardTutorial* homeCardTutorial);
    HomeCardTutorial* GetHomeCardTutorial() const;

    bool OnCanExecute() override { return false; }
    platform::Routine OnExecute() override;

  protected:
    platform::Ref<HomeCardTutorial> _homeCardTutorial;
};
