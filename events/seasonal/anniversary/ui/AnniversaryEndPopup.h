#pragma once
// Opened by the end step when the session's time is up; reports the player's choice through the
// continue and close actions, each run once the popup has hidden.
#include <functional>
#include <string>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;

class AnniversaryEndPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "AnniversaryEndPopUp";
    static void RegisterTemplates();

    enum class EndCase : int32_t {
        HasPickaxesStageIncomplete = 0,
        CompletedAllStagesWithUnclaimedRewards = 1,
        NoPickaxesWithUnclaimedRewards = 2,
        NoPickaxesNoRewards = 3,
    };
    // "a", "b", "c"; "d" for any other value.
    static std::string GetTrackingName(EndCase endCase);

    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnContinue;

    void Init(EndCase endCase, std::function<void()> continueAction, std::function<void()> closeAction);
    void OnContinue();
    void OnClose();
    EndCase GetEndCase() const { return endCase_; }
    bool IsClicked() const { return _isClicked; }

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  protected:
    EndCase endCase_ = EndCase::NoPickaxesNoRewards;

  private:
    bool _isClicked = false;
    std::function<void()> _continueAction;
    std::function<void()> _closeAction;
    KitClickHook hookClose_;
    KitClickHook hookContinue_;
};
