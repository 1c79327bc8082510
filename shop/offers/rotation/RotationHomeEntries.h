#pragma once
// The rotating boost packs on the home screen: the high-value rotation's buttons (lucky chance,
// same price bigger prize) and the low-value rotation's (surprise boost, happy hour), two looks
// each, shown for the package and look the rotation is on; the rotation's join, the start of both
// rotations on a home entry, the end of their events, the buttons' refreshes and their taps.
#include <cstdint>
#include <functional>

#include "home/screen/HomeEntries.h"
#include "shop/offers/rotation/RotationIAPPackage.h"

// The entries' calls to the rotations' service (highValue: the odd rotation, else the even).
class RotationHomeOps : public HomeEntrySeam<RotationHomeOps> {
  public:
    virtual bool IsRotationRandomBoostPackEnabled();
    virtual bool IsLuckyChanceRotationEnabled();
    virtual bool IsSPBPRotationEnabled();
    virtual bool IsSurpriseBoostEnabled();
    virtual bool IsHappyHourEnabled();
    virtual bool IsLuckyChanceRotationEnabledConfig();
    virtual bool IsSPBPRotationEnabledConfig();
    virtual bool IsSurpriseBoostEnabledConfig();
    virtual bool IsHappyHourEnabledConfig();
    virtual void RotationInitService(bool highValue, bool isEnable, int32_t startIndexEvent,
                                     int32_t stepIndex);
    virtual void RotationCheckEndCurrentEventByTime(bool highValue);
    virtual bool RotationIsEventAvailableToShowWithoutCheckCheatingTime(bool highValue);
    virtual bool RotationIsMatchCurrentPackageTypeAndConcept(bool highValue, ERotationIAPPackage package,
                                                             EConcept conceptType);
    virtual bool RotationIsCheatingTimeBackward(bool highValue);
    // True when a pack popup was shown.
    virtual bool RotationTryToShowPopUpPackage(bool highValue, bool isShowFromHome,
                                               std::function<void()> onClose, bool isShowFromIconHome,
                                               bool isShowFromBannerShop);
};

void RegisterRotationHomeEntries();
void UnregisterRotationHomeEntries();

// A rotation's event ended by time is closed first; then each button shows while the rotation may
// show and is on that button's package and look.
void CheckShowButtonIAPRotationOdd(HomeFrame& frame);
void CheckShowButtonIAPRotationEven(HomeFrame& frame);
