#pragma once
// The super out-of-coin offers on the home screen: their button in the left column (set up when
// the screen is made, re-decided on every show), the joins of their three modes and their cycle
// starts on a home entry; and the tap on the screen's coin-offers icon, which opens their popup.
#include <cstdint>

#include "home/screen/HomeEntries.h"

// The entry's calls to the offers' services.
class SOOCHomeOps : public HomeEntrySeam<SOOCHomeOps> {
  public:
    virtual bool IsSuperOutOfCoinsEnabled();
    // SOOCManager.levelStartEnableSOOC.
    virtual int32_t SOOCLevelStartEnable();
    virtual void OOCSOOCInitPayload();
};

void RegisterSOOCHomeEntries();
void UnregisterSOOCHomeEntries();
