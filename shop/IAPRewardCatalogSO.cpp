/*
 * Reads the reward catalogue, answers lookups on it and keeps it free of rewards that would be
 * granted twice. The reader set up by EnsureRegistered fills the asset from JSON and then runs
 * RefuseSelfGrantedRewards, which asks IsSelfGrantedLogicId about each list that holds rewards.
 * The reward changes are switched in place by SetChangeEntry and read back by TryGetChangeReward.
 */
#include "shop/IAPRewardCatalogSO.h"

#include <string_view>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"

namespace {

// Both ends are included and the ids are compared by number, so an id whose value lies between two
// ends belongs to that range.
bool InRange(IapLogicId id, IapLogicId first, IapLogicId last) {
    const auto value = static_cast<int32_t>(id);
    return value >= static_cast<int32_t>(first) && value <= static_cast<int32_t>(last);
}

// Only the reward list is emptied; the entry or change itself stays, so the product can still be
// looked up with its category, term and pack name.
void RefuseRewards(std::vector<Reward>& rewards, IapLogicId logicId, std::string_view what) {
    platform::Debug::LogError("[IAPRewardCatalog] " + std::string(IapLogicIds::Name(logicId)) + ": " +
                              std::string(what) +
                              " carries rewards, but the offer grants its purchase itself; "
                              "the catalogue rewards are refused so the pack is granted once");
    rewards.clear();
}

}  // namespace

void IAPRewardCatalogSO::EnsureRegistered() {
    // The static's initialiser runs once, so repeated calls register the type a single time.
    static const bool registered = [] {
        platform::TypeRegistry::Register<IAPRewardCatalogSO>([](std::string_view json, platform::Object& target) {
            auto& catalog = static_cast<IAPRewardCatalogSO&>(target);
            platform::JsonUtility::FromJsonOverwrite(json, catalog);
            // Has to follow the read, because the JSON is what brings the rewards in.
            catalog.RefuseSelfGrantedRewards();
        });
        return true;
    }();
    (void)registered;
}

bool IAPRewardCatalogSO::TryGet(const std::string& productId, Entry& entry) const {
    for (const Entry& candidate : entries) {
        if (candidate.productId == productId) {
            entry = candidate;
            return true;
        }
    }
    // Clears what an earlier lookup may have left in the caller's entry.
    entry = Entry{};
    return false;
}

void IAPRewardCatalogSO::SetChangeEntry(IapLogicId logicId, bool isChangeValue) {
    platform::Debug::Log(std::string(IapLogicIds::Name(logicId)) + (isChangeValue ? " True" : " False"));
    for (EntryRewardChange& change : entryRewardChanges)
        if (change.logicId == logicId) change.isChange = isChangeValue;
}

bool IAPRewardCatalogSO::TryGetChangeReward(IapLogicId logicId, std::vector<Reward>& rewards) const {
    rewards.clear();
    bool found = false;
    // No early exit, so later changes overwrite earlier ones. A switched-on change with an empty
    // list, such as a refused one, still answers true with no rewards.
    for (const EntryRewardChange& change : entryRewardChanges) {
        if (change.logicId == logicId && change.isChange) {
            rewards = change.rewards;
            found = true;
        }
    }
    return found;
}

// The ranges rest on the numeric order of the ids: renumbering, or adding an id between two ends,
// changes which packs lose their catalogue rewards.
bool IAPRewardCatalogSO::IsSelfGrantedLogicId(IapLogicId logicId) {
    using Id = IapLogicId;
    return InRange(logicId, Id::PiggyBank1, Id::PiggyBank2) ||  // the bank's stage claims pay it
           InRange(logicId, Id::DazzlingDrop1, Id::DazzlingDrop7) ||
           InRange(logicId, Id::ValentineIapSmall, Id::ValentineIapExtraLarge) ||
           InRange(logicId, Id::BloomingGiftNonPayers, Id::BloomingGiftKillerWhales) ||
           InRange(logicId, Id::SpringGiftIap, Id::RecurringOneOrAll) ||  // spring, starter, new deal, 1+1, 1-or-all
           InRange(logicId, Id::SummerOffer1, Id::SecretDeal) ||          // summer offers, boost packs, secret deal
           logicId == Id::CardGuaranteed;
}

// Lists already empty are skipped, so a second pass over the same catalogue logs nothing and
// answers 0. One entry and two changes with rewards for PiggyBank1 answer 3.
int IAPRewardCatalogSO::RefuseSelfGrantedRewards() {
    int refused = 0;
    for (Entry& entry : entries) {
        if (!entry.rewards.empty() && IsSelfGrantedLogicId(entry.logicId)) {
            RefuseRewards(entry.rewards, entry.logicId, "entry \"" + entry.productId + "\"");
            ++refused;
        }
    }
    for (EntryRewardChange& change : entryRewardChanges) {
        if (!change.rewards.empty() && IsSelfGrantedLogicId(change.logicId)) {
            RefuseRewards(change.rewards, change.logicId, "reward change");
            ++refused;
        }
    }
    return refused;
}
