#pragma once
// The confirmation shown when the player leaves a level from the in-level settings (home or
// retry) while something is at stake. The settings popup pushes it and sets its hide callback
// (onHidden) to its own continuation. The popup shows the first loss at once, then each tap on
// Quit flips to the next one; after the last, Quit raises the failure and lose hooks and hides,
// and the continuation runs. Close hides it holding the callback (the continuation does not run)
// and reopens the settings popup. With nothing at stake it hides itself a frame after showing,
// so the continuation runs at once.
#include <functional>

#include "ui_kit/frames/FrameBase.h"
#include "level_flow/outcome/LevelLossPreview.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class RectTransform;
}  // namespace platform

class ResourceLostPanel;

class LoseHeartPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "LoseHeartPopup";
    // The in-level settings popup that Close goes back to.
    static constexpr const char* SettingsPopupName = "SettingInGamePopup";
    static constexpr const char* QuitEvent = "setting_quit";

    // ---- set on the template ----
    platform::Ref<platform::Button> btnQuit;
    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::GameObject> panelMain;
    // Carries the ResourceLostPanel.
    platform::Ref<platform::RectTransform> panelLossRT;

    static void RegisterTemplates();

    void Awake() override;
    // The framework's show, then the first panel (see the class comment).
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // ---- buttons ----
    void OnQuit();
    void OnClose();

    // ---- state, for the flow and tests ----
    const LevelLossPreview& Loss() const { return _loss; }
    bool IsClicked() const { return _isClicked; }
    bool HeartShown() const { return _hasShownHeart; }
    bool CollectiblesShown() const { return _lostResourcesShown; }
    bool StreakBonusShown() const { return _hasShownStreakBonus; }
    bool ChestDropShown() const { return _hasShownChestDropWinStreak; }
    ResourceLostPanel* LossPanel() const { return _resourcesLostPanel.Get(); }

  private:
    void Prepare();
    // Shows the first loss of the order without a flip; false when nothing is at stake.
    bool ShowFirstPanel();
    // The next loss of the order not yet shown, flipped in; false when all were shown.
    bool FlipToNextPanel();
    void FillCollectibles();

    platform::Ref<ResourceLostPanel> _resourcesLostPanel;
    LevelLossPreview _loss;
    bool _isClicked = false;
    bool _lostResourcesShown = false;
    bool _hasShownStreakBonus = false;
    bool _hasShownHeart = false;
    bool _hasShownChestDropWinStreak = false;
    // The hide a frame after showing when nothing is at stake; dropped by the next showing.
    platform::RoutineHandle pendingHide_;
};
