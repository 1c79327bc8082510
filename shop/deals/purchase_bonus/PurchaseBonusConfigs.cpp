/*
 * Turns the purchase-bonus JSON asset into strategies and answers lookups on them by set and by
 * tier. Load registers ReadConfigs as the asset's reader; it parses both strategy lists, stores
 * them and calls OnValidate, which rebuilds the set tables. Each strategy fills its own tier
 * tables on first use. Both kinds of table hold plain pointers into the vectors, so after a change
 * to a list or a stage array the caches must be dropped before the next lookup. The purchase-bonus
 * payload decides whether the normal or the card-album list is current.
 */
#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/kit/KitResource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/Sprite.h"
#include "shop/deals/purchase_bonus/PurchaseBonusPayload.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"

namespace {

using nlohmann::json;

platform::GameObject* LoadTemplate(const std::string& path) {
    return ResourcesAssetCache<platform::GameObject>::Load(path, nullptr);
}

// A missing or null key leaves the field at its default. A value of the wrong type makes get
// throw, which ends the whole parse in ReadConfigs instead of skipping one field.
template <class T>
void ReadField(const json& object, const char* key, T& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    out = it->get<T>();
}

void ReadBase(const json& object, PurchaseBonusStageBase& stage) {
    ReadField(object, "set", stage.set);
    // Entries without a tier all keep the same default, so within one array they collide and
    // FillTable keeps just the first.
    ReadField(object, "tier", stage.tier);
}

// A missing (or null) array stays absent: the strategy logs it and behaves as empty.
template <class Stage, class ReadOne>
std::optional<std::vector<Stage>> ReadStages(const json& object, const char* key, ReadOne readOne) {
    const auto it = object.find(key);
    // A value that is not an array counts as absent too. An empty array is different: it gives a
    // present, empty vector, and FillTable answers the two cases differently.
    if (it == object.end() || !it->is_array()) return std::nullopt;
    std::vector<Stage> stages;
    for (const json& entry : *it) {
        // An empty entry has nothing to key: dropped.
        if (!entry.is_object()) continue;
        Stage stage;
        ReadBase(entry, stage);
        readOne(entry, stage);
        stages.push_back(std::move(stage));
    }
    return stages;
}

PurchaseBonusStrategy ReadStrategy(const json& object) {
    PurchaseBonusStrategy strategy;
    ReadField(object, "set", strategy.set);
    strategy.stages = ReadStages<PurchaseBonusPopupTierStage>(
        object, "stages", [](const json& e, PurchaseBonusPopupTierStage& s) {
            ReadField(e, "headerResourcePath", s.headerResourcePath);
            ReadField(e, "bodyResourcePath", s.bodyResourcePath);
        });
    strategy.rewardStages = ReadStages<PurchaseBonusRewardStage>(
        object, "rewardStages", [](const json& e, PurchaseBonusRewardStage& s) {
            ReadField(e, "productId", s.productId);
            ReadField(e, "packName", s.packName);
            ReadField(e, "discount", s.discount);
            ReadField(e, "chestIconResourcePath", s.chestIconResourcePath);
            const auto rewards = e.find("rewards");
            if (rewards != e.end() && rewards->is_array()) {
                // Made present before the loop, so an empty "rewards" array stays distinct from a
                // missing one; ToString prints "null" only for the missing one.
                s.rewards.emplace();
                // FromJson takes text, so the parsed node is written back to a string first.
                for (const json& preview : *rewards) s.rewards->push_back(RewardPreview::FromJson(preview.dump()));
            }
        });
    strategy.homeIconStages = ReadStages<PurchaseBonusHomeIconStage>(
        object, "homeIconStages",
        [](const json& e, PurchaseBonusHomeIconStage& s) { ReadField(e, "iconResourcePath", s.iconResourcePath); });
    strategy.shopBannerStages = ReadStages<PurchaseBonusShopBannerStage>(
        object, "shopBannerStages", [](const json& e, PurchaseBonusShopBannerStage& s) {
            ReadField(e, "bannerResourcePath", s.bannerResourcePath);
        });
    return strategy;
}

std::optional<std::vector<PurchaseBonusStrategy>> ReadStrategies(const json& root, const char* key) {
    const auto it = root.find(key);
    if (it == root.end() || !it->is_array()) return std::nullopt;
    std::vector<PurchaseBonusStrategy> list;
    for (const json& entry : *it)
        if (entry.is_object()) list.push_back(ReadStrategy(entry));
    return list;
}

// Keys present replace their list; a malformed asset keeps what the object had and logs why.
void ReadConfigs(std::string_view text, platform::Object& target) {
    auto& configs = static_cast<PurchaseBonusConfigs&>(target);
    try {
        const json root = json::parse(text);
        if (!root.is_object()) throw std::runtime_error("the asset is not an object");
        // Both lists are read into locals before either is stored. If the second one throws, the
        // first has not yet replaced anything and the object keeps its old pair.
        auto strategies = ReadStrategies(root, "strategies");
        auto caStrategies = ReadStrategies(root, "caStrategies");
        // The test is for the key, not for a usable value: "strategies": null clears the old list,
        // which OnValidate then makes an empty one, while leaving the key out keeps the old list.
        if (root.contains("strategies")) configs.strategies = std::move(strategies);
        if (root.contains("caStrategies")) configs.caStrategies = std::move(caStrategies);
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[PurchaseBonus] the configuration could not be read: ") + error.what());
        return;
    }
    // The moved-in vectors have new elements, so set tables built earlier would point at
    // strategies that are gone. This call replaces them before anyone can look up.
    configs.OnValidate();
}

const std::vector<PurchaseBonusStrategy>& EmptyStrategies() {
    static const std::vector<PurchaseBonusStrategy> empty;
    return empty;
}

// Indexes stages by tier, with pointers into the array. There are three outcomes: an absent array
// logs the error and gives an empty table, an array without stages gives null, and otherwise the
// table has at least one entry. `order`, when passed, receives the kept stages in array order.
template <class Stage>
std::unique_ptr<PurchaseBonusStrategy::TierTable<Stage>> FillTable(const std::optional<std::vector<Stage>>& array,
                                                                   const char* missingError,
                                                                   std::vector<const Stage*>* order = nullptr) {
    auto table = std::make_unique<PurchaseBonusStrategy::TierTable<Stage>>();
    if (!array) {
        platform::Debug::LogError(missingError);
        return table;
    }
    for (const Stage& stage : *array) {
        // The first stage of a tier wins, silently.
        if (!table->emplace(stage.tier, &stage).second) continue;
        if (order) order->push_back(&stage);
    }
    if (table->empty()) return nullptr;
    return table;
}

std::string Line(const std::string& label, const std::string& value) { return label + value + "\n"; }

std::string BaseText(const PurchaseBonusStageBase& stage) {
    return Line("Set: ", std::to_string(stage.set)) + Line("Tier: ", std::to_string(stage.tier));
}

}  // namespace

