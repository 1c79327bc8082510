#pragma once
// The album: the sets of a season, the collection rewards of its two processes, and the season
// counters. A season is played twice: in the normal process completed sets pay their normal
// rewards and the full collection its normal rewards, after which every card and set is reset
// and the grand process runs with the grand rewards. Ownership lives in device keys built from
// the guids (CardUnitData, CardAlbumData); every setter registers its key with the album's cloud
// record (CardAlbumSaveService).
#include <cstdint>
#include <string>
#include <vector>

#include "events/cards/CardAlbumData.h"
#include "events/cards/CardRarity.h"
#include "events/cards/CardUnitData.h"
#include "platform/json/Record.h"
#include "player_data/cloud/PrefEntry.h"
#include "player_data/record/CardPackType.h"
#include "ui_kit/rewards/Reward.h"

class CardConfigSO;
class PackCardData;

struct RewardCardAlbumSpriteByType {
    Reward::Type type = Reward::Type::Unknown;
    std::string sprite;
};
PLATFORM_RECORD(RewardCardAlbumSpriteByType, type, sprite)

struct CardCollectionSeasonData {
    std::string chestNormal;
    std::string chestGrand;
    std::vector<Reward> normalRewards;
    std::vector<Reward> grandRewards;
};
PLATFORM_RECORD(CardCollectionSeasonData, chestNormal, chestGrand, normalRewards, grandRewards)

struct PastSeasonReward {
    std::string seasonLabel;
    // "dd/MM/yyyy"
    std::string seasonStartDate;
    std::string seasonEndDate;
    std::vector<Reward> normalRewards;
    std::vector<Reward> grandRewards;
};
PLATFORM_RECORD(PastSeasonReward, seasonLabel, seasonStartDate, seasonEndDate, normalRewards, grandRewards)

class CardCollectionAlbum {
  public:
    static constexpr const char* NormalSuffix = "_CANormal";
    static constexpr const char* GrandSuffix = "_CAGrand";
    static constexpr const char* KeyCountOpenCardPack = "Count_Open_Card_Pack_Per_Season";
    static constexpr const char* KeyFirstOpenPackMask = "First_Open_Pack_Mask_Per_Season";

    std::string guid;
    // The icon of each reward type the album screens show (sprite names).
    std::vector<RewardCardAlbumSpriteByType> rewardCardAlbumSpriteData;
    std::vector<CardAlbumData> cardAlbums;
    float ratioNewCardConfig = 2.5f;
    int32_t quantityOpenFullNewCard = 5;
    float pitySetBase = 0.1f;
    float pitySetMax = 0.5f;
    float pityRarityBase = 0.3f;
    float pityRarityMax = 1.f;
    CardCollectionSeasonData cardCollectionOldSeason;
    CardCollectionSeasonData cardCollectionNewSeason;
    std::vector<PastSeasonReward> pastSeasonRewards;
    // Set when the configuration links its parts.
    CardConfigSO* cardConfig = nullptr;

    const std::string& Guid() const { return guid; }
    std::vector<CardAlbumData>& CardAlbumDatas() { return cardAlbums; }
    const std::vector<CardAlbumData>& CardAlbumDatas() const { return cardAlbums; }
    float RatioNewCardConfig() const { return ratioNewCardConfig; }
    int32_t QuantityOpenFullNewCard() const { return quantityOpenFullNewCard; }

    // ---- the two processes ----
    std::string KeyIsClaimNormalReward() const { return guid + NormalSuffix; }
    std::string KeyIsClaimGrandReward() const { return guid + GrandSuffix; }
    int32_t IsClaimNormalRewardInt() const;
    void SetIsClaimNormalRewardInt(int32_t value);
    int32_t IsClaimGrandRewardInt() const;
    void SetIsClaimGrandRewardInt(int32_t value);
    bool IsClaimNormalReward() const { return IsClaimNormalRewardInt() > 0; }
    bool IsClaimGrandReward() const { return IsClaimGrandRewardInt() > 0; }
    bool IsNormalProcess() const { return !IsClaimNormalReward(); }

