#pragma once
// The base of every popup and full screen. Popups are shown (activated) and hidden (deactivated)
// again and again, never destroyed; an instance keeps its state between showings. Subclasses
// override OnShow and Hide and call the base operation inside their override.
#include <functional>
#include <memory>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class FrameManager;
class UIAnimation;

class FrameBase : public platform::Behaviour {
  public:
    // Raised for every frame as it shows (activated by OnShow) and as it hides (deactivated by a
    // hide), so an observer learns what is open without searching the scenes every frame.
    static inline platform::Event<FrameBase*> OnFrameShown;
    static inline platform::Event<FrameBase*> OnFrameHidden;

    // One-shot hide callback: cleared by Show, fired and cleared by a Hide without holdCallback.
    std::function<void(FrameBase*)> onHidden;
    // Played when the popup shows / hides; set on the template, may be absent.
    platform::Ref<UIAnimation> showAnimation;
    platform::Ref<UIAnimation> hideAnimation;
    // The manager that made the instance (nothing reads it).
    platform::Ref<FrameManager> uiManager;

    // Clears onHidden, activates the popup, runs OnShow (not instant, no callback) and calls
    // onCompleted at once (it does not wait for the show animation).
    void Show(std::function<void()> onCompleted = nullptr);
    // Activates the object; resets the hide animation; plays the show animation with onCompleted
    // as its completion unless instant or there is none (then onCompleted at once). In "Gameplay"
    // it logs "Lower Music Volume" and lowers the music.
    virtual void OnShow(std::function<void()> onCompleted, bool instant);
    // Resets the show animation; plays the hide animation unless instant or there is none, then:
    // deactivates the object; unless holdCallback, fires and clears onHidden (and ends the waits
    // of FrameManager::PushAndWait on this instance); calls onCompleted; in "Gameplay" logs
    // "Reset Music Volume" and restores the music.
    virtual void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
                      bool holdCallback = false);

    // Only the animations: nothing is activated, no hide callback and no music change.
    void PlayShowAnimationOnly(std::function<void()> onCompleted);
    void PlayHideAnimationOnly(std::function<void()> onCompleted);

    void SetActionHide(std::function<void(FrameBase*)> action) { onHidden = std::move(action); }
    const std::function<void(FrameBase*)>& GetActionHide() const { return onHidden; }
    void Init(FrameManager* manager);

    // Whether the popup counts as open for a waiting push: true from the push until a Hide that
    // fires the hide callback.
    bool HasOpenWaits() const { return !hideWaits_.empty(); }

  private:
    friend class FrameManager;
    // Flags of the PushAndWait routines waiting on this instance. They are kept apart from
    // onHidden, which a second push of the same popup clears: a wait must still end when the
    // popup finally hides.
    std::vector<std::shared_ptr<bool>> hideWaits_;
    void FinishHide(const std::function<void()>& onCompleted, bool holdCallback);
};
