/*
 * Tracks a season's progress in integer device keys and works out from them which collection
 * reward is due and which cards are owned. The normal flag steers everything: while it is 0 the
 * album works toward the normal reward, and once Claim sets it the same checks read the grand
 * flag. Ordinary setters store a value and then register its key with the save service, while the
 * ForceReset methods only store. Lookups return pointers into the cardAlbums vectors and match by
 * address, so those vectors must not be resized while such pointers are in use. ResetSeason clears
 * the progress and stamps a new start time.
 */
#include "events/cards/CardCollectionAlbum.h"

#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"

namespace {
const CardCollectionSeasonData kNoSeason{};
const std::string kNoSprite;

// Fallback for lookups that answer with a set even when nothing matched. The result points into
// the vector, and is null when there are no sets.
template <class Albums>
auto* FirstOrNull(Albums& albums) {
    return albums.empty() ? nullptr : &albums.front();
}
}  // namespace

// A key that was never written reads as 0, which counts as unclaimed, so a new player starts in
// the normal process.
int32_t CardCollectionAlbum::IsClaimNormalRewardInt() const { return GameData::GetInt(KeyIsClaimNormalReward(), 0); }
int32_t CardCollectionAlbum::IsClaimGrandRewardInt() const { return GameData::GetInt(KeyIsClaimGrandReward(), 0); }

// Writing 1 also moves the album into the grand process, because IsNormalProcess is the negation
// of this flag; writing 0 moves it back.
void CardCollectionAlbum::SetIsClaimNormalRewardInt(int32_t value) {
    GameData::SetInt(KeyIsClaimNormalReward(), value);
    CardAlbumSaveService::SaveListKeyChange({PrefEntry(KeyIsClaimNormalReward(), PrefValueType::Int)});
}

void CardCollectionAlbum::SetIsClaimGrandRewardInt(int32_t value) {
    GameData::SetInt(KeyIsClaimGrandReward(), value);
    CardAlbumSaveService::SaveListKeyChange({PrefEntry(KeyIsClaimGrandReward(), PrefValueType::Int)});
}

int32_t CardCollectionAlbum::CountAllCard() const {
    int32_t count = 0;
    for (const CardAlbumData& set : cardAlbums) count += static_cast<int32_t>(set.cardUnitDatas.size());
    return count;
}

int32_t CardCollectionAlbum::CountCardAchieve() const {
    int32_t count = 0;
    for (const CardAlbumData& set : cardAlbums) count += set.CountAchieveCard();
    return count;
}

// With 90 cards in the sets and 89 owned the answer is false; at 90 the flag of the current
// process decides. A normal claim resets the cards, so all 90 must be owned again before the grand
// reward is due.
bool CardCollectionAlbum::CanClaim() const {
    if (CountCardAchieve() != CountAllCard()) return false;
    return IsNormalProcess() ? !IsClaimNormalReward() : !IsClaimGrandReward();
}

// Chosen by when this album was started, not by today's date: an album begun before the new season
// keeps the old season's chests and rewards until ResetSeason stamps a later start.
const CardCollectionSeasonData& CardCollectionAlbum::CurrentSeasonData() const {
    return CardConfigSO::InforRewardInOldEvent() ? cardCollectionOldSeason : cardCollectionNewSeason;
}

const std::string& CardCollectionAlbum::ChestReward() const {
    return IsNormalProcess() ? CurrentSeasonData().chestNormal : CurrentSeasonData().chestGrand;
}

// Searches with the stored album start, not the current time, and returns the first entry that
// holds it. The pointer leads into pastSeasonRewards; null means no player record or no matching
// entry.
const PastSeasonReward* CardCollectionAlbum::FindPastSeasonReward() const {
    GameData* data = GameData::Instance();
    if (!data) return nullptr;
    const int64_t t = data->TimeStartPlayCardAlbumEvent().Ticks();
    for (const PastSeasonReward& entry : pastSeasonRewards) {
        platform::DateTime start;
        platform::DateTime end;
        // An entry whose dates do not parse is passed over, so it cannot keep a later entry from
        // matching.
        if (!CardConfigSO::TryParseFixedDate(entry.seasonStartDate, start) ||
            !CardConfigSO::TryParseFixedDate(entry.seasonEndDate, end))
            continue;
        // The start date counts and the end date does not, so one season may end on the date the
        // next begins without both matching.
        if (t >= start.Ticks() && t < end.Ticks()) return &entry;
    }
    return nullptr;
}

