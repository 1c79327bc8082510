#pragma once
// The starter pack's window: the small pack (one store button per price point, only the payload's
// shown), the medium and the big pack, each with its reward cells. Opened by the home icon, the
// offer's home-flow step and, in place of the out-of-coin road, by a coin purchase the player
// cannot afford. Each showing reports "iap_show" for the three packs, 0.1 s apart.
//
// One cached instance. The buy buttons' completion only closes it: the purchase manager hands the
// purchase to StarterPackIapService, which grants and presents it.
#include <functional>
#include <vector>

#include "ui_kit/rewards/RewardPreview.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"

class AnimatedResourceItem;
class KitButton;
namespace platform {
class Button;
class ParticleSystem;
}  // namespace platform

class StarterPackIapPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "StarterPackIapPopup";
    // The placement id the reward cells are set for.
    static constexpr const char* EventId = "starterpack_option";
    static constexpr float ShowEventGapSeconds = 0.1f;
    // Reward cells per pack in the template.
    static constexpr int CellsPerPack = 6;
    // The store products: the small pack at each price point, then the medium and the big pack.
    static constexpr const char* SmallProductIds[] = {"puzzle.tanglory.mirthwind.starterpack",
                                                      "puzzle.tanglory.mirthwind.starterpack2",
                                                      "puzzle.tanglory.mirthwind.starterpack3"};
    static constexpr const char* MediumProductId = "puzzle.tanglory.mirthwind.starterpackmedium";
    static constexpr const char* BigProductId = "puzzle.tanglory.mirthwind.starterpackbig";
    // The amount label's place under a single reward's icon.
    static inline const platform::Vector2 TextPos{0.f, -79.f};
    // The unit icon size the per-type scale multiplies.
    static inline const platform::Vector2 UnitSize{1.f, 1.f};

    // Registers the template (idempotent).
    static void RegisterTemplate();

    // Template data.
    platform::Ref<KitButton> btnClose;
    std::vector<platform::Ref<platform::Button>> firstIapBtn;
    platform::Ref<platform::Button> secondIapBtn;
    platform::Ref<platform::Button> thirdIapBtn;
    std::vector<platform::Ref<AnimatedResourceItem>> firstPack;
    std::vector<platform::Ref<AnimatedResourceItem>> secondPack;
    std::vector<platform::Ref<AnimatedResourceItem>> thirdPack;
    // The confetti that bursts over the packs at every showing; its firework sound is the
    // StarterPackConfettiSfx on the same object.
    platform::Ref<platform::ParticleSystem> confetti;

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // The base hide (which fires the one-shot hidden callback), then the out-of-coin mark is
    // dropped and the home icon refreshed.
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;

    void SetOutOfCoinShow(bool value) { _outOfCoinShow = value; }
    bool IsOutOfCoinShow() const { return _outOfCoinShow; }
    // The buy buttons' completion (while shown): hides.
    void PurchaseSuccess(const platform::StoreProduct& product);
    // The close button, once per showing: after an out-of-coin showing whose 48 hours are over
    // the last chance is spent and the end check runs; always resumes the flow at the offer's step
    // and hides.
    void OnClose();

    // Fills the cells from the previews, position by position up to the shorter list.
    static void InitPackReward(const std::vector<RewardPreview>& previews,
                               const std::vector<platform::Ref<AnimatedResourceItem>>& cells);
    // A single reward's icon size and place by its type; chests are left as the template has them.
    static void AdjustRewardTransform(AnimatedResourceItem& cell, const RewardPreview& preview);
    static float GetSize(Reward::Type type);
    static platform::Vector2 GetPos(Reward::Type type);

  private:
    // Once, at the first showing with a payload: the cells from the configuration and the small
    // pack's button of the session's price point.
    void UpdateRewardsOnce();

    bool _outOfCoinShow = false;
    bool _isClicked = false;
    bool _isUpdatedReward = false;
    KitClickHook hookClose_;
    platform::Sequence showEvents_;
};
