#pragma once
// The card-treasures offer on the home screen: its icon in the left column, its join and its cycle
// start (with its home payload) on a home entry.
#include "home/screen/HomeEntries.h"

class CardConfigSO;

// The entry's calls to the offer's services.
class BirthdayIap2HomeOps : public HomeEntrySeam<BirthdayIap2HomeOps> {
  public:
    virtual bool IsBirthdayIap2Enabled();
    virtual void BirthdayIap2EnsureJoinEvent(CardConfigSO* cardConfig);
    virtual void BirthdayIap2InitPayload();
    virtual void BirthdayIap2EnsureHomePayload(CardConfigSO* cardConfig);
};

void RegisterBirthdayIap2HomeEntries();
void UnregisterBirthdayIap2HomeEntries();