// Returns a copy, so the list stays usable after a claim has changed the flags. A legacy orphan is
// looked up among the past seasons first; if no entry covers its start, the error is logged and
// the old season's list is paid instead of nothing.
std::vector<Reward> CardCollectionAlbum::GetRewards() const {
    const bool normal = IsNormalProcess();
    if (cardConfig && cardConfig->IsLegacySeasonOrphan()) {
        if (const PastSeasonReward* past = FindPastSeasonReward()) return normal ? past->normalRewards : past->grandRewards;
        GameData* data = GameData::Instance();
        const std::string start = data ? data->TimeStartPlayCardAlbumEvent().ToString("dd/MM/yyyy") : std::string();
        platform::Debug::LogError("CardCollectionAlbum: no past-season reward holds the album start " + start +
                                  "; add a past-season entry for it. The old season's rewards are used");
        return normal ? cardCollectionOldSeason.normalRewards : cardCollectionOldSeason.grandRewards;
    }
    return normal ? CurrentSeasonData().normalRewards : CurrentSeasonData().grandRewards;
}

void CardCollectionAlbum::Claim() {
    // Read once before anything changes: setting the normal flag flips IsNormalProcess, and the
    // branch below must still follow the process that was just completed. CanClaim is not checked
    // here, so callers have to do it first.
    const bool normal = IsNormalProcess();
    if (cardConfig) {
        for (const Reward& reward : GetRewards()) cardConfig->CollectReward(reward, "reward", "card_mission_home");
    }
    if (normal) {
        // The flag and the card reset belong together. With the flag set and the cards still
        // complete, CanClaim would at once report the grand reward as due.
        CardAlbumSaveService::BatchSave([this] {
            SetIsClaimNormalRewardInt(1);
            ResetDataCard();
        });
    } else {
        SetIsClaimGrandRewardInt(1);
    }
}

int32_t CardCollectionAlbum::CountOpenCardPack() const { return GameData::GetInt(KeyCountOpenCardPack, 0); }

void CardCollectionAlbum::SetCountOpenCardPack(int32_t value) {
    GameData::SetInt(KeyCountOpenCardPack, value);
    CardAlbumSaveService::SaveListKeyChange({PrefEntry(KeyCountOpenCardPack, PrefValueType::Int)});
}

int32_t CardCollectionAlbum::FirstOpenPackMask() const { return GameData::GetInt(KeyFirstOpenPackMask, 0); }

void CardCollectionAlbum::SetFirstOpenPackMask(int32_t value) {
    GameData::SetInt(KeyFirstOpenPackMask, value);
    CardAlbumSaveService::SaveListKeyChange({PrefEntry(KeyFirstOpenPackMask, PrefValueType::Int)});
}

// These store the zero without registering the key, unlike the setters above, so the reset before
// cloud data is applied does not enter these counters as changes to save.
void CardCollectionAlbum::ForceResetCountOpenCardPack() { GameData::SetInt(KeyCountOpenCardPack, 0); }
void CardCollectionAlbum::ForceResetFirstOpenPackMask() { GameData::SetInt(KeyFirstOpenPackMask, 0); }

CardPackType CardCollectionAlbum::NormalizePackTypeForFirstOpen(CardPackType type) const {
    return cardConfig ? cardConfig->NormalizeCardPackVisualType(type) : type;
}

// The normalized type's number is its bit position, so type 4 tests 1 << 4 = 16. Numbers outside 0
// to 30 have no bit and count as already opened; stopping at 30 leaves the sign bit of the int32_t
// alone.
bool CardCollectionAlbum::HasOpenedPackTypeInCurrentSeason(CardPackType type) const {
    const auto n = static_cast<int32_t>(NormalizePackTypeForFirstOpen(type));
    if (n < 0 || n > 30) return true;
    return (FirstOpenPackMask() & (1 << n)) != 0;
}

