#pragma once
// The pick-your-poison popup: six offered reward slots, the three-slot pick, the guarded buy
// button, the packs left and a countdown. A tap on an offered slot moves its reward into the next
// pick position, a tap on a pick sends it back, each move shown by a copy of the reward icon that
// flies between the two slots. It decides nothing about the offer: the pick and the purchase rules
// are the service's, the purchase the manager's; the popup saves every pick change so it reopens
// with the same pick. It holds back interrupting ads while open and hides itself when the offer
// ends. Opened by the home-flow step, the home icon and the banners, each after Init. One cached
// instance; main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "analytics/Metricove.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/store/StoreService.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform
class KitButton;
class MetricoveButtonIAP;
class NightmareIapConfig;
class NightmareIapSlotView;
struct NightmareIapPayload;

class NightmareIapPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NightmareIapPopup";
    static constexpr const char* PackName = "pick_your_poison";
    static constexpr const char* ChooseLabel = "TxtChoose";
    static constexpr const char* ChooseTerm = "NIGHTMARE_IAP_CHOOSE3";
    // The captions over the offered row and over the pick.
    static constexpr const char* PickAnyLabel = "TxtPickAny";
    static constexpr const char* PickAnyTerm = "NIGHTMARE_IAP_PICK_ANY3";
    static constexpr const char* YourMixLabel = "TxtYourMix";
    static constexpr const char* YourMixTerm = "NIGHTMARE_IAP_YOUR_MIX";
    static constexpr int32_t WaitingSlotCount = 6;
    static constexpr int32_t PickedSlotCount = 3;
    // Length of a slot move, and of the lock that ignores slot taps meanwhile.
    static constexpr float FlyDuration = 0.25f;

    // Raised every time the popup hides.
    static inline platform::Event<> OnPopupHidden;
    // Whether the last hide followed a purchase.
    static bool LastHideWasPurchase() { return lastHideWasPurchase_; }

    // ---- set on the template; the optional parts switch their behaviour off when missing ----
    platform::Ref<KitButton> closeButton;
    std::vector<platform::Ref<NightmareIapSlotView>> waitingSlots;  // index = slot index
    std::vector<platform::Ref<NightmareIapSlotView>> pickedSlots;   // index = pick position
    platform::Ref<KitButton> buyButton;
    platform::Ref<KitButton> buyDisabledButton;
    platform::Ref<platform::Text> buyPriceText;
    platform::Ref<platform::Text> buyDisabledPriceText;
    platform::Ref<MetricoveButtonIAP> buyTracking;
    platform::Ref<platform::Text> packsLeftText;
    platform::Ref<platform::Text> timerText;
    platform::Ref<platform::RectTransform> flyLayer;

    // Registers the template under TemplateName (idempotent); openers call it before a push.
    static void RegisterTemplate();

    // The placement of this opening and whether the home flow opened it; the placement becomes the
    // one the next purchase reports, and the buy button's tracking takes it too.
    void Init(IAPPlacement placement, bool autoOpen);
    IAPPlacement Placement() const { return _placement; }
    bool AutoOpen() const { return _autoOpen; }

    // The offer is available and its countdown has time left.
    static bool CanStayOpen();
    // Trusted time is known and lies outside the sale window; false without trusted time.
    static bool IsTimeCheated();

    NightmareIapPopup();
    ~NightmareIapPopup() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // Runs once per showing, whichever path hides first.
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    // ---- handlers ----
    // The buy button's store-success callback (bound on the template).
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void OnCloseClicked();
    void OnWaitingSlotClicked(NightmareIapSlotView* view);
    void OnPickedSlotClicked(NightmareIapSlotView* view);
    // A purchase of the pack was granted.
    void OnStateChanged();
    void OnProductsFetched(const std::vector<platform::StoreProduct>& products);

    // ---- layout ----
    void Refresh();
    void RefreshDisabledPrice();
    void RefreshPacksLeft(const NightmareIapPayload& payload);
    // The slot's first reward; none for a slot index outside the configuration or an empty slot.
    static const Reward* FirstReward(const NightmareIapConfig& config, int32_t slotIndex);
    // The catalogue's Android list price of the pack as "$0.00"; empty when it has none above 0.
    static std::string CatalogPrice();

    // Slot taps are ignored until this unscaled time; for tests.
    float SlotClickUnlockTime() const { return _slotClickUnlockTime; }
    size_t FlyingCount() const { return _flyClones.size(); }
    bool IsTimerRunning() const { return _timerRoutine.IsRunning(); }
    // Forgets the last hide's purchase mark; for tests.
    static void ResetForTests() { lastHideWasPurchase_ = false; }

  private:
    platform::GameObject* CreateFlyClone(NightmareIapSlotView* source);
    void FlyItem(platform::GameObject* clone, NightmareIapSlotView* target);
    void KillFlyTweens();
    void StartTimer();
    void StopTimer();
    // One countdown step: the remaining time, or a hide once none is left. Answers whether the
    // countdown goes on.
    bool TickTimer();
    platform::Routine TimerRoutine();
    bool TryLockSlotClick();
    void Subscribe();
    void Unsubscribe();

    static inline bool lastHideWasPurchase_ = false;

    IAPPlacement _placement = IAPPlacement::home_popup;
    bool _autoOpen = false;
    platform::RoutineHandle _timerRoutine;
    bool _closing = false;
    bool _purchaseSucceeded = false;
    int32_t _rewardFlowCountAtShow = 0;
    bool _adsToggled = false;
    std::vector<platform::Tween> _flyTweens;
    std::vector<platform::Ref<platform::GameObject>> _flyClones;
    float _slotClickUnlockTime = 0.f;
    bool subscribed_ = false;
    KitClickHook hookClose_;
};
