// The purchase manager's pipeline: creation, the product list, the store's completions, restores
// and the common steps of every new purchase. Routes and success popups live in their own files.
#include "shop/IAPManager.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "ads/MediationManager.h"
#include "ads/NoAdsTime.h"
#include "ads/RuzIRE.h"
#include "framework/events/CommonHook.h"
#include "framework/events/IAPProxy.h"
#include "framework/events/IapLogicId.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Scene.h"
#include "platform/services/Services.h"
#include "platform/services/store/ReceiptVerifier.h"
#include "platform/services/store/StoreListener.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "player_data/record/GameDataRecords.h"
#include "remote_config/CV_Data.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/IAPProductsUtils.h"
#include "shop/IAPPurchaseHooks.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

constexpr const char* kNoAds = "puzzle.tanglory.mirthwind.puzzle.noads";
constexpr const char* kNoAdsBundle = "puzzle.tanglory.mirthwind.puzzle.noadsbundle";

std::string Tagged(const std::string& text) {
    return std::string(IAPManager::LogTag) + text;
}

std::string CurrentPlacementName() {
    return ResourceEarnPlacementName(Metricove::Data().ResourceEarnPlacement);
}

int32_t AmountOf(const std::map<Reward::Type, int32_t>& amounts, Reward::Type type) {
    const auto it = amounts.find(type);
    return it == amounts.end() ? 0 : it->second;
}

// Shortest text that reads back as the same double, with a point whatever the device culture.
std::string InvariantDouble(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void LogCaught(const std::string& what, const std::exception_ptr& error) {
    platform::Debug::LogError(Tagged(what + ": " + platform::ExceptionMessage(error)));
    platform::Debug::LogException(error);
}

// The receipt checked against the store's key; a refusal names product and transaction, never
// the receipt text.
bool ReceiptIsValid(const platform::StoreProduct& product) {
    std::string error;
    if (platform::ReceiptVerifier::Verify(product, platform::Services::Store().ReceiptPublicKey(), &error))
        return true;
    platform::Debug::LogError(Tagged("Receipt refused for product " + product.Id() + ", transaction " +
                                     (product.transactionId.empty() ? "(none)" : product.transactionId) +
                                     ": " + error + ". Nothing granted."));
    return false;
}

void Confirm(const platform::StoreProduct& product) {
    try {
        platform::Services::Store().ConfirmPendingPurchase(product);
    } catch (...) {
        LogCaught("Confirming " + product.Id() + " failed", std::current_exception());
    }
}

}  // namespace

IAPManager::IAPManager()
    : _noAds(kNoAds),
      _noAdsBundle(kNoAdsBundle) {}

IAPManager::~IAPManager() {
    if (Instance == this) Instance = nullptr;
}

void IAPManager::Awake() {
    Instance = this;
    GameData::SetInt(IAP_AMOUNT_BUY, 0);
    // The catalogue service is made once per run: a second manager's service only warns in its
    // Init and is dropped; the first one is kept to the end of the run.
    static std::unique_ptr<IAPRewardCatalogService> kept;
    auto service = std::make_unique<IAPRewardCatalogService>();
    service->Init(rewardCatalogSO.Get());
    if (IAPRewardCatalogService::Instance() == service.get()) kept = std::move(service);
    onPlacementChanged_ = platform::Delegate<>(this, &IAPManager::ResetCacheResourceEarnPlaceMent);
    MetricoveData::ActionChangePlaceResourceEarn.Add(onPlacementChanged_);
}

void IAPManager::OnDestroy() {
    // A destroyed manager must not be called back by the analytics record.
    MetricoveData::ActionChangePlaceResourceEarn.Remove(onPlacementChanged_);
    if (Instance == this) Instance = nullptr;
}

// ------------------------------------------------------------------------------- store listener

void IAPManager::OnProductsFetched(const std::vector<platform::StoreProduct>& products) {
    platform::Debug::Log("IAPManager: OnProductsFetched");
    _lastProducts = products;
    IAPProductsUtils::PrintProductCollection(products);
    ProductsFetched.Invoke(products);
    ApplyOwnedNoAds(products);
}

