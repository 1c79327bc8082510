#pragma once
// The Winter Trinkets board: ice blocks over trinkets of a fixed layout. Each tap spends a
// pickaxe and breaks a block (saved at once); a trinket whose blocks are all broken flies to its
// header slot; the layout's last trinket completes the stage (granted, ticked, the bar fills by a
// quarter) and the next layout slides in; after the set's last layout the session is finished.
// A reopened board rebuilds exactly the saved state. Opened by the home button, the unlock popup
// and the end step.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "events/seasonal/winter_trinkets/ui/WinterTrinketsBoard.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/rewards/RewardPreview.h"

class KitButton;
class MiniGameData1;
struct WinterTrinketsGem;
namespace platform {
class Animator;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

class WinterTrinketsPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "WinterTrinketsPopup";
    static constexpr const char* NoPickaxeTerm = "WINTERTRINKETS_WIN_MORE_PICKAXES";
    static constexpr const char* ClaimedTerm = "WINTERTRINKETS_CLAIMED";
    static constexpr const char* LastChanceTerm = "WINTERTRINKETS_LAST_CHANCE";
    static void RegisterTemplates();

    // isClick: opened from the home button.
    void Init(bool isClick) { isClickShow_ = isClick; }
    bool IsClickShow() const { return isClickShow_; }
    // Refreshes the stage row (ticks, highlight, progress).
    void RefreshUI();


    // ---- template references (any may be absent: what needs it is skipped) ----
    // Per layout (= stage index).
    std::vector<platform::Ref<WinterTrinketsHeader>> winterTrinketsHeaders;
    platform::Color colorHeaderChangeStage{0.55f, 0.75f, 1.f, 1.f};
    std::vector<platform::Ref<KitButton>> buttonStages;
    std::vector<platform::Ref<platform::GameObject>> tickedObjects;
    std::vector<platform::Ref<platform::Animator>> buttonStageAnims;
    std::vector<platform::Ref<platform::GameObject>> highlightStages;
    platform::Ref<platform::Image> progressFill;
    std::string giftAnimIdle = "Trinket_Gift";
    std::string giftAnimActive = "Trinket_Gift_Active";
    platform::Ref<platform::GameObject> trinketsChangeScene;
    platform::Ref<platform::GameObject> finishedObject;
    platform::Ref<platform::GameObject> winStageVfx;
    platform::Ref<platform::GameObject> portalStageVfx;
    platform::Ref<platform::GameObject> startStageVfx;
    platform::Ref<platform::Animator> pickaxesBgAnim;
    platform::Ref<platform::Text> pickaxesAmountText;
    platform::Ref<platform::RectTransform> blockGridRect;
    platform::Ref<platform::RectTransform> gridTemp;
    platform::Ref<platform::RectTransform> gridContent;
    float blockSize = 100.f;
    float blockGridOffset = 113.f;
    platform::Ref<platform::GameObject> winterTrinketsBlockPref;
    platform::Ref<platform::Image> gameplayBg;
    platform::Ref<platform::Image> gameplayBgShadow;
    platform::Ref<platform::Image> gridTempBgShadow;
    std::vector<std::string> gameplayBgSprites;
    std::vector<std::string> gameplayBgShadowSprites;
    platform::Ref<platform::Transform> itemsHolder;
    // One template per trinket type; the copies made for a board are appended.
    std::vector<ItemObjectUI> itemObjects;
    platform::Ref<platform::Image> maskBlackImg;
    platform::Ref<platform::GameObject> maskBlockInput;
    platform::Ref<platform::GameObject> handTutorial;
    float timeHint = 10.f;
    platform::Ref<platform::Transform> pickaxesHolder;
    platform::Ref<platform::GameObject> axes;
    // The pickaxe animation's length (its skeletal clip is not timed here).
    float pickaxeAnimSeconds = 0.5f;
    platform::Ref<platform::GameObject> vfxIcePref;
    platform::Ref<platform::Transform> vfxIceHolder;
    platform::Ref<platform::GameObject> vfxCollectPref;
    platform::Ref<platform::Transform> vfxHolder;
    platform::Ref<platform::GameObject> timeContainerBg;
    platform::Ref<KitButton> btnTutorial;
    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnContinue;
    float timeCheckCanClose = 0.5f;