// ---- stages ----

platform::GameObject* PurchaseBonusPopupTierStage::Header() const { return LoadTemplate(headerResourcePath); }
platform::GameObject* PurchaseBonusPopupTierStage::Body() const { return LoadTemplate(bodyResourcePath); }
std::string PurchaseBonusPopupTierStage::ToString() const {
    return BaseText(*this) + Line("HeaderPath: ", headerResourcePath) + Line("BodyPath: ", bodyResourcePath);
}

platform::GameObject* PurchaseBonusHomeIconStage::Icon() const { return LoadTemplate(iconResourcePath); }
std::string PurchaseBonusHomeIconStage::ToString() const { return BaseText(*this) + Line("IconPath: ", iconResourcePath); }

platform::GameObject* PurchaseBonusShopBannerStage::Banner() const { return LoadTemplate(bannerResourcePath); }
std::string PurchaseBonusShopBannerStage::ToString() const {
    return BaseText(*this) + Line("BannerPath: ", bannerResourcePath);
}

platform::Sprite* PurchaseBonusRewardStage::ChestIcon() const {
    return ResourcesAssetCache<platform::Sprite>::Load(chestIconResourcePath, nullptr);
}

// The shared empty vector is static so that the returned reference stays valid when the stage has
// no list.
const std::vector<RewardPreview>& PurchaseBonusRewardStage::Rewards() const {
    static const std::vector<RewardPreview> none;
    return rewards ? *rewards : none;
}

