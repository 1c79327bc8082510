#pragma once
// The popups that close an album season. Continue (once) opens every pack still waiting without a
// screen; when the season left set or collection rewards unclaimed or any card stars, the unclaimed
// reward popup takes over (it grants them, stars as coins, resets the season and, after its hide,
// runs the opener's action and a cloud sync); with nothing to give the season is reset here and the
// popup hides with the opener's action. CardEndPopupSeason2 is a second look of the same popup,
// without season looks; no flow opens it today.
#include <functional>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
}  // namespace platform
class CardConfigSO;
class KitButton;

class CardEndPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "CardEndPopup";
    // Registers the template (idempotent): the two season looks and Continue.
    static void RegisterTemplate();

    // The season's end, shared by both end popups: silent opening, then the unclaimed reward
    // popup (its close runs closeAction, then a background cloud sync) or the reset. The popup
    // given hides either way. True when the unclaimed reward popup took over.
    static bool ContinueEndSeason(FrameBase& endPopup, CardConfigSO* config, std::function<void()> closeAction);

    CardConfigSO* cardConfig = nullptr;  // CardConfig::Config() when unset
    platform::Ref<KitButton> btnContinue;
    platform::Ref<platform::GameObject> cardOldSeasonGroup;
    platform::Ref<platform::GameObject> cardNewSeasonGroup;
    // Set by the opener before the push.
    std::function<void()> closeAction;

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // Once per showing.
    void OnClickContinue();

    void Awake() override;
    void OnDestroy() override;

    bool IsClosing() const { return _isClosing; }

  private:
    bool _isClosing = false;
    KitClickHook hookContinue_;
};

class CardEndPopupSeason2 : public FrameBase {
  public:
    static constexpr const char* TemplateName = "CardEndPopupSeason2";
    static void RegisterTemplate();

    CardConfigSO* cardConfig = nullptr;  // CardConfig::Config() when unset
    platform::Ref<KitButton> btnContinue;
    std::function<void()> closeAction;

    // The same end as CardEndPopup's, with no once-guard of its own: the action is taken out on
    // the first tap, so a second tap finds none to run.
    void OnClickContinue();

    void Awake() override;
    void OnDestroy() override;

  private:
    KitClickHook hookContinue_;
};
