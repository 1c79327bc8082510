#pragma once
// Where every store purchase of the game arrives. The store listener in the scene calls
// OnProductsFetched when the product list is known and OnPurchaseComplete for every delivered
// purchase; buy buttons start purchases, the store answers here.
//
// A new purchase runs one fixed pipeline: the receipt is verified, the transaction is looked up in
// the record of processed transactions (a second delivery grants nothing), the catalogue entry is
// found, attribution and analytics go out, and then, as one reward transaction of the player
// record (one save, whatever feature keeps the state): the product's rewards are granted, no-ads
// pass packs are recorded, the purchase handlers of the special deals may take the purchase over,
// otherwise the product's route runs with its success presentation, the heart top-up is made and
// the transaction's entry is added to the ledger. A purchase nothing could grant (no session, no
// package for it) is undone there and left unconfirmed. It ends with a background cloud save, the
// store's confirmation and PurchaseSucceeded. A store-flagged restore only re-applies the
// permanent no-ads products.
//
// The pipeline lives in IAPManager.cpp, the routes in IAPManagerRoutes.cpp (the offers', deals' and
// passes' routes are theirs, added to IAPPurchaseRoutes at boot; what the pipeline asks of them is
// in IAPPurchaseHooks), the success popups in shop/presentation/IAPManagerPopups.cpp.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "shop/StageZeroPurchaseRewardResolution.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/services/store/StoreService.h"
#include "shop/BigRewardType.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"

class CardConfig;
class HomeFrame;
class PurchaseSuccessPopup;
struct MasterPassPayload;

class IAPManager : public platform::Behaviour {
  public:
    static constexpr const char* IAP_REWARD_REASON = "reward";
    static constexpr const char* IAP_AMOUNT_BUY = "IAPAmountBuy";
    static constexpr const char* LogTag = "[IAPManager] ";

    // The created manager (the newest one); null before.
    static inline IAPManager* Instance = nullptr;

    // Set in the scene (the boot loads the assets); either may stay null. The catalogue is held by a
    // reference so that a scene change's unload of unused assets never frees it under the manager.
    platform::Ref<IAPRewardCatalogSO> rewardCatalogSO;
    CardConfig* cardConfig = nullptr;

    // Raised on every product fetch.
    static inline platform::Event<const std::vector<platform::StoreProduct>&> ProductsFetched;
    // Raised at the end of every handled new purchase.
    static inline platform::Event<const platform::StoreProduct&> PurchaseSucceeded;

    // What one delivered purchase came to, for the host and the developer tools.
    struct PurchaseReport {
        std::string productId;
        std::string transactionId;
        // 1 to 23: the route that ran; 0: a purchase handler took the purchase over; -1: nothing
        // was granted (see outcome).
        int route = -1;
        // "granted", "restored", "duplicate" (already processed), "refused" (receipt not valid),
        // "unknown" (no catalogue entry), "ignored" (a restore of a product that is not no-ads),
        // "unresolved" (no route can take it now, or nothing in the game can grant it: nothing
        // granted, left unconfirmed),
        // "failed" (no player record, or the grant's save failed: left unconfirmed, so the store
        // delivers it again at the next launch).
        std::string outcome;
        // The rewards granted: the pipeline's, in presentation order, then what the route granted
        // itself: first what it appended to the context, then every reward the purchase handlers
        // and the route granted through RewardUtils while they ran, in grant order.
        std::vector<Reward> granted;
        // Set when the route left the grant to the screen that started the purchase, which grants
        // it later: who grants it ("the pack's screen").
        std::string grantedBy;
    };
    static inline platform::Event<const PurchaseReport&> PurchaseProcessed;

    // Filled with the first success popup the manager pushes while it is empty (a destroyed popup
    // counts as empty); never cleared by the manager.
    platform::Ref<PurchaseSuccessPopup> PurchaseSuccessPopupInstance;

    IAPManager();
    ~IAPManager() override;