    // Pooled effects at a world position.
    void VfxIce(platform::Vector3 position);
    void VfxCollect(platform::Vector3 position);

    // A tap on a block (its hit action).
    void HitBlock(WinterTrinketsBlock* block, int32_t id);
    void OnClickStage(int32_t index, const RewardPreview& preview, platform::Transform* button);
    void OnClose();
    void OnClickContinue();
    void OnOpenTutorial();
    // Ends the session and resumes the flow (what the continue button does besides hiding).
    void CheckEndsesionSuccess();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    // ---- run state, for the tools and tests ----
    int32_t PickaxesAmount() const { return pickaxesAmount_; }
    int32_t CurrentLayout() const { return layout_; }
    int32_t LayoutCount() const { return layoutCount_; }
    int32_t CurrentGemLeft() const { return currentGemLeft_; }
    // Blocks still covering the trinket, or -1 when it has no entry (collected, or none).
    int32_t BlocksRemaining(int32_t itemId) const;
    // The pooled block of that id, or none.
    WinterTrinketsBlock* Block(int32_t id) const;
    WinterTrinketsHeader* CurrentHeader() const { return currentHeader_.Get(); }
    bool IsChangeStage() const { return isChangeStage_; }
    bool IsShowHand() const { return isShowHand_; }
    float CurrentTimeHint() const { return currentTimeHint_; }
    bool PausedFlow() const { return pausedFlow_; }
    bool CanClose() const;

  private:
    static constexpr float kFlightStart = 0.72f;

    platform::Routine CheckShowTutorialRoutine();
    void CheckShowTutorial();
    void ActionWhenShow();
    void GenerateGrid(bool byStageChange);
    void SetHeader();
    void SetItemInfo(const std::vector<WinterTrinketsGem>& gems);
    void CheckTakeGem(const ItemObjectUI* item, int32_t itemId);
    void SetEffectGemFly(ItemObjectUI item, GemSlot slot, bool completesLayout);
    platform::Routine ChangeStageAnimation();
    platform::Routine ClaimFinalStageAnimation();
    platform::Routine ShowRewardSuccess(int32_t id);
    platform::Routine RefreshUICor();
    platform::Routine ShowLastChanceToClaim();
    platform::Routine HidePickaxeLater(platform::Ref<platform::GameObject> pickaxe);
    void ShowHint();
    void ResetTimeShowHint(bool force);
    void CheckNotEffectToClose();
    void RefreshPickaxes();
    void EndSession();
    void ResumeFlowSequence();
    void HideInputBlockerAfter(float seconds);
    void ReadDeveloperKeys();
    float GetBlockGridOffset() const;
    ItemObjectUI* TakeItemObject(ItemType type);
    WinterTrinketsBlock* TakeBlock(int32_t id);
    platform::GameObject* TakePooled(std::vector<platform::Ref<platform::GameObject>>& pool,
                                     platform::GameObject* prefab, platform::Transform* holder, bool lastInactive);
    void PlayStageAnim(int32_t index, const std::string& state);
    void ApplyBackgrounds();

    bool isClickShow_ = false;
    int32_t pickaxesAmount_ = 0;
    int32_t layoutSet_ = 0;
    int32_t layout_ = 0;
    int32_t layoutCount_ = 0;
    int32_t gridSize_ = 0;
    platform::Ref<WinterTrinketsHeader> currentHeader_;
    std::map<int32_t, platform::Ref<WinterTrinketsBlock>> winterTrinketsBlocks_;
    std::map<int32_t, int32_t> itemBlocksRemainingDic_;
    int32_t currentGemLeft_ = 0;
    std::map<ItemType, platform::Vector3> itemImageStartLocalPosDic_;
    std::vector<platform::Ref<platform::GameObject>> listPickaxes_;
    std::vector<platform::Ref<platform::GameObject>> vfxIceList_;
    std::vector<platform::Ref<platform::GameObject>> vfxCollectList_;
    std::vector<RewardPreview> stagePreviews_;
    float currentTimeHint_ = 0.f;
    bool isShowHand_ = false;
    bool isChangeStage_ = false;
    bool isClicked_ = false;
    bool pausedFlow_ = false;
    bool closeLocked_ = false;
    platform::Tween checkCanCloseTween_;
    platform::Tween flightTween_;
    std::vector<platform::Tween> boardTweens_;
};
