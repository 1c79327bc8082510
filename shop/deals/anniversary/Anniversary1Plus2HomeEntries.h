#pragma once
// The anniversary one-plus-two deal on the home screen: its icon in the left column, its join and
// its cycle start on a home entry.
#include "home/screen/HomeEntries.h"

// The entry's calls to the deal's services.
class Anniversary1Plus2HomeOps : public HomeEntrySeam<Anniversary1Plus2HomeOps> {
  public:
    virtual bool IsAnniversary1Plus2Enabled();
    virtual void Anniversary1Plus2EnsureJoinEvent();
    virtual void Anniversary1Plus2InitPayload();
};

void RegisterAnniversary1Plus2HomeEntries();
void UnregisterAnniversary1Plus2HomeEntries();