// Normalizes like the query above, so both use the same bit. Mask 5 with type 3 becomes 5 | 8 =
// 13; marking a type again, or one without a bit, saves the mask unchanged.
void CardCollectionAlbum::MarkPackTypeOpenedInCurrentSeason(CardPackType type) {
    const auto n = static_cast<int32_t>(NormalizePackTypeForFirstOpen(type));
    const int32_t mask = FirstOpenPackMask();
    SetFirstOpenPackMask(n < 0 || n > 30 ? mask : mask | (1 << n));
}

CardAlbumData* CardCollectionAlbum::GetCardAlbumData(int32_t indexAlbum) {
    if (indexAlbum >= 1 && indexAlbum <= static_cast<int32_t>(cardAlbums.size())) return &cardAlbums[indexAlbum - 1];
    platform::Debug::LogError("Không tìm thấy card album tương ứng với " + std::to_string(indexAlbum) + " ");
    return FirstOrNull(cardAlbums);
}

// Matches by address, so a copy of a set is not found. The result is 0-based while
// GetCardAlbumData expects a 1-based index.
int32_t CardCollectionAlbum::GetIndexCardAlbum(const CardAlbumData* album) const {
    for (size_t i = 0; i < cardAlbums.size(); ++i)
        if (&cardAlbums[i] == album) return static_cast<int32_t>(i);
    platform::Debug::LogError("không tìm thấy index của card album");
    return -1;
}

// Wraps around: with five sets, index 4 leads to (4 + 1) % 5 = 0. A set that is not found has
// index -1 and leads to the first one.
CardAlbumData* CardCollectionAlbum::GetNextCardAlbum(const CardAlbumData* current) {
    if (cardAlbums.empty()) return nullptr;
    const int32_t size = static_cast<int32_t>(cardAlbums.size());
    const int32_t index = GetIndexCardAlbum(current);
    return &cardAlbums[(index + 1) % size];
}

CardAlbumData* CardCollectionAlbum::GetPreviousCardAlbum(const CardAlbumData* current) {
    if (cardAlbums.empty()) return nullptr;
    const int32_t size = static_cast<int32_t>(cardAlbums.size());
    const int32_t index = GetIndexCardAlbum(current);
    // The remainder keeps its sign in C++, so size is added before the second one: with five sets,
    // index 0 gives -1, then 4. An unknown set, index -1, ends at 3.
    return &cardAlbums[((index - 1) % size + size) % size];
}

// Compares addresses, so the card must be the album's own object and not a copy. Without a match,
// null included, the first set is returned, which the caller cannot tell from a real hit.
CardAlbumData* CardCollectionAlbum::GetCardAlbumDataByCardUnit(const CardUnitData* card) {
    for (CardAlbumData& set : cardAlbums)
        for (const CardUnitData& unit : set.cardUnitDatas)
            if (&unit == card) return &set;
    platform::Debug::Log(std::string("Không tìm thấy card album chứa card unit kể trên: ") + (card ? card->guid : ""));
    return FirstOrNull(cardAlbums);
}

CardUnitData* CardCollectionAlbum::GetCardUnitDataByIndex(int32_t cardAlbumIndex, int32_t cardUnitIndex) {
    if (cardAlbumIndex < 0 || cardAlbumIndex >= static_cast<int32_t>(cardAlbums.size())) return nullptr;
    auto& cards = cardAlbums[cardAlbumIndex].cardUnitDatas;
    if (cardUnitIndex < 0 || cardUnitIndex >= static_cast<int32_t>(cards.size())) return nullptr;
    return &cards[cardUnitIndex];
}

std::vector<CardUnitData*> CardCollectionAlbum::GetListCard(bool getNewCardList) {
    std::vector<CardUnitData*> out;
    for (CardAlbumData& set : cardAlbums)
        for (CardUnitData& card : set.cardUnitDatas)
            if (!getNewCardList || card.Quantity() < 1) out.push_back(&card);
    return out;
}

void CardCollectionAlbum::SplitListCardByOwned(std::vector<CardUnitData*>& listNewCard,
                                               std::vector<CardUnitData*>& listOwnedCard) {
    listNewCard.clear();
    listOwnedCard.clear();
    for (CardAlbumData& set : cardAlbums)
        for (CardUnitData& card : set.cardUnitDatas) (card.Quantity() > 0 ? listOwnedCard : listNewCard).push_back(&card);
}