// Sums the rewards of all previews by type, in the order each type first appears: Coins 100,
// HeartTime 30, Coins 50 become Coins 150, HeartTime 30. False means nothing was collected, and
// `out` is then empty. The other reward getters, apart from those for chests, build on this
// result.
bool PurchaseBonusRewardStage::TryAggregateRewards(std::vector<Reward>& out) const {
    out.clear();
    if (!rewards) return false;
    for (const RewardPreview& preview : *rewards) {
        if (!preview.rewards) continue;
        for (const Reward& reward : *preview.rewards) {
            auto it = std::find_if(out.begin(), out.end(), [&](const Reward& r) { return r.type == reward.type; });
            // The first reward of a type also settles the eventId of the sum; later ones add only
            // their amount.
            if (it == out.end())
                out.push_back(Reward(reward.type, reward.amount, reward.eventId));
            else
                it->amount += reward.amount;
        }
    }
    return !out.empty();
}

bool PurchaseBonusRewardStage::TryAggregateRewardMap(std::map<Reward::Type, int32_t>& map) const {
    map.clear();
    std::vector<Reward> summed;
    if (!TryAggregateRewards(summed)) return false;
    // Each type occurs once in the summed list, so this assignment never overwrites an earlier
    // amount.
    for (const Reward& reward : summed) map[reward.type] = reward.amount;
    return !map.empty();
}

// Looks at the total of a type, not at single rewards, so it can stop at the first match. A total
// of zero or less counts as not having the reward, and `amount` is then 0.
bool PurchaseBonusRewardStage::TryGetAmount(Reward::Type type, int32_t& amount) const {
    amount = 0;
    std::vector<Reward> summed;
    if (!TryAggregateRewards(summed)) return false;
    for (const Reward& reward : summed) {
        if (reward.type != type) continue;
        if (reward.amount <= 0) return false;
        amount = reward.amount;
        return true;
    }
    return false;
}

bool PurchaseBonusRewardStage::TryGetCoins(int32_t& amount) const { return TryGetAmount(Reward::Type::Coins, amount); }
bool PurchaseBonusRewardStage::TryGetHeartTime(int32_t& amount) const {
    return TryGetAmount(Reward::Type::HeartTime, amount);
}
// Scissors are read from the MagicBox reward type, and TryGetHammer below reads AddSlot; the
// method names do not match the enum names.
bool PurchaseBonusRewardStage::TryGetScissors(int32_t& amount) const {
    return TryGetAmount(Reward::Type::MagicBox, amount);
}
bool PurchaseBonusRewardStage::TryGetClean(int32_t& amount) const { return TryGetAmount(Reward::Type::Clean, amount); }
bool PurchaseBonusRewardStage::TryGetHammer(int32_t& amount) const {
    return TryGetAmount(Reward::Type::AddSlot, amount);
}

// Gives the first card-pack type in order of appearance with its summed amount. Further card-pack
// types in the same stage are not reported. On failure `reward` is a default one.
bool PurchaseBonusRewardStage::TryGetCardRewards(Reward& reward) const {
    reward = Reward();
    std::vector<Reward> summed;
    if (!TryAggregateRewards(summed)) return false;
    for (const Reward& entry : summed) {
        if (!RewardTypeCardExtension::IsCardPackRewardType(entry.type)) continue;
        reward = entry;
        return true;
    }
    return false;
}