void IAPManager::ApplyOwnedNoAds(const std::vector<platform::StoreProduct>& products) {
    for (const std::string* id : {&_noAds, &_noAdsBundle}) {
        const auto it = std::find_if(products.begin(), products.end(),
                                     [&](const platform::StoreProduct& p) { return p.Id() == *id; });
        if (it == products.end() || !it->hasReceipt) continue;
        // An owned product's receipt is checked like a purchase's before it removes ads.
        if (ReceiptIsValid(*it)) RemoveAds();
    }
}

void IAPManager::ApplyOwnedNoAdsFromStore() {
    const platform::IStoreService& store = platform::Services::Store();
    if (store.IsInitialized()) ApplyOwnedNoAds(store.Products());
}

void IAPManager::OnPurchaseComplete(const platform::StoreProduct& product) {
    platform::Debug::Log("IAPManager: OnPurchaseComplete");
    PurchaseReport report;
    report.productId = product.Id();
    report.transactionId = product.transactionId;
    // The store says what a delivery is: a restore of owned products, or a purchase (new, or
    // delivered again because it was never confirmed). The buy-button counter decides nothing.
    if (product.isRestored) {
        platform::Debug::Log("IAPManager: HandleRestore");
        HandleRestore(product, report);
    } else {
        platform::Debug::Log("IAPManager: HandleBuyNew");
        HandleBuyNew(product, report);
    }
    try {
        PurchaseProcessed.Invoke(report);
    } catch (...) {
        LogCaught("A PurchaseProcessed handler failed", std::current_exception());
    }
}

void IAPManager::HandleRestore(const platform::StoreProduct& product, PurchaseReport& report) {
    if (product.Id() != _noAds && product.Id() != _noAdsBundle) {
        // Only the permanent no-ads products come back; a consumable was used up when granted.
        report.outcome = "ignored";
        return;
    }
    if (!ReceiptIsValid(product)) {
        report.outcome = "refused";
        return;
    }
    RemoveAds();
    if (const auto* item = platform::ProductCatalog::LoadDefault().Find(product.Id()))
        UserSegmentData::LogPurchase(item->googlePrice.ToSingle());
    UserSegmentUtils::UpdateUserSegmentType();
    UserSegmentUtils::UpdateUserSegmentTier();
    report.outcome = "restored";
}

