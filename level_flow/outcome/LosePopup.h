#pragma once
// The last screen of a lost normal level, after the revive offer was declined: the level's
// progress, Retry and Home. Showing it reports the heart the attempt spent and counts a loss in
// the player's same-result streak. Home raises the lose hook and goes to "Home". Retry sets the
// play type and raises the retry hook on every tap; with a heart (or unlimited hearts) it loads
// the level again; at zero hearts it opens the buy-hearts popup and reloads only when that popup
// hands on (the player got hearts from it): closing it leaves this popup up.
//
// The instance is cached by the popup framework and prepared again on each show.
#include <functional>
#include <string>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class Image;
class SkeletonGraphic;
class Text;
class Transform;
}  // namespace platform

// The popup's animated background: a skeletal animation loaded from the layout's background
// template under `parent`. Without one the start animation lasts 0 s and the loop does nothing.
class LosePopupBackground : public platform::Behaviour {
  public:
    static constexpr const char* StartAnimation = "Play";
    static constexpr const char* LoopAnimation = "Idle";

    platform::Ref<platform::Transform> parent;
    platform::Ref<platform::SkeletonGraphic> skeletonGraphic;

    // Loads the background when created: its animation on the template's root, else in its
    // children.
    void Awake() override;
    // Plays "Play" once; answers its length in seconds (0 without an animation).
    float PlayStart();
    // Plays "Idle", repeated.
    void PlayLoop();
};

class LosePopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "LosePopup";
    static constexpr const char* HomeEvent = "btn_lose_home";
    static constexpr float ProgressFillSeconds = 1.f;
    // The interstitial placement and ad placement in front of the popup.
    static constexpr const char* LoseInterPlacement = "lose_level";
    static constexpr const char* LevelEndAdPlacement = "level_end";

    // ---- set on the template ----
    platform::Ref<platform::Button> btnHome;
    platform::Ref<platform::Button> btnStart;  // retry
    platform::Ref<platform::Text> txtProgress;
    platform::Ref<platform::Image> imgProgress;  // a filled bar
    platform::Ref<LosePopupBackground> lpBackground;

    // Registers the popup's template (and the background's) unless already registered.
    static void RegisterTemplates();
    // The end of a lost level: the lose interstitial when the "lose_level" placement allows one
    // (ad placement "level_end", the player's level), then the pushed popup. Registers the
    // templates first. onPushed gets the popup (nothing when it could not be made).
    static void ShowAfterLoseInterstitial(std::function<void(LosePopup*)> onPushed = nullptr);
    // The text of a progress in [0, 1]: a whole percent, rounded ("0.999" gives "100%").
    static std::string ProgressText(float progress);

    void Awake() override;
    // The framework's show, then the preparation (see the class comment).
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // ---- buttons ----
    void OnHome();
    void OnRetry();

    bool IsClicked() const { return _isClicked; }
    // The level progress shown (0..1).
    float Progress() const { return progress_; }

  private:
    void ReloadLevel();
    platform::Routine BackgroundAnimation();

    bool _isClicked = false;
    float progress_ = 0.f;
    platform::RoutineHandle backgroundRoutine_;
};