bool PurchaseBonusRewardStage::TryGetChestPreviews(std::vector<RewardPreview>& previews) const {
    previews.clear();
    if (!rewards) return false;
    for (const RewardPreview& preview : *rewards)
        if (preview.IsChest()) previews.push_back(preview.Clone());
    return !previews.empty();
}

// The index counts chests only: with previews coins, chest A, chest B, index 1 is chest B. On a
// bad index or no chests `preview` is left as the caller passed it, unlike the amount getters,
// which reset their output.
bool PurchaseBonusRewardStage::TryGetChestPreviews(int32_t index, RewardPreview& preview) const {
    std::vector<RewardPreview> previews;
    if (!TryGetChestPreviews(previews) || index < 0 || index >= static_cast<int32_t>(previews.size())) return false;
    preview = previews[static_cast<size_t>(index)].Clone();
    return true;
}

std::string PurchaseBonusRewardStage::ToString() const {
    std::string text = BaseText(*this) + Line("ProductId: ", productId) + Line("PackName: ", packName) +
                       Line("Discount: ", std::to_string(discount)) +
                       Line("ChestIconPath: ", chestIconResourcePath) + "Rewards:\n";
    if (!rewards) return text + "null\n";
    for (const RewardPreview& preview : *rewards) text += preview.ToJson() + "\n";
    return text;
}

// ---- strategy ----

PurchaseBonusStrategy::PurchaseBonusStrategy(const PurchaseBonusStrategy& other)
    : set(other.set),
      stages(other.stages),
      rewardStages(other.rewardStages),
      homeIconStages(other.homeIconStages),
      shopBannerStages(other.shopBannerStages) {}

// Copies the configuration but not the tables, because the other object's tables point into its
// own arrays. This object's tables point into the arrays just replaced, so they are dropped and
// filled again on the next lookup.
PurchaseBonusStrategy& PurchaseBonusStrategy::operator=(const PurchaseBonusStrategy& other) {
    if (this == &other) return *this;
    set = other.set;
    stages = other.stages;
    rewardStages = other.rewardStages;
    homeIconStages = other.homeIconStages;
    shopBannerStages = other.shopBannerStages;
    InvalidateCache();
    return *this;
}

// Fills all four tables in one go, whichever accessor asked first. It is const because the tables
// are only a cache over the stage arrays. An absent array logs its error here, not while the asset
// is read.
void PurchaseBonusStrategy::SetUpDictionaries() const {
    // FillTable appends to this list, so without the clear a second build would list every reward
    // stage twice.
    rewardOrder_.clear();
    popupTable_ = FillTable(stages, "Stages array is null. Please check the configuration.");
    rewardTable_ = FillTable(rewardStages, "RewardStages array is null. Please check the configuration.", &rewardOrder_);
    homeIconTable_ = FillTable(homeIconStages, "HomeIconStages array is null. Please check the configuration.");
    shopBannerTable_ =
        FillTable(shopBannerStages, "ShopBannerStages array is null. Please check the configuration.");
    built_ = true;
}

// Must run after any change to the stage arrays, since growing or replacing a vector moves the
// stages that the tables point to.
void PurchaseBonusStrategy::InvalidateCache() const {
    popupTable_.reset();
    rewardTable_.reset();
    homeIconTable_.reset();
    shopBannerTable_.reset();
    rewardOrder_.clear();
    built_ = false;
}

// Null means the array is present but has no stages; an absent array gives an empty table instead.
// The strategy owns the table. The next three accessors work the same way.
const PurchaseBonusStrategy::TierTable<PurchaseBonusPopupTierStage>* PurchaseBonusStrategy::PopupStages() const {
    if (!popupTable_) SetUpDictionaries();
    return popupTable_.get();
}

const PurchaseBonusStrategy::TierTable<PurchaseBonusRewardStage>* PurchaseBonusStrategy::RewardStages() const {
    if (!rewardTable_) SetUpDictionaries();
    return rewardTable_.get();
}

