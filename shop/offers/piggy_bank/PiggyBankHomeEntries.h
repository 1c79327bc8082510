#pragma once
// The piggy bank on the home screen: its button in the left column (with its notice dot), its
// join and the start of its session on a home entry (in the weeks it shares with the chain
// offer), the button's refreshes (the show, the bank's own change on the hub, the menu bar leaving
// home) and its tap; the bank answers for its session payload.
#include <cstdint>

#include "home/screen/HomeEntries.h"

// The entry's calls to the bank's service.
class PiggyBankHomeOps : public HomeEntrySeam<PiggyBankHomeOps> {
  public:
    virtual void PiggyBankInitPayload();
    // PiggyBankConfig.GetPiggyBankOption (remote "recurring_piggy_bank_option").
    virtual int32_t PiggyBankGetOption();
    virtual bool PiggyBankHasPayload();
    virtual bool PiggyBankIsClaimAllStage();
    virtual bool PiggyBankIsNotice();
    virtual bool PiggyBankEndSesion();
};

void RegisterPiggyBankHomeEntries();
void UnregisterPiggyBankHomeEntries();

// From level 25 while the bank's session runs in its joined cycle and no chain runs; the dot
// while the bank has news.
void CheckShowButtonPiggyBank(HomeFrame& frame);
// The bank's follow-up: re-join and re-process every event, then the button.
void ProcessEventPiggyBank(HomeFrame& frame);
