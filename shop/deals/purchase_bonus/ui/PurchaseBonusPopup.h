#pragma once
// The popup that sells the purchase bonus's current pack: the header and body looks of the offer's
// set and tier, the reward panel with its buy button and a countdown. It decides nothing about the
// offer: it reads the manager's current offer at its first opening after each home start and keeps
// that snapshot until the next home start, reports the show, and holds back interrupting ads while
// it is open (lowered by every hide, whichever path hides it). Opened by the home icon and the
// home-flow step; one cached instance. Main thread only.
#include <cstdint>
#include <functional>

#include "framework/events/CommonHook.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Transform;
}  // namespace platform
class KitButton;
class PurchaseBonusRewardDisplayer;
class PurchaseBonusTimer;

// Fills the popup's header and body slots with the looks of a set and tier.
class PurchaseBonusPopupDisplayer : public platform::Behaviour {
  public:
    static constexpr const char* StageErrorFormat = "Error loading PurchaseBonusPopupTierStage for set {0} tier {1}: {2}";

    int32_t set = 0;
    int32_t tier = 0;
    platform::Ref<platform::Transform> headerParent;
    platform::Ref<platform::Transform> contentParent;
    platform::Ref<platform::GameObject> headerFallback;
    platform::Ref<platform::GameObject> contentFallback;

    // Stores the pair only.
    void SetupPopup(int32_t newSet, int32_t newTier) {
        set = newSet;
        tier = newTier;
    }
    void ResetPopup();
    void InitPopup();
    void ForceRefresh() {
        ResetPopup();
        InitPopup();
    }

    void OnEnable() override { ForceRefresh(); }
    void OnDisable() override { ResetPopup(); }
};

class PurchaseBonusPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "PurchaseBonusPopup";
    // Registers the template and the bundled looks (idempotent).
    static void RegisterTemplate();

    platform::Ref<PurchaseBonusPopupDisplayer> displayer;
    platform::Ref<PurchaseBonusRewardDisplayer> rewardDisplayer;
    platform::Ref<KitButton> closeButton;
    // Where the template places one; not required.
    platform::Ref<PurchaseBonusTimer> timer;

    PurchaseBonusPopup();
    ~PurchaseBonusPopup() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // Every hide lowers the showing-ads flag: the purchase path hides too, and a popup gone must
    // not keep interrupting ads held back.
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    // The buy button's purchase-complete event (bound on the template).
    void OnPurchaseComplete(const platform::StoreProduct& product);
    // The close button: settles a waiting last chance, then hides.
    void OnClose();
    // The Pre home-start hook: the next opening reads the offer afresh.
    void OnHomeStart() { _firstShowInHomeSession = true; }

    int32_t CachedSet() const { return _cachedSet; }
    int32_t CachedTier() const { return _cachedTier; }
    bool IsFirstShowInHomeSession() const { return _firstShowInHomeSession; }

  private:
    bool _firstShowInHomeSession = true;
    int32_t _cachedSet = 0;
    int32_t _cachedTier = 0;
    bool hookRegistered_ = false;
    CommonHook::Callback homeStartHook_;
    KitClickHook hookClose_;
};
