#pragma once
// The anniversary board popup: the pickaxes, the current stage's board and header, the stage
// reward track, the countdown and the final view. Each tap spends a pickaxe through the service;
// the popup only sequences the calls and their presentation.
#include <cstdint>
#include <functional>

#include "ui_kit/frames/FrameBase.h"

class AnniversaryPopup : public FrameBase {
  public:
    // The template is registered under both names: the home button opens the class-named one,
    // the home-flow steps the authored "AnniversaryPopUp".
    static constexpr const char* TemplateName = "AnniversaryPopup";
    static constexpr const char* FlowTemplateName = "AnniversaryPopUp";
    static void RegisterTemplates();

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    // The board's tap handler.
    void OnBlockHit(int32_t blockId);
    // The reward track's open handler.
    void OnOpenStageReward(int32_t stageId);
    void SetInteractionBlocked(bool blocked);
    void RefreshTokens();
    void RefreshTimerState();
};
