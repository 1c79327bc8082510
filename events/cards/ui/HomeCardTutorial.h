#pragma once
// The album's first-time tutorial on the home screen: a hand points at the menu bar's Card tab
// and nothing else takes a tap; the tap opens the card page, where ForceTutorialStart blocks
// input, opens the card information popup in its tutorial form and, once it closes, scrolls the
// album to its top, saves the tutorial as done and frees the bar.
//
// CallShow ends when the tutorial is saved as done (the scroll's end), so the home flow that runs
// it goes on by itself. It also ends, without saving, when the tutorial cannot go on: its parts are
// missing, the album stops running before the tab is tapped, or the card page goes away during
// the forced part. The tutorial then plays again with the next first-time flow.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class GameObject;
class RectTransform;
class Image;
class ScrollRect;
}  // namespace platform
class CardAlbumStepSO;
class HomeCardAlbum;
class MenuBarManager;

// The card page's forced part of the tutorial.
class ForceTutorialStart : public platform::Behaviour {
  public:
    // Full screen over the page: swallows every touch from the wait's end to the scroll's end.
    platform::Ref<platform::Image> imgBlock;
    platform::Ref<platform::ScrollRect> scrollRect;
    platform::Ref<HomeCardAlbum> homeCardAlbum;
    // The bar the scroll's end unlocks (the scene's bar when unset).
    platform::Ref<MenuBarManager> menuBarManager;
    float durationScroll = 2.f;
    float timeWaitStart = 1.f;

    // Stops the wait; a forced part cut short ends without saving the tutorial.
    void OnDisable() override;

    // After timeWaitStart: input blocked and Tutorial. completeAction runs once, when the
    // tutorial is saved as done or the forced part is cut short.
    void Show(std::function<void()> completeAction);
    platform::Routine WaitTime(float seconds, std::function<void()> action);

    // A forced part runs (from Show to its end).
    bool IsRunning() const { return static_cast<bool>(pending_); }
    bool IsScrolling() const { return scrolling_; }

  private:
    // The steps of the forced part Show started (each does nothing once it has ended):
    // the card information popup in its tutorial form, whose close scrolls to the top;
    void Tutorial();
    // the scroll to the top over duration (out-cubic), then unblocking, saving the tutorial as
    // done, unlocking the bar and running Show's completeAction.
    void ScrollToTop(float duration);
    void Finish(int generation, bool saveDone);
    platform::Routine WatchInforPopup(int generation);
    MenuBarManager* Bar() const;

    platform::RoutineHandle _waitRoutine;
    platform::RoutineHandle watchRoutine_;
    platform::Tween scrollTween_;
    std::function<void()> pending_;
    int generation_ = 0;
    bool scrolling_ = false;
};

class HomeCardTutorial : public platform::Behaviour {
  public:
    static constexpr int HighlightSortingOrder = 90;
    static constexpr int BackgroundSortingOrder = 0;

    // The Card tab of the bottom bar.
    platform::Ref<platform::Button> btnHomeCard;
    platform::Ref<platform::RectTransform> handTut;
    platform::Ref<platform::GameObject> overlay;
    platform::Ref<platform::GameObject> backgroundUnFocus;
    // The album's home-flow step (the template gives it the bar's), told about this tutorial at start.
    platform::Ref<CardAlbumStepSO> cardAlbumStepSO;
    platform::Ref<HomeCardAlbum> homeCardAlbum;
    // The scene's bar when unset.
    platform::Ref<MenuBarManager> menuBarManager;
    float waitNextStep = 0.5f;
    platform::Vector2 offset{0.f, 0.f};
    float scaleIconCard = 0.82f;
    platform::Ref<platform::RectTransform> iconCard;

    void Start() override;
    void OnDestroy() override;

    // Runs the tutorial to its end: after one frame when it is already done; else until it is
    // saved as done (or cannot go on, see above).
    platform::Routine CallShow();
    // The highlighted Card tab was tapped; a tap that did not open the card page (a slide was
    // running) leaves the hand where it is.
    void CheckClick();
    // True while the hand points at the Card tab or the forced part runs.
    bool IsRunning() const { return _stopTut; }
    // True while the hand points at the Card tab.
    bool IsPointing() const { return pointing_; }

    static void SetHighLightObject(platform::GameObject* object, int sortingOrder);
    static void UnSetHightLightObject(platform::GameObject* object);

  private:
    MenuBarManager* Bar() const;
    // Hand, overlay, highlight and the bar's block; false when there is no tab to point at.
    bool BeginPointing();
    void EndPointing();
    // Whatever remains shown is taken down, the bar unlocked (the end of every way out).
    void CleanUp();
    bool KeepWaiting() const;
    platform::Routine NextStep();

    bool _stopTut = false;
    bool pointing_ = false;
    bool forcedStarted_ = false;
    bool listeningTab_ = false;
    platform::RoutineHandle nextStep_;
};
