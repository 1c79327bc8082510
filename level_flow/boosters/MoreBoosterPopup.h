#pragma once
// The popup that sells one booster type during a level: a normal coin bundle, a larger bundle at
// 10 % off when "booster_coin_option" is on (instead of advertisements), or one booster for a
// rewarded advertisement. It opens from a booster button tapped with none in stock and from the
// plus at the end of the waiting row (AddSlot), both with useImmediately false; whoever pushes it
// calls Init right after the push.
//
// Bought boosters join the stock after the popup has hidden (StackBooster), or run at once with
// useImmediately. Short of coins, the out-of-coin offers run over the faded popup.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "level_flow/boosters/BoosterPurchasePopupBase.h"
#include "player_data/record/GameDataRecords.h"

namespace platform {
class Image;
}  // namespace platform

class ResourcesBar;
class TutorialSequenceController;

class MoreBoosterPopup : public BoosterPurchasePopupBase {
  public:
    static constexpr const char* TemplateName = "MoreBoosterPopup";
    static constexpr const char* DeliveryPlacement = "more_booster";
    static constexpr const char* GetTerm = "GET";
    // The larger bundle's price factor.
    static constexpr float BundleSaleFactor = 0.9f;
    // Longest wait for a bought booster's icon flight before the delivery ends anyway.
    static constexpr float MaxFlightSeconds = 5.f;

    // ---- set on the template ----
    platform::Ref<platform::Text> txtTitle;
    platform::Ref<platform::Image> imgContent;
    platform::Ref<platform::Text> txtContent;
    platform::Ref<platform::Text> txtQuantity;
    // Per BoosterType value: title term, picture (sprite name), description term.
    std::vector<std::string> listStrTitle;
    std::vector<std::string> listSprContent;
    std::vector<std::string> listStrContent;
    // The texts of the get buttons.
    std::vector<platform::Ref<platform::Text>> txtsGet;
    platform::Ref<ResourcesBar> coinBar;
    platform::Ref<platform::Button> btnCoinMore;  // the larger bundle
    platform::Ref<platform::Text> txtQuantityBtnCoinMore;
    platform::Ref<platform::Text> txtCoinValueCoinMore;      // its discounted price
    platform::Ref<platform::Text> txtCoinValueCoinMoreReal;  // its full price
    platform::Ref<platform::GameObject> groupQuantityBtnCoinNormal;
    platform::Ref<platform::GameObject> objHeaderNormal;
    platform::Ref<platform::GameObject> objHeaderNightmare;
    platform::Ref<platform::Text> txtTitleNightmare;

    // ---- state ----
    bool useImmediately = false;
    // The level's tutorial controller, found in the scene when not set.
    platform::Ref<TutorialSequenceController> _sequenceController;
    // Boosters per normal coin purchase.
    int32_t multipleCountBooster = 1;

    void Awake() override;

    // Called right after the push.
    void Init(BoosterType boosterType, bool useImmediately);
    void RefreshUI() override;

    // ---- buttons ----
    void BuyPowerCoin();
    void BuyBoosterOptionCoin();
    void BuyPowerAds();
    void BuyPowerAdsCount();

    // Adds count boosters of the type to the stock (reason, placement "more_booster") at once,
    // then flies the booster's icon to its button when its tutorial can; TempData.IsBoosterFlying
    // holds meanwhile. Runs on the level's manager so it outlives the popup; without one the
    // boosters are added and nothing flies.
    static void StackBooster(BoosterType type, int32_t count, const std::string& reason,
                             TutorialSequenceController* controller = nullptr);
    // Level load: a flight still under way stops, and IsBoosterFlying clears.
    static void CancelBoosterDelivery();
    // Runs the booster at once (useImmediately); answers false when no booster manager could run
    // it, and the booster went to the stock instead.
    bool DoBoosterAction();

    // The icon flight of a bought booster to its button: the booster's tutorial shows its icon on
    // the tutorial canvas and flies it to the real button. The level scene's booster tutorials set
    // it (BoosterTutorialScene); unset, no icon flies. It runs as a routine on the level's manager,
    // bounded by MaxFlightSeconds.
    using BoosterFlight = std::function<platform::Routine(BoosterType, TutorialSequenceController*)>;
    static inline BoosterFlight FlyBoughtBooster;

    // ---- rules ----
    // The larger bundle's price: 0.9 x full / 10 in single precision, to 2 decimals (halves to
    // even), truncated toward zero, times 10 (480 -> 430, 720 -> 640). Clamped to the coin range.
    static int32_t DiscountedPrice(int64_t fullPrice, float factor = BundleSaleFactor);
    // Boosters per normal coin purchase: 1 with useImmediately; 3 for a bundle user (segments
    // PayerDolphin and PayerWhale); else 1 with the coin option, else "booster_bundling".
    static int32_t ResolveMultipleCount(bool useImmediately, bool coinOption);
    // The booster's analytics name ("add_hole", "clean", "magic_box" or "scissors_new" under the
    // new scissors, "knit_picker", "paint_brush").
    static std::string BoosterMetricoveName(BoosterType type);

    // ---- state, for the screens and tests ----
    BoosterType CurrentBoosterType() const { return _currentBoosterType; }
    int32_t BoosterUnitCost() const { return _boosterUnitCost; }
    int32_t QuantityMore() const { return _quantityMore; }
    bool IsBoosterCoinOption() const { return _isBoosterCoinOption; }
    // The normal bundle's price and the larger bundle's full and discounted prices.
    int64_t NormalPrice() const;
    int64_t BundleFullPrice() const;

    static void RegisterTemplates();

  protected:
    const char* PopupName() const override { return "MoreBoosterPopup"; }

  private:
    void SetUpHeader();
    // What the player gets after the hide.
    void Deliver(int32_t count, const std::string& reason, bool byAds);

    float _salePercent = 1.f;
    BoosterType _currentBoosterType = BoosterType::AddSlot;
    // True only while the larger bundle is being bought.
    bool _isMultipleCountBoosterOption = false;
    // Size of the larger bundle.
    int32_t _quantityMore = 1;
    bool _isBoosterCoinOption = false;
    int32_t _boosterUnitCost = 0;
};
