#pragma once
// The popup that introduces a booster when its tutorial begins: the booster's name, its
// description and a small demonstration, with a claim button that becomes usable 1 s plus a 0.5 s
// fade after each set-up. Claiming hides the popup and runs the caller's callback once, which
// lets the tutorial go on to the grant and the guided tap.
//
// The demonstration is a separate panel template (UnlockBoosterTutPanel) that the popup loads
// into itself once, when it is created. The art comes later: the templates carry the objects and
// texts the code drives, with no artwork behind them yet.
#include <functional>
#include <string>
#include <vector>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "player_data/record/GameDataRecords.h"

namespace platform {
class Button;
class CanvasGroup;
class Text;
class Transform;
}  // namespace platform

// The demonstration panel: one demonstration object per booster. The knit picker's and the paint
// brush's may be missing from a template; those boosters then show nothing.
class UnlockBoosterTutPanel : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> tutBroom;
    platform::Ref<platform::GameObject> tutHammer;
    platform::Ref<platform::GameObject> tutScissors;
    platform::Ref<platform::GameObject> tutKnit;
    platform::Ref<platform::GameObject> tutPaint;

    // Hides every demonstration, then shows the one of the type (when it exists).
    void ShowTut(BoosterType boosterType);
};

// Puts the demonstration panel under `parent` (the loader's own object when none is set).
class LoadUnlockBoosterTutPanel : public platform::Behaviour {
  public:
    platform::Ref<platform::Transform> parent;

    // Loads the panel template and answers its panel component; nullptr when the template is
    // missing or carries no panel.
    UnlockBoosterTutPanel* Init();
};

class UnlockBoosterPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "UnlockBoosterPopup";
    static constexpr float ClaimBlockedSeconds = 1.f;
    static constexpr float ClaimFadeSeconds = 0.5f;
    static constexpr const char* MissingPanelLog = "UnlockBoosterPopup: Tut Panel is null";

    // ---- set on the template ----
    platform::Ref<platform::Text> txtTitle;
    platform::Ref<platform::Text> txtContent;
    platform::Ref<platform::GameObject> animPanel;
    std::vector<std::string> listStrTitle;    // title term per BoosterType value
    platform::Ref<LoadUnlockBoosterTutPanel> loadUnlockBoosterTutPanel;
    std::vector<std::string> listStrContent;  // description term per BoosterType value
    platform::Ref<platform::Button> btnClaim;
    platform::Ref<platform::Button> btnClose;  // left to the template: the code closes only by a claim
    platform::Ref<platform::CanvasGroup> cgClaimDisabled;

    // Wires the claim button and loads the demonstration panel (once, for the popup's life).
    void Awake() override;
    void OnDestroy() override;

    // Keeps the callback and the type and sets the view up again: the claim is blocked anew, so a
    // second booster in the same run waits its own 1.5 s.
    void Init(BoosterType boosterType, std::function<void()> callback);
    void ResetData() { _isClicked = false; }
    // The claim tap: nothing until the fade has ended; then hides the popup and runs the callback,
    // which a later tap never runs again.
    void OnClickClaim();

    bool CanClaim() const { return _canClaim; }
    bool IsClicked() const { return _isClicked; }
    BoosterType CurrentBoosterType() const { return _currentBoosterType; }
    UnlockBoosterTutPanel* TutPanel() const { return _tutPanel.Get(); }

    // The popup's template under TemplateName and the panel's under
    // GameplayOptionUtils::UNLOCK_BOOSTER_POPUP_NEW (idempotent).
    static void RegisterTemplates();

  private:
    void SetUpView();
    void Close();

    platform::Ref<UnlockBoosterTutPanel> _tutPanel;
    BoosterType _currentBoosterType = BoosterType::AddSlot;
    bool _isClicked = false;
    bool _canClaim = false;
    std::function<void()> OnClaim;
    platform::Sequence claimUnlock_;
};
