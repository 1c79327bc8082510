#pragma once
// The one way the screens of a Swamp Quest event are opened: each by its template name (the
// event definition's popup names) through the popup manager, bound to the event, with its options
// set before it shows; routines that wait until a popup, or the whole chain of Swamp Quest popups,
// has closed; and what a tap on the event's home icon opens in each status.
//
// A launcher keeps no state but its event; many live side by side. Routines are stepped once per
// frame by whoever runs them and wait only by frames. Main thread only.
#include <functional>
#include <string>

#include "events/swamp_quest/SwampQuestConfig.h"
#include "events/swamp_quest/SwampQuestState.h"
#include "platform/engine/Routine.h"
#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "ui_kit/frames/FrameManager.h"

class SwampQuestEvent;
class SwampQuestEndPopup;
class SwampQuestMainScreen;
class SwampQuestMatchmakingPopup;
class SwampQuestRewardPopup;
class SwampQuestStartPopup;
class SwampQuestTutorialPopup;

class SwampQuestPopupLauncher {
  public:
    // After the reward popup hides, its flying coins are waited for at most this long (real time).
    static constexpr float CoinFlightWaitSeconds = 3.0f;
    // WaitSwampFramesClosed ends after this many frames in a row without a Swamp Quest popup.
    static constexpr int IdleFramesToClose = 3;

    explicit SwampQuestPopupLauncher(SwampQuestEvent* swampEvent) : _event(swampEvent) {}

    SwampQuestEvent* Event() const { return _event; }
    // The popup names of the event's definition (the defaults without an event).
    const SwampQuestPopupNames& Names() const;

    // None without a popup manager or when the template cannot be made. The popup is bound to the
    // event and `setup` has run before its OnShow.
    template <class T>
    T* Push(const std::string& templateName, std::function<void(T*)> setup = nullptr);
    // Pushes, then waits until the popup has hidden (its one-shot onHidden, chained to the one that
    // was there) or is gone (destroyed without hiding). Ends at once when nothing was pushed.
    template <class T>
    platform::Routine PushAndWait(std::string templateName, std::function<void(T*)> setup = nullptr);

    SwampQuestStartPopup* OpenStart(bool force, bool byClick);
    SwampQuestMatchmakingPopup* OpenMatchmaking(bool byClick);
    SwampQuestMainScreen* OpenMain(SwampQuestPresentation presentation, std::function<void()> onPresentationDone,
                                   bool byClick);
    platform::Routine OpenMainAndWait(SwampQuestPresentation presentation);
    // Ends when the screen's level-exit presentation finished, or it hid, or it is gone or inactive.
    platform::Routine OpenMainForLevelExit(SwampQuestPresentation presentation);
    platform::Routine OpenStartAndWait(bool force);
    static platform::Routine WaitSwampFramesClosed();
    SwampQuestTutorialPopup* OpenTutorial();
    SwampQuestEndPopup* OpenEnd(bool isWin);
    SwampQuestRewardPopup* OpenReward();
    platform::Routine RewardFlow();
    void OpenForIconTap();

  private:
    // Chains the popup's one-shot onHidden (calling the one that was there) and waits until it
    // fired, or the popup is gone.
    static platform::Routine WaitHidden(platform::Ref<FrameBase> frame);

    SwampQuestEvent* _event;
};

template <class T>
T* SwampQuestPopupLauncher::Push(const std::string& templateName, std::function<void(T*)> setup) {
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return nullptr;
    SwampQuestEvent* swampEvent = _event;
    return frames->Push<T>(templateName, [swampEvent, setup = std::move(setup)](T* frame) {
        frame->Bind(swampEvent);
        if (setup) setup(frame);
    });
}

template <class T>
platform::Routine SwampQuestPopupLauncher::PushAndWait(std::string templateName, std::function<void(T*)> setup) {
    T* frame = Push<T>(templateName, std::move(setup));
    if (!frame) co_return;
    co_await WaitHidden(platform::Ref<FrameBase>(frame));
}