const PurchaseBonusStrategy::TierTable<PurchaseBonusHomeIconStage>* PurchaseBonusStrategy::HomeIconStages() const {
    if (!homeIconTable_) SetUpDictionaries();
    return homeIconTable_.get();
}

const PurchaseBonusStrategy::TierTable<PurchaseBonusShopBannerStage>* PurchaseBonusStrategy::ShopBannerStages() const {
    if (!shopBannerTable_) SetUpDictionaries();
    return shopBannerTable_.get();
}

const std::vector<const PurchaseBonusRewardStage*>& PurchaseBonusStrategy::RewardStagesInOrder() const {
    // The order list is filled together with the reward table, so the table's presence tells
    // whether the list is ready.
    if (!rewardTable_) SetUpDictionaries();
    return rewardOrder_;
}

bool PurchaseBonusStrategy::TryGetRewardStages(const TierTable<PurchaseBonusRewardStage>*& table) const {
    table = RewardStages();
    // True says that a table exists, not that it has entries: an absent reward array still yields
    // an empty table.
    return table != nullptr;
}

std::string PurchaseBonusStrategy::ToString() const {
    std::string text = Line("Set: ", std::to_string(set));
    if (rewardStages)
        for (const PurchaseBonusRewardStage& stage : *rewardStages) text += stage.ToString();
    return text;
}

// ---- configuration ----

void PurchaseBonusConfigs::EnsureRegistered() {
    // A function-local static runs its initializer once, so repeated calls register the reader a
    // single time.
    static const bool registered = [] {
        platform::TypeRegistry::Register<PurchaseBonusConfigs>(&ReadConfigs);
        return true;
    }();
    (void)registered;
}

PurchaseBonusConfigs* PurchaseBonusConfigs::Load() {
    // The reader has to be known before the asset is loaded, because it is what fills the object
    // from the asset's text.
    EnsureRegistered();
    return platform::Resources::Load<PurchaseBonusConfigs>(Path);
}

const std::vector<PurchaseBonusStrategy>& PurchaseBonusConfigs::Strategies() const {
    return strategies ? *strategies : EmptyStrategies();
}

int32_t PurchaseBonusConfigs::TotalSets() const {
    return strategies ? static_cast<int32_t>(strategies->size()) : 0;
}

// Without a payload the normal list is used. There is no fall back to the other list: if the
// chosen one is absent the result is null. The pointer leads to the live list, so a caller that
// changes it has to call OnValidate afterwards.
std::vector<PurchaseBonusStrategy>* PurchaseBonusConfigs::GetCurrentStrategies() {
    const auto payload = PurchaseBonusService::FindPayLoad();
    if (payload && payload->isShowRewardCardAlbum) return caStrategies ? &*caStrategies : nullptr;
    return strategies ? &*strategies : nullptr;
}

// Searches only the list the payload selects, so a set present just in the other list gives a
// warning and null. BuildStrategyLookupOrder is the one that covers both lists.
PurchaseBonusStrategy* PurchaseBonusConfigs::GetStrategyBySet(int32_t set) {
    BuildCache();
    const auto payload = PurchaseBonusService::FindPayLoad();
    const SetTable* table =
        payload && payload->isShowRewardCardAlbum ? _caStrategiesBySet.get() : _strategiesBySet.get();
    if (table) {
        const auto it = table->find(set);
        if (it != table->end() && it->second) return it->second;
    }
    platform::Debug::LogWarning("No PurchaseBonusStrategy found for Set ID '" + std::to_string(set) +
                                "'. Returning null.");
    return nullptr;
}

