#pragma once
// Sells the premium track of the season pass: the premium pass offer, and the ultimate pass offer
// (premium plus a skip of up to ten stages) while the skip can still move the player. Its buy
// buttons belong to the purchase subsystem; it is opened with a purchase placement (the board's
// activate button and tutorial, the locked premium reward of stage 0, the shop's pass item and
// the unlock popup). Halloween and Summer use their own subclasses.
//
// The popup does not react to a completed purchase itself: the purchase route applies it to the
// pass, presents it and refreshes or opens the board.
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Button;
class GameObject;
class LocalizedText;
class Text;
}  // namespace platform
class KitButton;
class MetricoveButtonIAP;
struct MasterPassPayload;

class MasterPassActivatePopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "MasterPassActivatePopup";
    static constexpr const char* FestiveTemplateName = "FestivePassActivatePopup";
    static constexpr const char* HalloweenTemplateName = "HalloweenPassActivatePopup";
    static constexpr const char* SummerTemplateName = "SummerPassActivatePopup";
    // The offer title (parameter: the pass name) and the skip text (parameter: the target stage).
    static constexpr const char* TitleTerm = "MASTER_PASS_ACTIVATE_TITLE";
    static constexpr const char* SkipToStageTerm = "MASTER_PASS_ULTIMATE_SKIP_TO_STAGE";
    // The name SetPlacement is invoked by, 1 s after a buy-button click.
    static constexpr const char* SetPlacementMethod = "SetPlacement";
    static constexpr float ReholdPlacementDelay = 1.f;
    // The analytics pack names of the two offers.
    static constexpr const char* PremiumPackName = "premiumpass";
    static constexpr const char* UltimatePackName = "ultimatepass";

    // The activate popups of the four skins (idempotent).
    static void RegisterTemplates();

    MasterPassActivatePopup();
    ~MasterPassActivatePopup() override;

    // ---- template references (the card-album containers and the title may be absent) ----
    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::GameObject> objectContainer1;    // with the ultimate pass, normal rewards
    platform::Ref<platform::GameObject> objectContainer2;    // without it, normal rewards
    platform::Ref<platform::GameObject> cardAlbumContainer1; // with the ultimate pass, card-album rewards
    platform::Ref<platform::GameObject> cardAlbumContainer2; // without it, card-album rewards
    platform::Ref<platform::Text> txtActivate;
    std::vector<platform::Ref<platform::Text>> txtUltimateSkipToStage;
    std::vector<platform::Ref<platform::Text>> txtUltimateFromStage;
    std::vector<platform::Ref<platform::Text>> txtUltimateTargetStage;

    // Hands the placement to every buy button for its next click.
    virtual void SetPlacement();
    // Prepares the popup for one opening: the placement, the layout, the skip texts, analytics.
    virtual void Init(IAPPlacement placement);

    // The animated hide, bound to btnClose.
    void OnClickClose();
    // Every buy button's click: records the proceed of a home-popup opening and holds the
    // placement again 1 s later.
    void OnBuyButtonClicked();
    // "from" and "target" stages of the ultimate skip into their texts.
    void RefreshUltimateSkipTexts(const MasterPassPayload* payload);

    IAPPlacement Placement() const { return placement; }
    // The buy buttons' analytics companions in the popup's children, inactive ones too.
    std::vector<MetricoveButtonIAP*> AllIAPButtons() const;
    // The localized skip texts, one per entry of txtUltimateSkipToStage (none for an empty entry).
    platform::LocalizedText* SkipToStageText(size_t index) const;

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  protected:
    // Shows exactly the one container of the four layouts that applies (each only when set).
    static void ShowLayout(platform::GameObject* ultimateNormal, platform::GameObject* premiumNormal,
                           platform::GameObject* ultimateCardAlbum, platform::GameObject* premiumCardAlbum,
                           bool ultimate, bool cardAlbum);
    // The placement, the layout by the card-album containers given, the skip texts, analytics.
    void InitWith(IAPPlacement placement, platform::GameObject* ultimateCardAlbum,
                  platform::GameObject* premiumCardAlbum);
    // Puts the skin's premium and ultimate products on the buy buttons.
    void BindProducts(const MasterPassPayload* payload);

    IAPPlacement placement = IAPPlacement::none;

  private:
    std::unique_ptr<platform::LocalizedText> titleLocalized_;
    std::vector<std::unique_ptr<platform::LocalizedText>> skipLocalized_;
    std::vector<platform::Ref<platform::Button>> hookedBuys_;
    KitClickHook hookClose_;
};

// The Halloween and Summer skins keep their card-album layouts in container3 (with the ultimate
// pass) and container4 (without it) in place of the base's card-album containers.
class HalloweenPassActivatePopup : public MasterPassActivatePopup {
  public:
    platform::Ref<platform::GameObject> container3;
    platform::Ref<platform::GameObject> container4;
    void Init(IAPPlacement placement) override;
};

class SummerPassActivatePopup : public MasterPassActivatePopup {
  public:
    platform::Ref<platform::GameObject> container3;
    platform::Ref<platform::GameObject> container4;
    void Init(IAPPlacement placement) override;
};