std::vector<CardUnitData*> CardCollectionAlbum::GetListCardAchieve() {
    std::vector<CardUnitData*> out;
    for (CardAlbumData& set : cardAlbums)
        for (CardUnitData& card : set.cardUnitDatas)
            if (card.Quantity() > 0) out.push_back(&card);
    return out;
}

std::string CardCollectionAlbum::GetSpriteReward(Reward::Type type) const {
    for (const RewardCardAlbumSpriteByType& entry : rewardCardAlbumSpriteData)
        if (entry.type == type) return entry.sprite;
    platform::Debug::LogError("CardCollectionAlbum: no reward sprite configured for reward type " +
                              std::to_string(static_cast<int32_t>(type)));
    return kNoSprite;
}

// The first entry of the type decides, even if a later one has a sprite. The output is written on
// success only, so a default the caller put there survives a false.
bool CardCollectionAlbum::TryGetSpriteReward(Reward::Type type, std::string& sprite) const {
    for (const RewardCardAlbumSpriteByType& entry : rewardCardAlbumSpriteData) {
        if (entry.type != type) continue;
        if (entry.sprite.empty()) return false;
        sprite = entry.sprite;
        return true;
    }
    return false;
}

void CardCollectionAlbum::ResetDataCard() {
    for (CardAlbumData& set : cardAlbums) set.ResetData();
}

void CardCollectionAlbum::ResetDataSeasonBeforeApplyCloud() {
    ForceResetCountOpenCardPack();
    ForceResetFirstOpenPackMask();
    for (CardAlbumData& set : cardAlbums) set.ForceResetData();
    // Stored directly and not through the setters, which would register both flags as changes.
    GameData::SetInt(KeyIsClaimNormalReward(), 0);
    GameData::SetInt(KeyIsClaimGrandReward(), 0);
}

void CardCollectionAlbum::ResetSeason() {
    CardAlbumSaveService::BatchSave([this] {
        SetCountOpenCardPack(0);
        SetFirstOpenPackMask(0);
        GameData* data = GameData::Instance();
        if (data) data->SetIsClaimFreeStartSeason(false);
        ResetDataCard();
        SetIsClaimNormalRewardInt(0);
        SetIsClaimGrandRewardInt(0);
        // Walks the pack types by number, so it relies on the enum running from None to Rainbow
        // without gaps.
        for (int32_t type = static_cast<int32_t>(CardPackType::None); type <= static_cast<int32_t>(CardPackType::Rainbow);
             ++type) {
            if (cardConfig) cardConfig->ResetRatioNewCardStreakOpen(static_cast<CardPackType>(type));
        }
        // Spends the whole star balance. GetEndSeasonReward reads that same balance to turn it
        // into coins, so it has to run before this.
        if (data) data->ConsumeCardStar(data->star, "use", "card_mission_end_season");
    });
    // Raised after the batch, so listeners find counters and flags already cleared, but the stored
    // start time is still the finished season's until the next line.
    CardConfig::AlbumSeasonResetSync.Invoke();
    CardConfigSO::SetTimeStartPlayCardAlbumEvent();
}

// Lists keys with their value types, not the values. A new season key has to be added here as well
// to be part of the full list that CloudSaveEntries builds.
std::vector<PrefEntry> CardCollectionAlbum::GetKeySave() const {
    std::vector<PrefEntry> entries{PrefEntry(KeyIsClaimNormalReward(), PrefValueType::Int),
                                   PrefEntry(KeyIsClaimGrandReward(), PrefValueType::Int),
                                   PrefEntry(KeyCountOpenCardPack, PrefValueType::Int),
                                   PrefEntry(KeyFirstOpenPackMask, PrefValueType::Int)};
    for (const CardAlbumData& set : cardAlbums) {
        const auto more = set.GetDataSaveCloud();
        entries.insert(entries.end(), more.begin(), more.end());
    }
    return entries;
}

void CardCollectionAlbum::CheckKey() const {
    platform::Debug::Log("CardCollectionAlbum: " + KeyIsClaimNormalReward() + " = " +
                         std::to_string(IsClaimNormalRewardInt()) + ", " + KeyIsClaimGrandReward() + " = " +
                         std::to_string(IsClaimGrandRewardInt()));
}
