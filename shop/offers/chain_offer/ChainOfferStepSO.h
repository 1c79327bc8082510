#pragma once
// The chain offer's home-flow steps.
//
// ChainOfferStepSO opens the chain popup: at the start of a new chain cycle for a player who has not
// seen the hint (FirstTime), and otherwise once per launch while the joined cycle runs
// (EachSession). While the piggy bank is switched on the two offers take turns by calendar week
// from an odd base week: the chain may only open while it already runs, or when its cycle started in
// an odd week and the piggy bank's session is over. A stage list without stages opens nothing.
//
// ChainOfferFollowUpStepSO closes an ended chain for a buyer: the free stages right after the last
// one taken, up to the first store stage (no wrap), are granted at once, presented, and the chain's
// counters are zeroed first, so the grant happens once even when the presentation cannot show.
#include <cstdint>
#include <string>

#include "home/flow/HomeFlowStepSO.h"
#include "platform/time/DateTime.h"

class CardConfigSO;

class ChainOfferStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 0, DailyReminder = 1, EachSession = 2 };
    static const char* ReasonName(Reason reason);

    // The week rule alone: with the piggy bank switched on, whether the chain may take this turn.
    // cycleStart is the chain cycle's local start (none: no snapshot).
    static bool IsChainTurn(bool piggyBankEnabled, bool chainRunning, const platform::DateTime* cycleStart,
                            bool piggySessionOver);

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class ChainOfferFollowUpStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* CardConfigResourcePath = "Configs/CardConfigSO";
    // Set on the asset; when empty the card configuration is loaded from CardConfigResourcePath.
    CardConfigSO* cardConfig = nullptr;

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
