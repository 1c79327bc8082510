#pragma once
// One stage row of the piggy bank popup: the reward, the wins needed, the progress bar that fills
// from the wins last shown to the wins now counted, the lock over it until the bank is bought, and
// the claim button. The popup creates, Inits and drives the rows. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "shop/offers/piggy_bank/PiggyBankConfig.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
class PiggyBankPopup;
class ResourcesItem;
namespace platform {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace platform

class PiggyBankItem : public platform::Behaviour {
  public:
    static constexpr const char* OneLevelTerm = "PIGGY_BANK_COMPLETE_1_LEVEL";
    static constexpr const char* LevelsTerm = "PIGGY_BANK_COMPLETE_LEVELS";
    static constexpr const char* PurchaseNowTerm = "PIGGY_BANK_PURCHASE_NOW";
    static constexpr const char* AlreadyClaimTerm = "PIGGY_BANK_ALREADY_CLAIM";
    static constexpr const char* CompleteToClaimTerm = "PIGGY_BANK_COMPLETE_TO_CLAIM";
    static constexpr const char* EndTooltipTerm = "IAP_EVENT_END_TOOLTIP";
    static constexpr float BarStartDelay = 0.5f;

    platform::Ref<platform::Image> bg;
    platform::Ref<ResourcesItem> resourcesItem;
    platform::Ref<platform::Animator> piggybankAnim;
    std::string piggyBankIdleAnimName = "Idle";
    std::string piggyBankClaimAnimName = "Claim";
    std::string piggyBankCanClaimAnimName = "Can_Claim";
    platform::Ref<platform::GameObject> unclaimObj, canClaimObj, claimedObj, fxCollectObj;
    std::vector<platform::Ref<platform::Text>> completeLevelTexts;
    platform::Ref<platform::Image> progressFill;
    platform::Ref<platform::Text> progressText;
    platform::Ref<platform::GameObject> lockedObj;
    platform::Ref<platform::Animator> lockAnim;
    std::string lockAnimShakeName = "token_shake";
    std::string lockAnimUnlockAnim = "Chain_UnLock";
    std::string claimedBgSprite = "piggy_row_claimed";
    std::string canClaimBgSprite = "piggy_row_can_claim";
    std::string unclaimBgSprite = "piggy_row_unclaim";
    platform::Ref<KitButton> btnClaim;
    float timeUpdateProgress = 1.5f;

    // The fill time of a bar moving from pre to the current wins: timeUpdateProgress x
    // (min(current, required) - pre) / required; 0 for a stage that needs no wins.
    static float FillTime(float timeUpdateProgress, int32_t current, int32_t pre, int32_t required);
    // The claim's reward placement: "{0}_stage_{1}" of the pack name and the stage id.
    static std::string ClaimPlacement(const std::string& iapName, int32_t stageId);
    // The shared sound gate of the full-bar sound (sound name -> earliest next play, real seconds).
    static std::map<std::string, double>& SoundGate();

    void Awake() override;
    void OnDestroy() override;

    void Init(PiggyBankPopup* popup, const PiggyBankStage& stage, float fillTime);
    void UpdateBg(int32_t count);
    void ForceUpdateProgressAnim();
    void RefreshUI();
    void UpdateProgressAnim();
    void OnClickClaimStage();
    // Plays the lock's unlock animation and hides the lock once it has played.
    void Unlock();

    const PiggyBankStage& stage() const { return stage_; }
    platform::Tween barTween() const { return barTween_; }

  private:
    void ShowLevelTexts();
    void ShowLock();
    void SetBar(float fraction, int32_t shown);
    void PlayFullBarFeedback();
    void Pulse();

    PiggyBankPopup* popup_ = nullptr;
    PiggyBankStage stage_;
    KitClickHook hookClaim_;
    platform::Tween barTween_;
    platform::Tween pulseTween_;
};
