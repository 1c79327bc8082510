#include "events/swamp_quest/ui/SwampQuestPopupLauncher.h"

#include <memory>
#include <utility>

#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/ui/SwampQuestEndPopup.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "events/swamp_quest/ui/SwampQuestMatchmakingPopup.h"
#include "events/swamp_quest/ui/SwampQuestRewardPopup.h"
#include "events/swamp_quest/ui/SwampQuestStartPopup.h"
#include "events/swamp_quest/ui/SwampQuestTutorialPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace {

// Puts a hook in front of the popup's one-shot hide callback: the flag is set first, then the
// callback that was there runs with the popup, as before.
void ChainHidden(FrameBase& frame, std::shared_ptr<bool> flag) {
    std::function<void(FrameBase*)> kept = std::move(frame.onHidden);
    frame.onHidden = [flag = std::move(flag), kept = std::move(kept)](FrameBase* hidden) {
        *flag = true;
        if (kept) kept(hidden);
    };
}

// Gone, or no longer on screen. The popup manager turns every popup off on a scene load without
// their hide callbacks, so a wait that only listened for the callback would never end.
bool Gone(const platform::Ref<FrameBase>& frame) {
    FrameBase* live = frame.Get();
    return !live || !live->gameObject().activeInHierarchy();
}

}  // namespace

const SwampQuestPopupNames& SwampQuestPopupLauncher::Names() const {
    static const SwampQuestPopupNames defaults;
    return _event ? _event->Definition().popupTemplateNames : defaults;
}

platform::Routine SwampQuestPopupLauncher::WaitHidden(platform::Ref<FrameBase> frame) {
    if (Gone(frame)) co_return;
    auto closed = std::make_shared<bool>(false);
    ChainHidden(*frame.Get(), closed);
    while (!*closed && !Gone(frame)) co_await platform::WaitForNextFrame{};
}

SwampQuestStartPopup* SwampQuestPopupLauncher::OpenStart(bool force, bool byClick) {
    return Push<SwampQuestStartPopup>(
        Names().start, [force, byClick](SwampQuestStartPopup* popup) { popup->Setup(force, byClick); });
}

SwampQuestMatchmakingPopup* SwampQuestPopupLauncher::OpenMatchmaking(bool byClick) {
    return Push<SwampQuestMatchmakingPopup>(
        Names().matchmaking, [byClick](SwampQuestMatchmakingPopup* popup) { popup->Setup(byClick); });
}

SwampQuestMainScreen* SwampQuestPopupLauncher::OpenMain(SwampQuestPresentation presentation,
                                                        std::function<void()> onPresentationDone,
                                                        bool byClick) {
    return Push<SwampQuestMainScreen>(
        Names().main, [presentation, done = std::move(onPresentationDone), byClick](
                          SwampQuestMainScreen* screen) { screen->Setup(presentation, done, byClick); });
}

platform::Routine SwampQuestPopupLauncher::OpenMainAndWait(SwampQuestPresentation presentation) {
    std::function<void(SwampQuestMainScreen*)> setup = [presentation](SwampQuestMainScreen* screen) {
        screen->Setup(presentation, nullptr, false);
    };
    platform::Routine wait = PushAndWait<SwampQuestMainScreen>(Names().main, std::move(setup));
    co_await std::move(wait);
}

platform::Routine SwampQuestPopupLauncher::OpenMainForLevelExit(SwampQuestPresentation presentation) {
    auto done = std::make_shared<bool>(false);
    // The level-exit action goes in before the screen shows: the screen decides on its continue
    // button from it as it opens.
    SwampQuestMainScreen* screen =
        Push<SwampQuestMainScreen>(Names().main, [presentation, done](SwampQuestMainScreen* opened) {
            opened->Setup(presentation, nullptr, false);
            opened->SetLevelExit([done] { *done = true; });
        });
    if (!screen) co_return;
    platform::Ref<FrameBase> frame(screen);
    ChainHidden(*screen, done);
    while (!*done && !Gone(frame)) co_await platform::WaitForNextFrame{};
}

platform::Routine SwampQuestPopupLauncher::OpenStartAndWait(bool force) {
    std::function<void(SwampQuestStartPopup*)> setup = [force](SwampQuestStartPopup* popup) {
        popup->Setup(force, false);
    };
    platform::Routine start = PushAndWait<SwampQuestStartPopup>(Names().start, std::move(setup));
    co_await std::move(start);
    // What the start popup opened as it hid (matchmaking, then the main screen) is waited for too.
    co_await WaitSwampFramesClosed();
}