void IAPManager::HandleBuyNew(const platform::StoreProduct& product, PurchaseReport& report) {
    const std::string& id = product.Id();
    GameData* record = GameData::Instance();
    if (!record) {
        // Left unconfirmed: the store delivers it again once the record is there.
        platform::Debug::LogError(Tagged("No player record: purchase " + id + " left for the next launch"));
        report.outcome = "failed";
        return;
    }
    if (!ReceiptIsValid(product)) {
        report.outcome = "refused";
        return;
    }
    if (const auto grantedFor = record->IapTransactionProduct(product.transactionId)) {
        report.outcome = "duplicate";
        // An entry kept without its product (an older save) is taken at its word: the store's ids
        // are unique, so it is this transaction.
        if (!grantedFor->empty() && *grantedFor != id) {
            // Granted then for another product: confirming could take a payment for nothing. Left
            // for the store to deliver again or refund.
            platform::Debug::LogError(Tagged("Transaction " + product.transactionId + " of " + id +
                                             " is in the ledger for " + *grantedFor +
                                             ": nothing granted, left unconfirmed"));
            return;
        }
        // Granted before; the store may have missed the confirmation, so it gets it again.
        platform::Debug::LogWarning(Tagged("Transaction " + product.transactionId + " of " + id +
                                           " was processed already: nothing granted again"));
        Confirm(product);
        return;
    }

    // Looked up before anything is reported: an unknown product sends no success or revenue.
    IAPRewardCatalogSO::Entry entry;
    auto* catalogue = IAPRewardCatalogService::Instance();
    if (!catalogue || !catalogue->TryGetByProductId(id, entry)) {
        platform::Debug::LogError(Tagged("Unknown productId: " + id));
        report.outcome = "unknown";
        return;
    }

    if (!CanResolvePurchase(entry)) {
        // Nothing granted, nothing recorded and no confirmation: the store refunds it.
        platform::Debug::LogError(Tagged("No route can take " + id + " (transaction " + product.transactionId +
                                         "): left unconfirmed"));
        report.outcome = "unresolved";
        return;
    }

    LogAFPurchase(product);
    RuzIRE::AddTrackingEventFirebase("ev_package_success");

    PurchaseContext context;
    context.product = product;
    context.entry = entry;
    // The season pass claims its own products: the pass's rewards are granted, not the catalogue's.
    if (IAPPurchaseHooks::ClaimPassProduct) IAPPurchaseHooks::ClaimPassProduct(context);

    Metricove::Data().IAPCount += 1;
    context.catalogItem = platform::ProductCatalog::LoadDefault().Find(id);
    if (context.catalogItem) UserSegmentData::LogPurchase(context.catalogItem->googlePrice.ToSingle());
    if (IAPPurchaseHooks::UpdateScoring) IAPPurchaseHooks::UpdateScoring();
    UserSegmentData::UpdateLastPurchasedDate();
    UserSegmentUtils::UpdateUserSegmentType();
    UserSegmentUtils::UpdateUserSegmentTier();
    Metricove::PushEventIAPPurchase(entry.packName, product.metadata.localizedPrice,
                                    product.metadata.isoCurrencyCode);

    if (entry.removeAds) {
        RuzIRE::AddTrackingEventFirebase("ev_no_ads_success");
        RemoveAds();
        SettingManager::Vibrate(80, 220.f, 180);
    }

    // Which rewards: exactly one source, the first that applies.
    std::vector<Reward> chainRewards;
    context.chainFound = TryGetChainOfferStagePurchaseRewards(id, chainRewards);
    std::map<Reward::Type, int32_t> amounts;
    std::vector<Reward> changed;
    if (context.isPassProduct) {
        // The pass route grants the pass's own rewards.
    } else if (context.chainFound) {
        amounts = GetAllRewardAmounts(&chainRewards);
    } else if (rewardCatalogSO && rewardCatalogSO->TryGetChangeReward(entry.logicId, changed)) {
        amounts = GetAllRewardAmounts(&changed);
    } else {
        amounts = catalogue->GetAllRewardAmounts(entry);
    }
    SetRewardAmounts(context, amounts);

    // Everything the purchase grants, wherever it is kept (the catalogue's grant, the placement
    // bookkeeping, the no-ads pass, what the purchase handlers and the route grant, the heart
    // top-up), and the transaction's ledger entry are one save: a kill at any point leaves all of
    // it or none of it, and with none the store delivers the purchase again. A purchase that
    // would grant nothing at all is undone and left unconfirmed, so the store refunds it.
    bool grantedNothing = false;
    try {
        record->CommitRewardMutation([&] {
            ApplyEarnPlacement(entry.logicId);
            GrantCatalogueRewards(context);
            record->RecordIapTransaction(product.transactionId, id);
            // A pass pack that cannot be recorded fails the whole purchase: nothing granted, left
            // for the store to deliver again.
            context.vipRecorded =
                IAPPurchaseHooks::RecordVipPass && IAPPurchaseHooks::RecordVipPass(entry.logicId);
            RunGrantingSteps(context, report);
            if (context.nothingToGrant && report.granted.empty() && report.grantedBy.empty() &&
                !context.vipRecorded && context.heartBonus <= 0) {
                grantedNothing = true;
                throw platform::InvalidOperationException("The purchase grants nothing.");
            }
        });
    } catch (...) {
        if (grantedNothing) {
            platform::Debug::LogError(Tagged("Nothing in the game can grant " + id + " now (transaction " +
                                             product.transactionId + "): nothing granted, left unconfirmed"));
            report.outcome = "unresolved";
            report.route = -1;
            report.granted.clear();
            return;
        }
        LogCaught("Granting " + id + " failed, nothing granted; the store delivers it again",
                  std::current_exception());
        report.outcome = "failed";
        report.route = -1;
        report.granted.clear();
        report.grantedBy.clear();
        return;
    }
    report.outcome = "granted";
    CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
    Confirm(product);
    try {
        PurchaseSucceeded.Invoke(product);
    } catch (...) {
        LogCaught("A PurchaseSucceeded handler failed", std::current_exception());
    }
}

