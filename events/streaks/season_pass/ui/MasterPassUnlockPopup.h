#pragma once
// The popup that announces a new pass cycle. The pass start step of the home flow opens it for a
// joined cycle not yet started. Its Play button starts the cycle (the record is started and saved,
// "master_pass_start" is sent), opens the pass board and, in the skin's first cycle, the
// explanation over it (the board then scrolls to its last row and starts its first-time
// presentation when the explanation closes), in any later cycle the activate popup. The home flow
// stays at the pass start step until the board closes.
//
// Each skin has its own template; Halloween and Summer have their own class for their analytics
// feature, the Festive Pass uses this class.
#include <functional>
#include <memory>
#include <string>

#include "analytics/FeatureData.h"
#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class LocalizedText;
class SkeletonGraphic;
class Text;
}  // namespace platform
class KitButton;
class MasterPassPopup;

class MasterPassUnlockPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "MasterPassUnlockPopup";
    static constexpr const char* FestiveTemplateName = "FestivePassUnlockPopup";
    static constexpr const char* HalloweenTemplateName = "HalloweenPassUnlockPopup";
    static constexpr const char* SummerTemplateName = "SummerPassUnlockPopup";
    // The description's term; its parameter is the pass name.
    static constexpr const char* DescTerm = "MASTER_PASS_UNLOCK_DESC";
    static constexpr const char* BornAnimation = "Born";
    static constexpr const char* IdleAnimation = "Idle";

    // The unlock popups of the four skins (idempotent).
    static void RegisterTemplates();

    MasterPassUnlockPopup();
    ~MasterPassUnlockPopup() override;

    platform::Ref<platform::Text> txtDesc;
    platform::Ref<KitButton> btnStartPlay;
    platform::Ref<platform::SkeletonGraphic> skeletonAnimation;

    // The analytics feature of the skin: master_pass here (also for the Festive Pass).
    virtual ::FeatureType FeatureType() const { return ::FeatureType::master_pass; }

    // Stores an action Play calls and clears the latch. Nothing in the game calls it.
    void Init(std::function<void()> onCloseAction);
    // Play: starts the cycle and opens the board (once per showing).
    void OnClickPlay();
    // The close: the analytics of a closed first show and the hide (once per showing). No control
    // of the shipped templates is bound to it: a new cycle is started with Play.
    void OnClickClose();

    bool IsClicked() const { return isClicked; }
    platform::LocalizedText* DescText() const { return descLocalized_.get(); }

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  private:
    void PlaySkeleton();
    // What keeps the flow at the start step, released when the board hides; without a board the
    // popup opened over it (or nothing) releases it.
    void HoldFlowUntilHidden(MasterPassPopup* board, FrameBase* onTop);

    bool isClicked = false;
    std::function<void()> onCloseAction;
    std::unique_ptr<platform::LocalizedText> descLocalized_;
    KitClickHook hookPlay_;
};

class HalloweenPassUnlockPopup : public MasterPassUnlockPopup {
  public:
    ::FeatureType FeatureType() const override { return ::FeatureType::halloween_pass; }
};

class SummerPassUnlockPopup : public MasterPassUnlockPopup {
  public:
    ::FeatureType FeatureType() const override { return ::FeatureType::summer_pass; }
};