platform::Routine SwampQuestPopupLauncher::WaitSwampFramesClosed() {
    int idle = 0;
    while (idle < IdleFramesToClose) {
        idle = SwampQuestFrame::AnyShowing() ? 0 : idle + 1;
        co_await platform::WaitForNextFrame{};
    }
}

SwampQuestTutorialPopup* SwampQuestPopupLauncher::OpenTutorial() {
    return Push<SwampQuestTutorialPopup>(Names().tutorial);
}

SwampQuestEndPopup* SwampQuestPopupLauncher::OpenEnd(bool isWin) {
    return Push<SwampQuestEndPopup>(Names().end, [isWin](SwampQuestEndPopup* popup) { popup->Setup(isWin); });
}

// The prize is claimed only by the popup that shows it: when none opens it stays pending and the
// next tap on the icon (or the next reward flow) shows it.
SwampQuestRewardPopup* SwampQuestPopupLauncher::OpenReward() {
    return Push<SwampQuestRewardPopup>(Names().reward);
}

platform::Routine SwampQuestPopupLauncher::RewardFlow() {
    auto presentationDone = std::make_shared<bool>(_event && _event->FinalJumpShownThisRun());
    if (!*presentationDone) {
        std::function<void(SwampQuestMainScreen*)> setup = [presentationDone](SwampQuestMainScreen* screen) {
            screen->Setup(
                SwampQuestPresentation::OthersFinalJump, [presentationDone] { *presentationDone = true; },
                false);
        };
        platform::Routine jump = PushAndWait<SwampQuestMainScreen>(Names().main, std::move(setup));
        co_await std::move(jump);
    }
    // Closed before the final jump ended: the prize is still shown while it is pending.
    if (!*presentationDone && !(_event && _event->Status() == SwampQuestStatus::RewardPending)) co_return;

    // No reward popup (no popup manager, or no template): the routine ends and the prize stays
    // pending, to be claimed when the popup opens later.
    auto reward = std::make_shared<platform::Ref<SwampQuestRewardPopup>>();
    std::function<void(SwampQuestRewardPopup*)> keep = [reward](SwampQuestRewardPopup* popup) {
        *reward = popup;
    };
    platform::Routine claim = PushAndWait<SwampQuestRewardPopup>(Names().reward, std::move(keep));
    co_await std::move(claim);
    // Coins may still be flying to the balance after the popup hid; they get a bounded moment.
    const double until = platform::Time::realtimeSinceStartupAsDouble() + CoinFlightWaitSeconds;
    while (*reward && (*reward)->IsFlyingCoins() && platform::Time::realtimeSinceStartupAsDouble() < until)
        co_await platform::WaitForNextFrame{};
}

void SwampQuestPopupLauncher::OpenForIconTap() {
    if (!_event) return;
    switch (_event->Status()) {
        case SwampQuestStatus::Start:
            OpenStart(/*force=*/false, /*byClick=*/true);
            break;
        case SwampQuestStatus::Running:
        case SwampQuestStatus::WaitingRunEnd:
            OpenMain(SwampQuestPresentation::None, nullptr, /*byClick=*/true);
            break;
        case SwampQuestStatus::RewardPending:
            if (_event->FinalJumpShownThisRun()) {
                OpenReward();
            } else {
                // A launcher of its own: the action may run after this one is gone.
                SwampQuestEvent* swampEvent = _event;
                OpenMain(
                    SwampQuestPresentation::OthersFinalJump,
                    [swampEvent] { SwampQuestPopupLauncher(swampEvent).OpenReward(); }, /*byClick=*/true);
            }
            break;
        case SwampQuestStatus::LoseAnimPending:
            OpenMain(SwampQuestPresentation::LoseAnim, nullptr, /*byClick=*/true);
            break;
        case SwampQuestStatus::Finished: {
            _event->MarkResultSeenThisSession();
            const std::shared_ptr<SwampQuestState> state = _event->State();
            OpenEnd(state && state->Result() == SwampQuestResult::Win);
            break;
        }
        case SwampQuestStatus::Hidden:
        case SwampQuestStatus::Cooldown:
            break;
    }
}
