#pragma once
// The token collection's parts the home screen drives: the stage bar on its active token bar, the
// collection's services the screen's seam (HomeLiveOps) forwards to by default, and its start and
// end popups. The token collection fills them at boot (RegisterTokenCollectionHomeEntries in its
// own folder); left unfilled, the active token bar carries no stage bar, there is no payload, no
// cycle state, no key to fly and no popup to show.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "events/TokenCollectionCycleState.h"
#include "events/TokenUIData.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/RectTransform.h"

struct TokenPayload;

namespace platform {
class GameObject;
}

// The stage bar as the screen uses it: the target of the flying keys, its fill steps, the state it
// draws and its automatic fill (see TokenStageProgressBar).
class HomeTokenStageBar : public platform::Behaviour {
  public:
    platform::Ref<platform::RectTransform> keyIcon;

    platform::Event<> OnUpdateAutoProgressAction;
    platform::Event<> OnEndAutoProgressAction;

    // An automatic fill runs.
    virtual bool IsRunning() const = 0;
    virtual void Refresh() = 0;
    virtual void SetSnapshot(const TokenUIData& data) = 0;
    virtual void ShowVFX() = 0;
    virtual void BeginAutoProgress(HomeAutoPopupGate::GateHandle gateHold) = 0;
};

struct HomeTokenCollectionParts {
    // Adds the stage bar to the active token bar while the template is built.
    std::function<HomeTokenStageBar*(platform::GameObject& activeBar)> addStageBar;

    std::function<void()> initPayload;
    std::function<std::shared_ptr<TokenPayload>()> findPayload;
    std::function<void(std::shared_ptr<TokenPayload>)> savePayload;
    std::function<bool(TokenCollectionCycleState&)> tryGetCyclePresentationState;
    std::function<bool()> isGraceDisplayFinished;
    std::function<bool(int32_t&)> tryPeekHomeDelta;
    std::function<int32_t(int32_t cap)> getPendingFlyKeyCount;
    std::function<TokenUIData()> getClaimedUIData;

    // The start popup after a level.
    std::function<void()> pushStartPopup;
    // Whether the start/end popup is open or can be made (the marks saved before showing are only
    // set when something will show).
    std::function<bool()> canPresentStartOrEndPopup;
    // The collection's own popup: whether it is open; closing it (whether one was open).
    std::function<bool()> isCollectionPopupActive;
    std::function<bool()> closeCollectionPopup;
    // The end popup of a finished cycle (completed or not), until it closes.
    std::function<platform::Routine(bool completed)> showEndPopup;
    // The start popup of a cycle that began while on the home screen, until it closes; a popup
    // pushed for it is set up only while stillWanted answers true.
    std::function<platform::Routine(std::function<bool()> stillWanted)> showBoundaryPopup;
};

namespace HomeTokenCollection {

// The registered parts; nullptr when the token collection is not wired.
const HomeTokenCollectionParts* Registered();
// False, with an error line, when parts are already registered.
bool Register(HomeTokenCollectionParts parts);
void Unregister();

}  // namespace HomeTokenCollection
