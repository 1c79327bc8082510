#pragma once
// The popups of the two level kits, one class per skin: DoorToDoorPackPopup and MagicSpellPackPopup
// sell the hard kit, ArcaneSupplyPackPopup and DroneShippingPackPopup the super-hard kit. Each
// shows the one pack of the player's tier (fixed when the instance is made, so a popup shown
// again later keeps its pack), reports "iap_show" for it, and counts down to its kit's end in
// "hh:mm:ss"; at the end it hides and lets the held home flow go on.
//
// One cached instance each. The buy buttons' completion only hides: the purchase manager records
// the purchase date, raises the kit's purchase event, shows the reward presentation and resumes
// the home flow held by the kit step when that presentation ends.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "analytics/Metricove.h"
#include "framework/events/IapLogicId.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/store/StoreService.h"
#include "shop/offers/level_kits/HardLevelKitType.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class ProductButton;
class Text;
}  // namespace platform
class IAPItemView;
class KitButton;

class LevelKitPackPopup : public FrameBase {
  public:
    static constexpr int32_t PackCount = 4;
    static constexpr const char* TimeOverText = "00:00:00";

    // One row per pack index 1 to 4 of a kit.
    struct PackRow {
        IapLogicId logicId;
        ResourceEarnPlacement placement;
        const char* packName;
    };
    // The rows of the kit (super-hard or hard), or null for an index outside 1 to 4.
    static const PackRow* RowFor(bool superHard, int32_t packIndex);

    // Template data.
    platform::Ref<KitButton> closeButton;
    platform::Ref<platform::Text> eventTimer;
    std::array<platform::Ref<IAPItemView>, PackCount> iapItemViews;
    std::array<platform::Ref<platform::ProductButton>, PackCount> iapButtons;

    virtual HardLevelKitType Kind() const = 0;
    bool IsSuperHard() const { return HardLevelKitTypes::IsSuperHard(Kind()); }
    int32_t CurrentPackIndex() const { return _currentPackIndex; }

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void SendEventTracking();
    // The buy buttons' completion (while shown): hides.
    void PurchaseSuccess(const platform::StoreProduct& product);
    // The close button: lets the held home flow go on, then hides.
    void OnClickClose();

    void Awake() override;
    void OnDestroy() override;

  protected:
    // Builds the shared layout on a template root; the skin's own class adds the component.
    static void Build(platform::GameObject& root, LevelKitPackPopup& popup, const char* title);

  private:
    void SetUpPack();
    platform::Routine CountDown();

    int32_t _currentPackIndex = 1;
    KitClickHook hookClose_;
};

class DoorToDoorPackPopup : public LevelKitPackPopup {
  public:
    static constexpr const char* TemplateName = "DoorToDoorPackPopup";
    static void RegisterTemplate();
    HardLevelKitType Kind() const override { return HardLevelKitType::DoorToDoorPack; }
};

class MagicSpellPackPopup : public LevelKitPackPopup {
  public:
    static constexpr const char* TemplateName = "MagicSpellPackPopup";
    static void RegisterTemplate();
    HardLevelKitType Kind() const override { return HardLevelKitType::MagicSpellPack; }
};

class ArcaneSupplyPackPopup : public LevelKitPackPopup {
  public:
    static constexpr const char* TemplateName = "ArcaneSupplyPackPopup";
    static void RegisterTemplate();
    HardLevelKitType Kind() const override { return HardLevelKitType::ArcaneSupplyPack; }
};

class DroneShippingPackPopup : public LevelKitPackPopup {
  public:
    static constexpr const char* TemplateName = "DroneShippingPackPopup";
    static void RegisterTemplate();
    HardLevelKitType Kind() const override { return HardLevelKitType::DroneShippingPack; }
};

namespace LevelKitPackPopups {
// Registers the four popups' templates and the two kit cards' (shop and continue screen;
// idempotent).
void RegisterTemplates();
}  // namespace LevelKitPackPopups