// The steps of a new purchase after the catalogue's grant, inside its reward transaction.
void IAPManager::RunGrantingSteps(PurchaseContext& context, PurchaseReport& report) {
    using T = Reward::Type;
    const std::string& id = context.product.Id();
    const std::pair<T, int32_t> shown[] = {
        {T::Coins, context.coin},
        {T::HeartTime, context.infiHeart},
        {T::AddSlot, context.hole},
        {T::Clean, context.clean},
        {T::MagicBox, context.basket},
        {T::CASilver, context.caSilver},
        {T::CAAmethyst, context.caAmethyst},
        {T::CARainbow, context.caRainbow},
        {T::CABronze, context.caBronze},
        {T::CAEmerald, context.caEmerald},
        {T::CARuby, context.caRuby},
        {T::CAGold, context.caGold},
        {T::NoAdTime, context.noAdMinutes},
        {T::RvTicket, context.rvTicket},
    };
    for (const auto& [type, amount] : shown)
        if (amount > 0) context.granted.emplace_back(type, amount);
    // The permanent no-ads of the product was granted before the transaction (RemoveAds).
    if (context.entry.removeAds) context.granted.emplace_back(T::NoAd, 1);

    context.homeScreen = IAPPurchaseHooks::FindHomeScreen ? IAPPurchaseHooks::FindHomeScreen() : nullptr;
    try {
        if (IAPPurchaseHooks::AfterGrant) IAPPurchaseHooks::AfterGrant(id, context);
    } catch (...) {
        LogCaught("The Christmas wishlist step of " + id + " failed", std::current_exception());
    }

    // The purchase handlers and the routes grant through their own services; what those grant
    // now is heard here (the catalogue's grant above does not go through RewardUtils, so it is not
    // heard twice). A grant left to a later frame is not heard: grantedBy names who makes it.
    std::function<std::vector<Reward>()> heard;
    if (IAPPurchaseHooks::HearGrants) heard = IAPPurchaseHooks::HearGrants();
    bool handled = false;
    try {
        const IAPProxy proxy(
            cardConfig,
            [this](BigRewardType type, int32_t noAds, int32_t coin, int32_t infiHeart, int32_t hole,
                   int32_t clean, int32_t basket, int32_t heartBonus, std::function<void()> onHide,
                   std::function<void()> onFinishSplash, int32_t bronze, int32_t emerald, int32_t silver,
                   int32_t amethyst, int32_t ruby, int32_t gold, int32_t rainbow) {
                ShowPurchaseSuccessPopupDele(type, noAds, coin, infiHeart, hole, clean, basket, heartBonus,
                                             std::move(onHide), std::move(onFinishSplash), bronze, emerald,
                                             silver, amethyst, ruby, gold, rainbow);
            });
        handled = CommonHook::IAP::InvokeOnIAPProcess(id, proxy);
    } catch (...) {
        // A broken handler must not keep the purchase from its end.
        LogCaught("A purchase handler failed for " + id + "; the product's route runs",
                  std::current_exception());
        handled = false;
    }
    if (handled) {
        report.route = 0;
    } else if (context.granted.empty() && !context.vipRecorded && context.heartBonus <= 0 && !HasRoute(context)) {
        // Nothing granted and no route of its own: the plain presentation would show an empty
        // grant. The pipeline undoes the purchase instead (unless a handler granted something).
        context.nothingToGrant = true;
    } else {
        try {
            report.route = RunRoute(context);
        } catch (...) {
            LogCaught("The route of " + id + " failed", std::current_exception());
        }
    }
    // After the route: what a route appended by itself, then what the handlers and the route
    // granted through RewardUtils.
    report.granted = context.granted;
    if (heard) {
        const std::vector<Reward> heardGrants = heard();
        heard = nullptr;
        report.granted.insert(report.granted.end(), heardGrants.begin(), heardGrants.end());
    }
    report.grantedBy = context.grantedBy;

    if (context.heartBonus > 0) {
        GameData* record = GameData::Instance();
        const int32_t hearts = record->Heart();
        const std::string placement = context.isPassProduct
                                          ? GetPassPurchaseRewardPlacement(context.passPayload)
                                          : CurrentPlacementName();
        try {
            record->AddHeart(std::max(context.heartBonus, hearts) - hearts, false, IAP_REWARD_REASON,
                             placement);
        } catch (...) {
            LogCaught("The heart bonus of " + id + " failed", std::current_exception());
        }
    }
}

