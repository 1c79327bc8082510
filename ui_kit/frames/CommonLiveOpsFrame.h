#pragma once
// The popup of a live-ops feature that, once its show has completed, opens the feature's tutorial
// popup TTutorial, once per player. The feature hands in its persistent "tutorial seen" flag with
// Initialize before the popup shows; the flag is set only when the tutorial popup closes, so a
// tutorial interrupted before closing is shown again at the next showing.
//
// Template switches: showTutorialPopupIfNeeded opens the tutorial after the show;
// manuallyInvokeTutorialPopup leaves the opening to the subclass (ShowTutorialPopupIfNeeded);
// skipFirstFameShowTutorial waits one frame before opening it.
#include <functional>
#include <string>
#include <utility>

#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeName.h"

template <class TTutorial>
class CommonLiveOpsFrame : public FrameBase {
  public:
    bool showTutorialPopupIfNeeded = false;
    bool manuallyInvokeTutorialPopup = false;
    bool skipFirstFameShowTutorial = false;

    void Initialize(std::function<bool()> getTutorialState, std::function<void(bool)> setTutorialState) {
        _getTutorialState = std::move(getTutorialState);
        _setTutorialState = std::move(setTutorialState);
    }

    void OnShow(std::function<void()> onCompleted, bool instant) override {
        // The show animation completes on a later frame: the popup may be gone by then.
        platform::Ref<CommonLiveOpsFrame> self(this);
        FrameBase::OnShow(
            [self, onCompleted = std::move(onCompleted)] {
                if (self && self->showTutorialPopupIfNeeded && !self->manuallyInvokeTutorialPopup) {
                    self->ShowTutorialPopupIfNeeded();
                }
                if (onCompleted) onCompleted();
            },
            instant);
    }

    // Runs on this popup, so it stops when the popup is hidden or destroyed.
    void ShowTutorialPopupIfNeeded() { StartCoroutine(TutorialRoutine()); }

  protected:
    // Replaces any hidden callback the tutorial popup had.
    virtual void OnTutorialPopupPushed(TTutorial* popup) {
        if (!popup) return;
        platform::Ref<CommonLiveOpsFrame> self(this);
        popup->onHidden = [self, setState = _setTutorialState](FrameBase* hidden) {
            // The tutorial can outlive this popup (another scene's popup manager keeps it); it
            // still counts as seen when it closes.
            if (self) {
                self->OnTutorialPopupClose(static_cast<TTutorial*>(hidden));
            } else if (setState) {
                setState(true);
            }
        };
    }

    virtual void OnTutorialPopupClose(TTutorial* popup) {
        (void)popup;
        if (_setTutorialState) _setTutorialState(true);
    }

    std::function<void(bool)> _setTutorialState;
    std::function<bool()> _getTutorialState;

  private:
    platform::Routine TutorialRoutine() {
        if (!_getTutorialState || !_setTutorialState) {
            if (showTutorialPopupIfNeeded) {
                platform::Debug::LogError("[" + platform::TypeNameOf(typeid(*this)) +
                                          "] Tutorial state functions are not initialized.");
            }
            co_return;
        }
        if (_getTutorialState()) co_return;
        if (skipFirstFameShowTutorial) co_await platform::WaitForNextFrame{};
        FrameManager* manager = FrameManager::Instance();
        if (!manager) co_return;
        std::function<void(TTutorial*)> onPushed = [this](TTutorial* popup) { OnTutorialPopupPushed(popup); };
        platform::Routine wait = manager->template PushAndWait<TTutorial>(std::move(onPushed));
        co_await std::move(wait);
    }
};
