/*
 * Indexes copies of the catalogue entries so that purchases and the shop can look them up without
 * scanning the asset. Init claims the single instance slot, has the asset refuse self-granted
 * rewards, then fills two maps, three category lists and the table of reward extractors. The
 * lookups read only those copies and need Init to have run; before it they find nothing. The slot
 * does not own the service: the destructor just empties it when it still points to the object
 * being destroyed.
 */
#include "shop/IAPRewardCatalogService.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Debug.h"

namespace {

IAPRewardCatalogService* g_instance = nullptr;

}  // namespace

IAPRewardCatalogService* IAPRewardCatalogService::Instance() {
    return g_instance;
}

void IAPRewardCatalogService::ResetInstanceForTests() {
    g_instance = nullptr;
}

IAPRewardCatalogService::~IAPRewardCatalogService() {
    // The run keeps its service to the end; a destroyed one (a test's) must not stay reachable.
    if (g_instance == this) g_instance = nullptr;
}

const std::vector<Reward::Type>& IAPRewardCatalogService::ExtractorTypes() {
    using T = Reward::Type;
    static const std::vector<T> types = {
        T::Coins,    T::HeartTime, T::AddSlot,  T::Clean,  T::MagicBox, T::HeartBonus, T::CABronze, T::CAEmerald,
        T::CASilver, T::CAAmethyst, T::CARuby, T::CAGold, T::CARainbow, T::NoAdTime,  T::RvTicket,
    };
    return types;
}

// The type's numeric value is the index, so the order of the names must follow the type values.
// With 25 names, 0 gives "Coins", 24 gives "NightmareDoubleToken", and 25 or a negative value
// gives "Unknown".
const char* IAPRewardCatalogService::RewardTypeName(Reward::Type type) {
    static constexpr const char* names[] = {
        "Coins",    "HeartTime",  "AddSlot",   "Clean",    "MagicBox", "NoAd",    "Event",   "HeartBonus",
        "Avatar",   "AddBoxTime", "DoubleToken", "Star",   "Badge",    "CASilver", "CAAmethyst", "CARainbow",
        "CABronze", "CAEmerald",  "CARuby",    "CAGold",   "Unknown",  "Frame",   "NoAdTime", "RvTicket",
        "NightmareDoubleToken",
    };
    const auto value = static_cast<int32_t>(type);
    if (value < 0 || value >= static_cast<int32_t>(std::size(names))) return "Unknown";
    return names[value];
}

void IAPRewardCatalogService::Init(IAPRewardCatalogSO* catalogSO) {
    // This also stops a second Init on the same service, which keeps the lookups it already has.
    if (g_instance) {
        platform::Debug::LogWarning("IAPRewardCatalogService already initialized.");
        return;
    }
    // Claimed before the catalogue is checked, so a service without a catalogue still becomes the
    // instance, with empty lookups.
    g_instance = this;
    _byProductId.clear();
    _byLogicId.clear();
    _bundleList.clear();
    _coinList.clear();
    // A new list instead of a clear, so a caller still holding the earlier one from GetByCategory
    // keeps its contents.
    _specialList = std::make_shared<std::vector<Entry>>();

    if (!catalogSO) {
        // No catalogue in the scene: every lookup answers false, so purchases grant nothing.
        platform::Debug::LogError("[IAPRewardCatalogService] No reward catalogue to index.");
    } else {
        // A catalogue made in code has not passed the asset reader's check.
        catalogSO->RefuseSelfGrantedRewards();
        for (const Entry& entry : catalogSO->entries) {
            // The last entry with a duplicate key wins in the maps; the lists keep every entry.
            _byProductId[entry.productId] = entry;
            // Two products that share a logic id are both found by product id, but only the later
            // one by logic id.
            _byLogicId[entry.logicId] = entry;
            // An entry of another category joins no list and is reachable through the maps alone.
            switch (entry.category) {
                case IapCategory::Special: _specialList->push_back(entry); break;
                case IapCategory::Bundle: _bundleList.push_back(entry); break;
                case IapCategory::Coin: _coinList.push_back(entry); break;
                default: break;
            }
        }
    }

    // Built without a catalogue too, so the per-entry amounts still carry every extractor key,
    // each with 0.
    _rewardExtractors.clear();
    for (Reward::Type type : ExtractorTypes())
        _rewardExtractors[type] = [type](const Entry& entry) { return GetRewardAmount(entry, type); };
}

