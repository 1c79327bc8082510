#pragma once
// The guaranteed card packs on the home screen: their two buttons in the left column, each counting
// its window down, re-decided whenever a pack's state changes while the screen lives; the packs'
// processing on a home entry, the end of their sessions, the buttons' refreshes and their taps.
#include <functional>

#include "home/screen/HomeEntries.h"
#include "shop/offers/card_packs/ECardGuaranteedPackType.h"

class CardGuaranteedPackHandler;

// The entry's calls to the packs' service.
class CardPackHomeOps : public HomeEntrySeam<CardPackHomeOps> {
  public:
    // The handler of the pack type (GoldHandler / RainbowHandler).
    virtual CardGuaranteedPackHandler& CardGuaranteedPackGetHandler(ECardGuaranteedPackType type);
    virtual void CardGuaranteedPackValidateActiveWindow(ECardGuaranteedPackType type);
    virtual bool CardGuaranteedPackIsEventAvailableToShow(ECardGuaranteedPackType type);
    // True when the pack popup was shown.
    virtual bool CardGuaranteedPackPopupShow(ECardGuaranteedPackType type, bool isShowFromHomeFlow,
                                             std::function<void()> onClose);
    virtual void CardGuaranteedPackProcessOnHomeEnter();
    virtual void CardGuaranteedPackCheckEventEndSession();
};

void RegisterCardPackHomeEntries();
void UnregisterCardPackHomeEntries();

// Each button shows while its pack may be shown.
void CheckShowButtonCardGuaranteedPack(HomeFrame& frame);
// The tap: the pack's window is checked first; one that ended meanwhile takes the buttons' state
// again and opens nothing, an open one opens the pack's popup as a home icon's purchase.
void OnClickCardGuaranteedPack(HomeFrame& frame, ECardGuaranteedPackType type);