    // Creation: the instance, "IAPAmountBuy" = 0, the catalogue service, the placement-cache reset
    // on the analytics earn-placement change.
    void Awake() override;
    void OnDestroy() override;

    // ---- store listener ----
    void OnProductsFetched(const std::vector<platform::StoreProduct>& products);
    void OnPurchaseComplete(const platform::StoreProduct& product);

    // ---- a purchase a restore lacked ----
    // Grants again, from the catalogue, what the purchase of productId grants and records the
    // transaction with it, in one commit (a cloud copy restored over the record lacked the
    // purchase). No store call, no analytics purchase, no route: the player was charged and
    // served once already. False (nothing granted) for a product the catalogue does not know,
    // without a record, or when the commit fails.
    bool GrantAgainFromCatalogue(const std::string& productId, const std::string& transactionId);

    // ---- lookups and small operations ----
    // The last fetched product, else the store's own list. True only when found with price data;
    // product is set to whatever was found.
    static bool TryGetProduct(const std::string& id, platform::StoreProduct& product);
    // Test seam: forgets the last fetched products.
    static void ResetLastProductsForTests();

    // Hides the banner and gives the player permanent no-ads.
    void RemoveAds();
    // Gives the no-ads back when the store (once started) holds a valid receipt of a permanent
    // no-ads product, as its start does at each launch: for a record replaced within the run (an
    // erased save, a restored cloud copy, another account's sign-in), which no store start follows.
    // No store call, no purchase counted.
    void ApplyOwnedNoAdsFromStore();
    // GameData.AddCoin with reason "reward" and the placement (none: the current earn placement's
    // name), then holds the coin bar for the flying coins.
    void AddCoin(int32_t coin, const std::optional<std::string>& placement);

    // The sum per type; null rewards are skipped, a null list gives an empty map.
    static std::map<Reward::Type, int32_t> GetAllRewardAmounts(const std::vector<Reward>* rewards);
    bool TryGetChainOfferStagePurchaseRewards(const std::string& productId, std::vector<Reward>& rewards);
    static std::vector<Reward> FlattenRewardPreviews(const std::vector<RewardPreview>* previews);
    // The entry's Event rewards, in order.
    static std::vector<Reward> FilterAllToken(const IAPRewardCatalogSO::Entry& entry);
    static std::string GetPassPurchaseRewardPlacement(const MasterPassPayload* payload);
    // "IAPAmountBuy" (default 0) equals 0: no buy button was pressed in this run.
    bool IsResotred() const;
    void ResetCacheResourceEarnPlaceMent();

    // ---- success presentation ----
    PurchaseSuccessPopup* ShowPurchaseSuccessPopup(int32_t noAds, int32_t coin, int32_t infiHeart, int32_t hole,
                                                   int32_t clean, int32_t basket, int32_t heartBonus,
                                                   std::function<void()> onHide,
                                                   std::function<void()> onFinishSplash, int32_t ca_bronze,
                                                   int32_t ca_emerald, int32_t ca_silver, int32_t ca_amethyst,
                                                   int32_t ca_ruby, int32_t ca_gold, int32_t ca_rainbow,
                                                   BigRewardType bigRewardType, int32_t noAdMinutes,
                                                   int32_t rvTicket);
    // The delegate handed to the purchase handlers (no no-ads minutes, no tickets).
    void ShowPurchaseSuccessPopupDele(BigRewardType bigRewardType, int32_t noAds, int32_t coin, int32_t infiHeart,
                                      int32_t hole, int32_t clean, int32_t basket, int32_t heartBonus,
                                      std::function<void()> onHide, std::function<void()> onFinishSplash,
                                      int32_t ca_bronze, int32_t ca_emerald, int32_t ca_silver,
                                      int32_t ca_amethyst, int32_t ca_ruby, int32_t ca_gold, int32_t ca_rainbow);
    void ShowPurchaseChristmasIap(int32_t coin, int32_t infiHeart, int32_t hole, int32_t clean, int32_t basket,
                                  int32_t heartBonus, std::function<void()> onHide,
                                  std::function<void()> onFinishSplash);
    // The list form; does not touch PurchaseSuccessPopupInstance.
    PurchaseSuccessPopup* ShowPurchaseSuccessPopup(std::vector<Reward> rewards, std::function<void()> onHideAction,
                                                   bool overrideCoin);

