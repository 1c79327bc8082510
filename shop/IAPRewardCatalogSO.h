#pragma once
// The reward catalogue ("Configs/IAPRewardCatalogSO"): every store product of the game once, with
// its logical pack, shop category, rewards, no-ads flag, name term, discount label, shop order and
// analytics pack name, plus alternative rewards that a feature switches on for a pack while its
// condition holds. Editor data; the switches change in memory only and are never saved.
//
// Offers whose own service grants the purchase (from the offer's configuration) must carry no
// catalogue rewards, or the purchase manager would grant the pack a second time: the asset's
// reader and the catalogue service refuse such rewards with an error (RefuseSelfGrantedRewards).
#include <string>
#include <vector>

#include "framework/events/IapLogicId.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "shop/IapCategory.h"
#include "ui_kit/rewards/Reward.h"

class IAPRewardCatalogSO : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "Configs/IAPRewardCatalogSO";

    // A value: every read hands out a copy (the reward list is copied with it).
    struct Entry {
        std::string productId;
        IapLogicId logicId{};
        IapCategory category{};
        std::vector<Reward> rewards;
        bool removeAds = false;
        std::string localizedTerm;
        int32_t productDiscountPercent = 0;  // below 1 shows no discount
        int32_t displayOrder = 0;            // shop order within Bundle and Coin
        std::string packName;                // analytics pack name; some purchase routes read it

        PLATFORM_RECORD_FRIEND(Entry, productId, logicId, category, rewards, removeAds, localizedTerm,
                               productDiscountPercent, displayOrder, packName)
    };

    // Alternative rewards for a pack, granted instead of the entry's while isChange is set.
    struct EntryRewardChange {
        IapLogicId logicId{};
        bool isChange = false;
        std::vector<Reward> rewards;

        PLATFORM_RECORD_FRIEND(EntryRewardChange, logicId, isChange, rewards)
    };

    std::vector<Entry> entries;
    std::vector<EntryRewardChange> entryRewardChanges;

    PLATFORM_RECORD_FRIEND(IAPRewardCatalogSO, entries, entryRewardChanges)

    // Registers the asset type and its reader (which refuses self-granted rewards after reading).
    static void EnsureRegistered();

    // The first entry in list order with that product id; none answers false and an empty entry.
    bool TryGet(const std::string& productId, Entry& entry) const;
    // Switches every reward change of the pack (all of them, not only the first); logs
    // "<logic id name> True|False" first, also when the pack has no reward change.
    void SetChangeEntry(IapLogicId logicId, bool isChangeValue);
    // rewards starts empty; each switched-on change of the pack replaces it, so the last one in
    // list order wins. Answers whether any was switched on.
    bool TryGetChangeReward(IapLogicId logicId, std::vector<Reward>& rewards) const;

    // The packs whose offer service grants the purchase itself: the piggy bank (buying unlocks
    // the bank's stages, whose claims pay the coins), the dazzling drop, the seasonal
    // offers (Valentine, spring gift, summer offers, secret deal), the starter pack, the newer
    // special deal, the one-plus-one and one-or-all offers, the rotating boost packs and the
    // guaranteed card pack.
    static bool IsSelfGrantedLogicId(IapLogicId logicId);
    // Empties the rewards of every entry and reward change of a self-granted pack, logging an
    // error for each; answers how many lists were refused.
    int RefuseSelfGrantedRewards();
};