    int32_t CountAllCard() const;
    int32_t CountCardAchieve() const;
    // Every card owned and the current process's collection reward unclaimed.
    bool CanClaim() const;
    bool IsClaimed() const { return IsClaimNormalReward() && IsClaimGrandReward(); }
    const CardCollectionSeasonData& CurrentSeasonData() const;
    const std::string& ChestReward() const;
    // The collection rewards of the current process (a legacy orphan gets its past season's).
    std::vector<Reward> GetRewards() const;
    const PastSeasonReward* FindPastSeasonReward() const;
    // Grants GetRewards ("reward", "card_mission_home"); then, in the normal process, one batch
    // of the cloud record sets the normal flag and resets every card and set; in the grand
    // process it sets the grand flag.
    void Claim();

    // ---- season counters ----
    int32_t CountOpenCardPack() const;
    void SetCountOpenCardPack(int32_t value);
    int32_t CountOpenCardPackInSeason() const { return CountOpenCardPack(); }
    int32_t FirstOpenPackMask() const;
    void SetFirstOpenPackMask(int32_t value);
    void ForceResetCountOpenCardPack();
    void ForceResetFirstOpenPackMask();
    CardPackType NormalizePackTypeForFirstOpen(CardPackType type) const;
    bool HasOpenedPackTypeInCurrentSeason(CardPackType type) const;
    void MarkPackTypeOpenedInCurrentSeason(CardPackType type);

    // ---- lookups ----
    // 1-based; another value logs an error and answers the first set (nullptr without sets).
    CardAlbumData* GetCardAlbumData(int32_t indexAlbum);
    int32_t GetIndexCardAlbum(const CardAlbumData* album) const;
    CardAlbumData* GetNextCardAlbum(const CardAlbumData* current);
    CardAlbumData* GetPreviousCardAlbum(const CardAlbumData* current);
    CardAlbumData* GetCardAlbumDataByCardUnit(const CardUnitData* card);
    // 0-based; nullptr when either index is out of range.
    CardUnitData* GetCardUnitDataByIndex(int32_t cardAlbumIndex, int32_t cardUnitIndex);
    // All cards in set order, or only the unowned ones.
    std::vector<CardUnitData*> GetListCard(bool getNewCardList);
    void SplitListCardByOwned(std::vector<CardUnitData*>& listNewCard, std::vector<CardUnitData*>& listOwnedCard);
    std::vector<CardUnitData*> GetListCardAchieve();
    // The sprite of the first entry of that type; the type must be configured (an error and the
    // empty name otherwise).
    std::string GetSpriteReward(Reward::Type type) const;
    // False when there is no entry of that type or its sprite is empty.
    bool TryGetSpriteReward(Reward::Type type, std::string& sprite) const;

    // ---- resets ----
    // Every set's ResetData (registered).
    void ResetDataCard();
    // Direct resets before cloud data is applied: counters, every set, both flags.
    void ResetDataSeasonBeforeApplyCloud();
    // One batch of the cloud record (counters, free start pack, cards, flags, dry streaks, stars
    // spent), then CardConfig::AlbumSeasonResetSync is raised, then the new season starts now.
    void ResetSeason();
    // Normal flag, grand flag, the two counters (ints), then each set's entries.
    std::vector<PrefEntry> GetKeySave() const;
    void CheckKey() const;

    // ---- the draw (defined with pack opening) ----
    std::vector<CardUnitData*> GetCardUnitDataByPack(CardPackType type, const PackCardData* data,
                                                     bool consumeFullNewCardBudget);
    CardUnitData* GetOneCardUnitDataByDropChest(float newCardExponent, CardRarity rarity,
                                                const std::vector<CardUnitData*>& excludeCards);
    CardAlbumData* GetAlbumNearestComplete();
    int32_t CountSetCompleted() const;
    float GetCompleteSetRate(CardRarity rarity) const;
    static bool ResolveIsNewCard(bool rolledNewCard, int32_t countNewCard, int32_t countOwnedCard);
};
PLATFORM_RECORD(CardCollectionAlbum, guid, rewardCardAlbumSpriteData, cardAlbums, ratioNewCardConfig,
                quantityOpenFullNewCard, pitySetBase, pitySetMax, pityRarityBase, pityRarityMax,
                cardCollectionOldSeason, cardCollectionNewSeason, pastSeasonRewards)