    // What the pipeline hands to the product's route.
    struct PurchaseContext {
        platform::StoreProduct product;
        IAPRewardCatalogSO::Entry entry;
        // Granted amounts (step 6.11).
        int32_t coin = 0, infiHeart = 0, hole = 0, clean = 0, basket = 0, heartBonus = 0;
        int32_t caSilver = 0, caAmethyst = 0, caRainbow = 0, caBronze = 0, caEmerald = 0, caRuby = 0, caGold = 0;
        int32_t noAdMinutes = 0, rvTicket = 0;
        // What was granted; a route that grants outside RewardUtils appends its rewards (grants
        // through RewardUtils are recorded by the pipeline, so they are not appended), or names in
        // grantedBy the screen it left the grant to.
        std::vector<Reward> granted;
        std::string grantedBy;
        std::function<void()> onHide, onFinishSplash;
        MasterPassPayload* passPayload = nullptr;
        bool isPassProduct = false;
        StageZeroPurchaseRewardResolution resolution;
        bool chainFound = false;
        bool vipRecorded = false;
        // Set when the route found nothing to grant the purchase with and handed it to no screen
        // (IAPPurchaseRoutes::ReportNothingToGrant): with nothing granted otherwise, the purchase
        // is undone and left unconfirmed.
        bool nothingToGrant = false;
        const platform::ProductCatalogItem* catalogItem = nullptr;
        HomeFrame* homeScreen = nullptr;
    };

    // Runs the first matching route (1 to 23) and answers its number.
    int RunRoute(PurchaseContext& context);
    // Whether a route of its own (1 to 22) takes the purchase; false: the plain route 23.
    static bool HasRoute(const PurchaseContext& context);
    // Whether the product's route can take the purchase now (a piggy bank needs its session's
    // payload). One that cannot is logged as an error and left unconfirmed, before anything is
    // granted or recorded, so the store's refund rule settles it.
    static bool CanResolvePurchase(const IAPRewardCatalogSO::Entry& entry);

  private:
    // RemoveAds when the list holds a valid receipt of a permanent no-ads product.
    void ApplyOwnedNoAds(const std::vector<platform::StoreProduct>& products);
    void HandleRestore(const platform::StoreProduct& product, PurchaseReport& report);
    void HandleBuyNew(const platform::StoreProduct& product, PurchaseReport& report);
    void LogAFPurchase(const platform::StoreProduct& product);
    // Step 10's earn-placement bookkeeping and step 8's grants (inside the purchase's reward
    // transaction).
    void ApplyEarnPlacement(IapLogicId logicId);
    void GrantCatalogueRewards(const PurchaseContext& context);
    // The context's amounts of every reward kind a purchase grants, from a list of amounts.
    static void SetRewardAmounts(PurchaseContext& context, const std::map<Reward::Type, int32_t>& amounts);
    // The no-ads pass's, the handlers' and the route's part of a new purchase and the heart
    // top-up; fills the report's route and grants.
    void RunGrantingSteps(PurchaseContext& context, PurchaseReport& report);

    ResourceEarnPlacement _cacheResourceEarnPlacement = ResourceEarnPlacement::shop_screen;
    // The permanent no-ads products, re-applied on fetch and restore. (The pass products are the
    // pass configuration's, asked per pass.)
    std::string _noAds, _noAdsBundle;
    platform::Delegate<> onPlacementChanged_;
    static inline std::optional<std::vector<platform::StoreProduct>> _lastProducts;
};