// Maps set to strategy, the first of a duplicated set winning with a warning for each later one.
// An absent list gives an empty table, not null, so BuildCache does not build it again on every
// call.
std::unique_ptr<PurchaseBonusConfigs::SetTable> PurchaseBonusConfigs::BuildTable(
    std::vector<PurchaseBonusStrategy>* array) {
    auto table = std::make_unique<SetTable>();
    if (!array) return table;
    for (PurchaseBonusStrategy& strategy : *array) {
        if (!table->emplace(strategy.Set(), &strategy).second)
            platform::Debug::LogWarning("Duplicate PurchaseBonusStrategy Set ID '" + std::to_string(strategy.Set()) +
                                        "' found. Ignoring duplicate.");
    }
    return table;
}

// Builds only the tables that are not there yet, which makes repeated calls cheap but also blind
// to changed lists; OnValidate resets the tables for that.
void PurchaseBonusConfigs::BuildCache() {
    if (!_strategiesBySet) _strategiesBySet = BuildTable(strategies ? &*strategies : nullptr);
    if (!_caStrategiesBySet) _caStrategiesBySet = BuildTable(caStrategies ? &*caStrategies : nullptr);
}

// Appends one list's strategies with the preferred set in front and the rest in array order: sets
// 1, 2, 3 with 2 preferred give 2, 1, 3. An unknown preferred set just leaves the array order.
void PurchaseBonusConfigs::AppendStrategies(std::vector<PurchaseBonusStrategy*>& list,
                                            std::vector<PurchaseBonusStrategy>* table, const SetTable* bySet,
                                            int32_t preferredSet) {
    if (!table || !bySet) return;
    const auto listed = [&](const PurchaseBonusStrategy* s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    };
    if (const auto it = bySet->find(preferredSet); it != bySet->end() && it->second && !listed(it->second))
        list.push_back(it->second);
    // Table order is the array's order, each set once (the first of a duplicated set).
    for (PurchaseBonusStrategy& strategy : *table) {
        if (strategy.Set() == preferredSet) continue;
        const auto it = bySet->find(strategy.Set());
        // For sets 1, 2, 1 the table points at the first strategy of set 1, so the last one fails
        // the pointer comparison and is left out.
        if (it == bySet->end() || it->second != &strategy || listed(&strategy)) continue;
        list.push_back(&strategy);
    }
}

// Gives both lists in the order to try them, the preferred list first as a whole. With normal sets
// 1, 2, album sets 2, 3, preferred set 2 and the album preferred, the result is album 2, album 3,
// normal 2, normal 1. Entries are compared by pointer, so one set number may appear once from each
// list.
std::vector<PurchaseBonusStrategy*> PurchaseBonusConfigs::BuildStrategyLookupOrder(int32_t preferredSet,
                                                                                   bool preferCardAlbum) {
    BuildCache();
    std::vector<PurchaseBonusStrategy>* normal = strategies ? &*strategies : nullptr;
    std::vector<PurchaseBonusStrategy>* cardAlbum = caStrategies ? &*caStrategies : nullptr;
    std::vector<PurchaseBonusStrategy*> list;
    if (preferCardAlbum) {
        AppendStrategies(list, cardAlbum, _caStrategiesBySet.get(), preferredSet);
        AppendStrategies(list, normal, _strategiesBySet.get(), preferredSet);
    } else {
        AppendStrategies(list, normal, _strategiesBySet.get(), preferredSet);
        AppendStrategies(list, cardAlbum, _caStrategiesBySet.get(), preferredSet);
    }
    return list;
}

// Brings the object back to a consistent state after its lists change. Absent lists become empty
// ones, the set tables are rebuilt at once, and each strategy's tier tables are dropped to be
// filled on first use.
void PurchaseBonusConfigs::OnValidate() {
    if (!strategies) strategies.emplace();
    if (!caStrategies) caStrategies.emplace();
    // BuildCache skips a table that exists, so both must be reset first or the old pointers would
    // survive.
    _strategiesBySet.reset();
    _caStrategiesBySet.reset();
    for (const PurchaseBonusStrategy& strategy : *strategies) strategy.InvalidateCache();
    for (const PurchaseBonusStrategy& strategy : *caStrategies) strategy.InvalidateCache();
    BuildCache();
}