void IAPManager::ApplyEarnPlacement(IapLogicId logicId) {
    GameData* record = GameData::Instance();
    MetricoveData& data = Metricove::Data();
    const ResourceEarnPlacement before = data.ResourceEarnPlacement;
    const int32_t value = static_cast<int32_t>(logicId);
    const std::string name(IapLogicIds::Name(logicId));
    if ((value >= static_cast<int32_t>(IapLogicId::BeginnerBundle) &&
         value <= static_cast<int32_t>(IapLogicId::RoyalBundle)) ||
        logicId == IapLogicId::NoAdBundle) {
        record->SetPlaceClaimCardPack(name);
        if (logicId != IapLogicId::NoAdBundle) {
            const int32_t offset = value - static_cast<int32_t>(IapLogicId::BeginnerBundle);
            data.SetResourceEarnPlacement(static_cast<ResourceEarnPlacement>(
                static_cast<int32_t>(ResourceEarnPlacement::BeginnerBundle) + offset));
        }
        _cacheResourceEarnPlacement = before;
        return;
    }
    if (name.rfind("CoinShower", 0) == 0) {
        int32_t shower = 0;  // 1 to 6
        if (value >= static_cast<int32_t>(IapLogicId::CoinShower1) &&
            value <= static_cast<int32_t>(IapLogicId::CoinShower3))
            shower = 1 + value - static_cast<int32_t>(IapLogicId::CoinShower1);
        else if (value >= static_cast<int32_t>(IapLogicId::CoinShower4) &&
                 value <= static_cast<int32_t>(IapLogicId::CoinShower6))
            shower = 4 + value - static_cast<int32_t>(IapLogicId::CoinShower4);
        if (shower > 0) {
            record->SetPlaceClaimCardPack("coin_shower" + std::to_string(shower));
            data.SetResourceEarnPlacement(static_cast<ResourceEarnPlacement>(
                static_cast<int32_t>(ResourceEarnPlacement::coin_shower1) + shower - 1));
        }
        _cacheResourceEarnPlacement = before;
        return;
    }
    if (_cacheResourceEarnPlacement == ResourceEarnPlacement::none)
        _cacheResourceEarnPlacement = before;
    else
        data.SetResourceEarnPlaceMentNotInvokeAction(_cacheResourceEarnPlacement);
}

void IAPManager::SetRewardAmounts(PurchaseContext& context, const std::map<Reward::Type, int32_t>& amounts) {
    using T = Reward::Type;
    context.coin = AmountOf(amounts, T::Coins);
    context.infiHeart = AmountOf(amounts, T::HeartTime);
    context.hole = AmountOf(amounts, T::AddSlot);
    context.clean = AmountOf(amounts, T::Clean);
    context.basket = AmountOf(amounts, T::MagicBox);
    context.heartBonus = AmountOf(amounts, T::HeartBonus);
    context.caSilver = AmountOf(amounts, T::CASilver);
    context.caAmethyst = AmountOf(amounts, T::CAAmethyst);
    context.caRainbow = AmountOf(amounts, T::CARainbow);
    context.caBronze = AmountOf(amounts, T::CABronze);
    context.caEmerald = AmountOf(amounts, T::CAEmerald);
    context.caRuby = AmountOf(amounts, T::CARuby);
    context.caGold = AmountOf(amounts, T::CAGold);
    context.noAdMinutes = AmountOf(amounts, T::NoAdTime);
    context.rvTicket = AmountOf(amounts, T::RvTicket);
}

void IAPManager::GrantCatalogueRewards(const PurchaseContext& c) {
    GameData* record = GameData::Instance();
    const bool vip = IAPPurchaseHooks::IsVipPassLogicId && IAPPurchaseHooks::IsVipPassLogicId(c.entry.logicId);
    // The placement is read at each grant: a grant may move it.
    const auto packPlacement = [&] { return vip ? c.entry.packName : CurrentPlacementName(); };
    if (c.coin > 0) AddCoin(c.coin, packPlacement());
    if (c.infiHeart > 0) record->AddInfiHeart(c.infiHeart, IAP_REWARD_REASON, CurrentPlacementName());
    if (c.hole > 0) record->AddCount(BoosterType::AddSlot, c.hole, IAP_REWARD_REASON, CurrentPlacementName());
    if (c.clean > 0) record->AddCount(BoosterType::Clean, c.clean, IAP_REWARD_REASON, CurrentPlacementName());
    if (c.basket > 0)
        record->AddCount(BoosterType::MagicBox, c.basket, IAP_REWARD_REASON, CurrentPlacementName());
    using T = Reward::Type;
    const std::pair<T, int32_t> packs[] = {
        {T::CASilver, c.caSilver},   {T::CAAmethyst, c.caAmethyst}, {T::CARainbow, c.caRainbow},
        {T::CABronze, c.caBronze},   {T::CAEmerald, c.caEmerald},   {T::CARuby, c.caRuby},
        {T::CAGold, c.caGold},
    };
    for (const auto& [kind, amount] : packs)
        if (amount > 0 && IAPPurchaseHooks::GrantCardPack) IAPPurchaseHooks::GrantCardPack(kind, amount, IAP_REWARD_REASON);
    if (c.noAdMinutes > 0) NoAdsTime::Grant(c.noAdMinutes, IAP_REWARD_REASON, packPlacement());
    if (c.rvTicket > 0) record->AddRvTicket(c.rvTicket, IAP_REWARD_REASON, packPlacement());
}