bool IAPRewardCatalogService::TryGetByProductId(const std::string& productId, Entry& entry) const {
    const auto found = _byProductId.find(productId);
    entry = found == _byProductId.end() ? Entry{} : found->second;
    return found != _byProductId.end();
}

// A miss overwrites the caller's entry with an empty one, as the product id lookup does.
bool IAPRewardCatalogService::TryGetByLogicId(IapLogicId logicId, Entry& entry) const {
    const auto found = _byLogicId.find(logicId);
    entry = found == _byLogicId.end() ? Entry{} : found->second;
    return found != _byLogicId.end();
}

std::shared_ptr<std::vector<IAPRewardCatalogService::Entry>> IAPRewardCatalogService::GetByCategory(
    IapCategory category) const {
    const std::vector<Entry>* source = nullptr;
    switch (category) {
        // Returned without sorting or copying: what a caller changes in this list, every later
        // caller sees.
        case IapCategory::Special: return _specialList;
        case IapCategory::Bundle: source = &_bundleList; break;
        case IapCategory::Coin: source = &_coinList; break;
        default: return nullptr;
    }
    auto sorted = std::make_shared<std::vector<Entry>>(*source);
    // The sort must be stable to keep ties in catalogue order: A(2), B(1), C(1) becomes B, C, A.
    std::stable_sort(sorted->begin(), sorted->end(),
                     [](const Entry& a, const Entry& b) { return a.displayOrder < b.displayOrder; });
    return sorted;
}

int32_t IAPRewardCatalogService::GetRewardAmount(const Entry& entry, Reward::Type type) {
    // Stops at the first match: Coins 100 followed by Coins 50 gives 100, while the summing
    // overload below gives 150.
    for (const Reward& reward : entry.rewards)
        if (reward.type == type) return reward.amount;
    return 0;
}

// A 0 may mean an unknown product or an entry without that type; use TryGetByProductId to tell
// them apart.
int32_t IAPRewardCatalogService::GetAmountByProduct(const std::string& productId, Reward::Type type) const {
    Entry entry;
    return TryGetByProductId(productId, entry) ? GetRewardAmount(entry, type) : 0;
}

std::map<Reward::Type, int32_t> IAPRewardCatalogService::GetAllRewardAmounts(const Entry& entry) const {
    std::map<Reward::Type, int32_t> amounts;
    // A reward whose type is not among the extractor types gets no key here, even when the entry
    // carries it.
    for (const auto& [type, extract] : _rewardExtractors) amounts[type] = extract(entry);
    return amounts;
}

std::map<Reward::Type, int32_t> IAPRewardCatalogService::GetAllRewardAmounts(
    const std::vector<Reward>& rewards) const {
    std::map<Reward::Type, int32_t> amounts;
    for (const Reward& reward : rewards) {
        platform::Debug::Log(std::string(RewardTypeName(reward.type)) + " " + std::to_string(reward.amount));
        // Saturated rather than wrapped: a sum past the 32-bit range must not turn into a negative grant.
        const int64_t sum = static_cast<int64_t>(amounts[reward.type]) + reward.amount;
        // 2,000,000,000 twice sums to 4,000,000,000 in 64 bits and is stored as 2,147,483,647. The
        // clamp runs after each reward, so the next addition starts from the limited total.
        amounts[reward.type] = static_cast<int32_t>(
            std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    return amounts;
}
