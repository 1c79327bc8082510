#pragma once
// The popup that sells the card-treasures packages of the session's offer set: one package item per
// package (extra slots hidden), the offer's countdown and a close button. It decides nothing about
// the offer: it follows the manager, closing itself once when the offer may no longer be shown,
// and it holds interrupting ads back while open (every hide lowers the flag). A purchase is handled
// once, whichever of the store button and the manager reports it first: the packages go
// unbuyable, the home flow stays paused at the card-treasures step (the purchase presentation
// resumes it) and the popup hides. Closing settles an expiry still on show; while the device clock
// is behind the close is refused with the mismatch tooltip. Main thread only.
#include <functional>
#include <vector>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/kit/KitClickHook.h"

class BirthdayIap2Manager;
class BirthdayIap2PackageItem;
class BirthdayIap2Timer;
class KitButton;

class BirthdayIap2Popup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "BirthdayIap2Popup";
    static constexpr const char* MismatchTerm = "EVENT_MISMATCH_DATE_TIME";
    static constexpr float MismatchTooltipSeconds = 3.f;
    static constexpr int SlotCount = 3;
    // Registers the code-built template (idempotent).
    static void RegisterTemplate();

    // ---- template data ----
    platform::Ref<KitButton> closeButton;
    // In display order; when none is set, every package item below the popup (inactive too).
    std::vector<platform::Ref<BirthdayIap2PackageItem>> packageItems;
    platform::Ref<BirthdayIap2Timer> timer;

    ~BirthdayIap2Popup() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    // The package buy buttons' purchase-complete event (bound on the template).
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void OnCloseClicked();
    // ---- manager handlers ----
    void OnPackageBought();
    void OnRuntimeStateChanged();

    void Refresh();
    void PushIapShowEvents();
    bool IsCurrentPackage(const std::string& productId) const;
    void SetPackageInteractable(bool interactable);
    bool HasAnyPackageItem() const;

    bool IsPurchased() const { return _purchased; }
    bool IsClosingForRuntimeChange() const { return _isClosingForRuntimeChange; }

  private:
    void ResolvePackageItems();
    void Unsubscribe();

    bool _purchased = false;
    bool _isClosingForRuntimeChange = false;
    KitClickHook hookClose_;
    platform::Ref<BirthdayIap2Manager> subscribedManager_;
};