void IAPManager::LogAFPurchase(const platform::StoreProduct& product) {
    const float share = static_cast<float>(CV_Data::GetIntData("af_net_IAP_android")) / 100.f;
    const double revenue = product.metadata.localizedPrice.ToDouble() * static_cast<double>(share);
    RuzIRE::AddTrackingEventAppsflyer("af_purchase", {{"af_currency", product.metadata.isoCurrencyCode},
                                                      {"af_revenue", InvariantDouble(revenue)},
                                                      {"af_quantity", "1"},
                                                      {"product_id", product.Id()}});
}

// ------------------------------------------------------------------------ lookups and small ops

bool IAPManager::TryGetProduct(const std::string& id, platform::StoreProduct& product) {
    const platform::StoreProduct* found = nullptr;
    if (_lastProducts) {
        const auto it = std::find_if(_lastProducts->begin(), _lastProducts->end(),
                                     [&](const platform::StoreProduct& p) { return p.Id() == id; });
        if (it != _lastProducts->end()) found = &*it;
    }
    if (!found) {
        if (auto* listener = platform::StoreListener::Instance()) found = listener->FindProduct(id);
    }
    product = found ? *found : platform::StoreProduct{};
    return found && found->hasMetadata;
}

void IAPManager::ResetLastProductsForTests() {
    _lastProducts.reset();
}

void IAPManager::RemoveAds() {
    MediationManager::ShowBanner(false);
    if (GameData* record = GameData::Instance()) record->RemoveAds();
}

void IAPManager::AddCoin(int32_t coin, const std::optional<std::string>& placement) {
    if (GameData* record = GameData::Instance())
        record->AddCoin(coin, IAP_REWARD_REASON, placement ? *placement : CurrentPlacementName());
    if (IAPPurchaseHooks::HoldCoinBar) IAPPurchaseHooks::HoldCoinBar();
}

std::map<Reward::Type, int32_t> IAPManager::GetAllRewardAmounts(const std::vector<Reward>* rewards) {
    std::map<Reward::Type, int32_t> sums;
    if (!rewards) return sums;
    for (const Reward& reward : *rewards) sums[reward.type] += reward.amount;
    return sums;
}

bool IAPManager::TryGetChainOfferStagePurchaseRewards(const std::string& productId,
                                                      std::vector<Reward>& rewards) {
    rewards.clear();
    return IAPPurchaseHooks::ChainOfferStageRewards && IAPPurchaseHooks::ChainOfferStageRewards(productId, rewards);
}

std::vector<Reward> IAPManager::FlattenRewardPreviews(const std::vector<RewardPreview>* previews) {
    std::vector<Reward> out;
    if (!previews) return out;
    for (const RewardPreview& preview : *previews) {
        if (!preview.rewards) continue;
        for (const Reward& reward : *preview.rewards) out.push_back(reward.Clone());
    }
    return out;
}

std::vector<Reward> IAPManager::FilterAllToken(const IAPRewardCatalogSO::Entry& entry) {
    std::vector<Reward> out;
    for (const Reward& reward : entry.rewards)
        if (reward.type == Reward::Type::Event) out.push_back(reward);
    return out;
}

std::string IAPManager::GetPassPurchaseRewardPlacement(const MasterPassPayload* payload) {
    return IAPPurchaseHooks::PassRewardPlacement ? IAPPurchaseHooks::PassRewardPlacement(payload) : std::string();
}

bool IAPManager::IsResotred() const {
    return GameData::GetInt(IAP_AMOUNT_BUY, 0) == 0;
}

void IAPManager::ResetCacheResourceEarnPlaceMent() {
    _cacheResourceEarnPlacement = ResourceEarnPlacement::none;
}
