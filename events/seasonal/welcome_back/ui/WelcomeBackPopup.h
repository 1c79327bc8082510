#pragma once
// The welcome-back gift popups: one column per gift (one in the short popup, three in the long
// one). The run-time binds a popup to the service and a presentation ticket before it shows; the
// player claims the ticket's step, the panel pulses and the popup closes itself. It cannot be
// closed before a claim, except after a refused claim (then closing ends the showing).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

class AnimatedResourceItem;
class KitButton;
class WelcomeBackService;
struct WelcomeBackPresentation;
namespace platform {
class GameObject;
class Image;
class LocalizationManager;
class RectTransform;
class Text;
}  // namespace platform

// One gift column's template references.
struct WelcomeBackColumnView {
    platform::Ref<platform::Text> dayLabel;
    // [0] heart time, [1] no-ads time, [2] extra-box time, [3] the chest.
    std::vector<platform::Ref<platform::Image>> icons;
    // [0]..[2] the minutes of the time rewards, [3] hidden.
    std::vector<platform::Ref<platform::Text>> amounts;
    platform::Ref<platform::GameObject> noAdsRoot;
    platform::Ref<AnimatedResourceItem> chestItem;
    platform::Ref<KitButton> chestButton;
    platform::Ref<KitButton> claimButton;
    platform::Ref<platform::GameObject> claimState;
    platform::Ref<platform::GameObject> claimedState;
    platform::Ref<platform::GameObject> lockedState;
};

class WelcomeBackPopup : public FrameBase {
  public:
    // Terms "WELCOME_BACK_" + key, with the built-in texts when untranslated.
    static constexpr const char* TermPrefix = "WELCOME_BACK_";
    static constexpr float PunchScale = 0.025f;
    static constexpr float PunchSeconds = 0.25f;
    // The pre-level chest id of the chest cells' preview.
    static constexpr const char* ChestPreviewId = "welcome_back";

    platform::Ref<platform::Text> titleLabel;
    platform::Ref<platform::Text> descriptionLabel;
    platform::Ref<platform::RectTransform> panel;
    platform::Ref<platform::RectTransform> layoutRoot;
    std::vector<WelcomeBackColumnView> columns;
    // The close control, active only after a refused claim.
    platform::Ref<KitButton> closeButton;

    // Registers the short and long templates (once).
    static void RegisterTemplates();

    // Wires the popup to one showing: claim buttons, chest previews and tooltips, then draws.
    void Bind(WelcomeBackService* service, std::shared_ptr<WelcomeBackPresentation> ticket);
    virtual void Render();
    virtual void UpdateRewardLayout();
    // Claims a column's step; nothing when claimed already, unbound, another step, or refused.
    void Claim(int32_t step);
    // Hides only after a claim (or, after a refused claim, on the player's close); else nothing.
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;
    // Stops the pulse and hides at once, claimed or not.
    void CancelPresentation();

    bool IsClaimed() const { return claimed_; }
    bool ClaimFailed() const { return claimFailed_; }
    const std::shared_ptr<WelcomeBackPresentation>& Ticket() const { return ticket_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    bool IsBound() const { return service_ && ticket_; }

    WelcomeBackService* service_ = nullptr;
    std::shared_ptr<WelcomeBackPresentation> ticket_;
    bool claimed_ = false;
    bool claimFailed_ = false;
    bool cancelling_ = false;
    platform::Tween claimTween_;

  private:
    void ShowChestTooltip(int32_t step);
    void FitToScreen();
    void OnLanguageChanged();
    void OnCloseClicked();
    void StopPulse();
    void SetCloseShown(bool shown);

    KitClickHook hookClose_;
    // Where the change notices were subscribed, so they are taken out of the same sources.
    platform::LocalizationManager* languageSource_ = nullptr;
    platform::Ref<platform::RectTransform> resizeSource_;
};

class WelcomeBackShortPopup : public WelcomeBackPopup {
  public:
    static constexpr const char* TemplateName = "WelcomeBack/WelcomeBackShortPopup";
    // Where the three cells sit when the no-ads cell is hidden.
    static constexpr float NoAdsCellX[3] = {140.f, 410.f, 680.f};

    platform::Ref<platform::RectTransform> heartRoot;
    platform::Ref<platform::RectTransform> addBoxRoot;
    platform::Ref<platform::RectTransform> chestRoot;

    void UpdateRewardLayout() override;

  private:
    bool rewardLayoutCached_ = false;
    platform::Vector2 heartFourItemPosition{0, 0};
    platform::Vector2 addBoxFourItemPosition{0, 0};
    platform::Vector2 chestFourItemPosition{0, 0};
};

class WelcomeBackLongPopup : public WelcomeBackPopup {
  public:
    static constexpr const char* TemplateName = "WelcomeBack/WelcomeBackLongPopup";
};
