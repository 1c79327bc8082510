#pragma once
// The season pass's parts the home screen drives: the notice dot on its button, the pass-skin
// art of the button, and the pass's services the screen's seam (HomeLiveOps) forwards
// to by default (its record, stages, popup and the migration steps of the summer and Halloween
// passes). The pass fills them at boot (RegisterMasterPassHomeEntries in its own folder); left
// unfilled, the button carries no dot, no skin art, and there is no record, no stage and
// no popup.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class FrameBase;
struct HalloweenPayload;
struct MasterPassPayload;

// A feature button's notice dot as the screen refreshes it.
class HomeNoticeDot : public platform::Behaviour {
  public:
    // The dot (a child, so the component stays enabled while it hides).
    platform::Ref<platform::GameObject> dot;

    virtual void Refresh() = 0;
};

// The pass-skin art of the pass button: SetIcon shows the current skin's.
class HomePassIcons : public platform::Behaviour {
  public:
    virtual void SetIcon() = 0;
};

struct HomeMasterPassParts {
    // Added while the template is built: the dot on the pass button, the skin art (given the
    // column that holds the pass button).
    std::function<HomeNoticeDot*(platform::GameObject& button)> addNotify;
    std::function<HomePassIcons*(platform::GameObject& column)> addIcons;

    std::function<void(const std::vector<std::string>& enabledPassKeys)> initPayload;
    std::function<bool(const MasterPassPayload*)> isPendingEndSessionSettlement;
    std::function<MasterPassPayload*()> findPayload;
    std::function<void(const MasterPassPayload*)> savePayload;
    std::function<bool(MasterPassPayload*)> refreshTimeCheatState;
    std::function<bool()> isTimeSkipper;
    std::function<bool()> isUnlockFeature;
    std::function<bool()> isUnlockHint;
    std::function<int32_t(const MasterPassPayload*, int32_t tokens)> convertToStage;
    std::function<int32_t(const MasterPassPayload*, int32_t stage)> thresholdAt;
    std::function<int32_t()> currentStage;
    std::function<bool()> isMasterPassFinished;
    std::function<int32_t(const MasterPassPayload*)> getEffectiveEventId;
    std::function<int32_t(const MasterPassPayload*)> getMetricoveFeatureType;
    std::function<int32_t(const MasterPassPayload*)> maxStage;
    std::function<int32_t(const MasterPassPayload*)> maxBankCoin;
    std::function<int32_t(const MasterPassPayload*, int32_t stage)> getTokenRequired;
    std::function<FrameBase*(const MasterPassPayload*)> pushPopup;
    std::function<void()> summerReconcileCurrentCycle;
    std::function<void()> halloweenReconcileCurrentCycle;
};

// The Halloween candy feature's parts, the same way: the dot on its button and its services.
struct HomeHalloweenParts {
    std::function<HomeNoticeDot*(platform::GameObject& button)> addNotify;

    std::function<void()> tryInitCycleOnHomeEnter;
    std::function<void()> checkEndSession;
    std::function<HalloweenPayload*()> findPayload;
    std::function<bool(HalloweenPayload*)> refreshTimeCheatState;
    std::function<bool()> isTimeSkipper;
    std::function<bool()> isUnlockFeature;
    std::function<bool()> isEventTimeOver;
    std::function<int32_t()> currentStage;
    std::function<int32_t(int32_t candies)> convertToStage;
    std::function<int32_t(int32_t stage)> thresholdAt;
    std::function<int32_t(int32_t stage)> getTokenRequiredAt;
    std::function<int32_t()> getMaxStage;
    // Gives the pumpkin popup the button pushed its callback run after each claim.
    std::function<void(FrameBase* popup, std::function<void()> onClaimed)> initPopup;
};

namespace HomeHalloween {

// The registered parts; nullptr when the Halloween feature is not wired.
const HomeHalloweenParts* Registered();
// False, with an error line, when parts are already registered.
bool Register(HomeHalloweenParts parts);
void Unregister();

}  // namespace HomeHalloween

namespace HomeMasterPass {

// The registered parts; nullptr when the season pass is not wired.
const HomeMasterPassParts* Registered();
// False, with an error line, when parts are already registered.
bool Register(HomeMasterPassParts parts);
void Unregister();

}  // namespace HomeMasterPass
