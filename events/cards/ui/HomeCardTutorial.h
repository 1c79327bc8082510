#pragma once
// The album's first-time tutorial on the home screen: a hand points at the menu bar's Card tab
// and nothing else takes a tap; the tap opens the card page, where ForceTutorialStart blocks
// input, opens the card information popup in its tutorial form and, once it closes, scrolls the
// album to its top, saves the tutorial as done and frees the bar.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
class RectTransform;
class Image;
class ScrollRect;
}  // namespace platform
class CardAlbumStepSO;
class HomeCardAlbum;
class KitButton;
class MenuBarManager;

class ForceTutorialStart : public platform::Behaviour {
  public:
    platform::Ref<platform::Image> imgBlock;
    platform::Ref<platform::ScrollRect> scrollRect;
    platform::Ref<HomeCardAlbum> homeCardAlbum;
    platform::Ref<MenuBarManager> menuBarManager;
    float durationScroll = 2.f;
    float timeWaitStart = 1.f;

    void OnDisable() override;

    void Show(std::function<void()> completeAction);
    void Tutorial(std::function<void()> completeAction);
    void ScrollToTop(float duration, std::function<void()> completeAction);
    platform::Routine WaitTime(float seconds, std::function<void()> action);

  private:
    platform::RoutineHandle _waitRoutine;
};

class HomeCardTutorial : public platform::Behaviour {
  public:
    platform::Ref<KitButton> btnHomeCard;
    platform::Ref<platform::RectTransform> handTut;
    platform::Ref<platform::GameObject> overlay;
    platform::Ref<platform::GameObject> backgroundUnFocus;
    CardAlbumStepSO* cardAlbumStepSO = nullptr;
    platform::Ref<HomeCardAlbum> homeCardAlbum;
    platform::Ref<MenuBarManager> menuBarManager;
    float waitNextStep = 0.5f;
    platform::Vector2 offset{0.f, 0.f};
    float scaleIconCard = 0.82f;
    platform::Ref<platform::RectTransform> iconCard;

    bool clickHomeBar = false;

    void Start() override;

    // Runs the tutorial to its end (at once, after one frame, when it is already done).
    platform::Routine CallShow();
    // The highlighted Card tab was tapped.
    void CheckClick();
    void CheckClickHomeBarButton();
    // True while the hand points at the Card tab or the forced part runs.
    bool IsRunning() const { return _stopTut; }

    static void SetHighLightObject(platform::GameObject* object, int sortingOrder);
    static void UnSetHightLightObject(platform::GameObject* object);

  private:
    bool _stopTut = false;
};
