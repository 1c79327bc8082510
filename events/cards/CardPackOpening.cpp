// Opening card packs: the draw of a pack's cards and of a chest-drop card, granting them, the
// duplicates' stars, and the developer dumps of the pity state.
//
// The draw keeps the album moving: a budget of packs at the start of a season (and the first pack
// of each base type) give only new cards; otherwise the chance of a new card shrinks as the album
// fills, plus a bonus while pack types stay dry; a pack's first card may be forced to a rarity or
// to a guaranteed new card; and new cards are pulled toward the set closest to completion.
//
// Ownership is read once per draw: a pack's cards are granted only after the whole pack is drawn,
// so every card of a pack is drawn against the album as it was before the pack.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardAlbumTrackingService.h"
#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardDrawRandom.h"
#include "events/cards/CardPityCalculator.h"
#include "events/cards/CardStoreFlushHold.h"
#include "events/cards/chest_drop/ChestDropService.h"
#include "events/seasonal/ThanksGivingTrackingService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Format.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"

namespace {

constexpr float BaseNewCardRatio = 50.0f;
constexpr const char* DefaultOpenReason = "reward";
constexpr const char* DuplicateStarReason = "exchange";

// One card as the draw sees it: where it sits and whether it was owned when the draw began.
struct DrawCard {
    CardUnitData* card = nullptr;
    int32_t setIndex = 0;
    int32_t cardIndex = 0;
    bool owned = false;
};

// The album read once: every card in set order, and the unowned count of each set.
struct AlbumSnapshot {
    std::vector<DrawCard> cards;
    std::vector<int32_t> missingPerSet;
    std::vector<const DrawCard*> newCards;
    std::vector<const DrawCard*> ownedCards;

    explicit AlbumSnapshot(CardCollectionAlbum& album) {
        auto& sets = album.CardAlbumDatas();
        missingPerSet.assign(sets.size(), 0);
        for (size_t s = 0; s < sets.size(); ++s) {
            auto& units = sets[s].CardUnitDatas();
            for (size_t c = 0; c < units.size(); ++c) {
                const bool owned = units[c].Quantity() > 0;
                cards.push_back({&units[c], static_cast<int32_t>(s), static_cast<int32_t>(c), owned});
                if (!owned) ++missingPerSet[s];
            }
        }
        for (const DrawCard& entry : cards) (entry.owned ? ownedCards : newCards).push_back(&entry);
    }

    int32_t SetsCompleted() const {
        return static_cast<int32_t>(std::count(missingPerSet.begin(), missingPerSet.end(), 0));
    }
};

using CardList = std::vector<const DrawCard*>;

bool Contains(const std::vector<CardUnitData*>& cards, const CardUnitData* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// The cards of list not yet taken (in the pack so far, or excluded from the chest).
CardList Available(const CardList& list, const std::vector<CardUnitData*>& taken) {
    CardList result;
    for (const DrawCard* entry : list)
        if (!Contains(taken, entry->card)) result.push_back(entry);
    return result;
}

CardList OfRarity(const CardList& list, CardRarity rarity) {
    CardList result;
    for (const DrawCard* entry : list)
        if (entry->card->Rarity() == rarity) result.push_back(entry);
    return result;
}

const DrawCard* Pick(const CardList& list) {
    const auto index = CardDrawRandom::PickIndex(list.size());
    return index ? list[*index] : nullptr;
}

// The set-completion pull: for a new card, now and then a new card of that rarity from the set
// with the fewest (but some) cards missing.
const DrawCard* TryGetCardToCompleteSet(const CardCollectionAlbum& album, const AlbumSnapshot& snapshot, bool isNew,
                                        CardRarity rarity, const std::vector<CardUnitData*>& taken) {
    if (!isNew) return nullptr;
    const int32_t target = CardPityCalculator::SelectNearestCompleteSetIndex(snapshot.missingPerSet);
    if (target < 0) return nullptr;
    CardList candidates;
    for (const DrawCard* entry : snapshot.newCards)
        if (entry->setIndex == target && entry->card->Rarity() == rarity && !Contains(taken, entry->card))
            candidates.push_back(entry);
    if (candidates.empty()) return nullptr;
    const float rate = CardPityCalculator::CompleteSetRate(
        snapshot.SetsCompleted(), static_cast<int32_t>(snapshot.missingPerSet.size()), rarity, album.pitySetBase,
        album.pitySetMax, album.pityRarityBase, album.pityRarityMax);
    if (!(CardDrawRandom::Range(0.0f, 1.0f) < rate)) return nullptr;
    return Pick(candidates);
}

// The lowest-rarity unowned card of the set with the fewest unowned cards (the first such set).
const DrawCard* GetNewCardLogicOutOfSecret(const AlbumSnapshot& snapshot) {
    const int32_t target = CardPityCalculator::SelectNearestCompleteSetIndex(snapshot.missingPerSet);
    if (target < 0) return nullptr;
    const DrawCard* best = nullptr;
    for (const DrawCard* entry : snapshot.newCards)
        if (entry->setIndex == target && (!best || entry->card->Rarity() < best->card->Rarity())) best = entry;
    return best;
}

// One pack's draw: its album snapshot, the pack so far, and the pack type whose dry streak a new
// card ends.
class PackDraw {
  public:
    PackDraw(CardConfigSO& config, CardCollectionAlbum& album, CardPackType type, const PackCardData& data)
        : config_(config), album_(album), type_(type), data_(data), snapshot_(album) {}

    const AlbumSnapshot& Snapshot() const { return snapshot_; }

    // One card; nullptr only when the album has no card at all to give.
    CardUnitData* Draw(const std::vector<CardUnitData*>& drawn, float ratio, bool forced, bool& hasNew,
                           bool& compensate) {
        hasNew = false;
        const CardRarity rolled = RollRarity();
        const int32_t roll = CardDrawRandom::Below(100);
        const CardList newAvailable = Available(snapshot_.newCards, drawn);
        const CardList ownedAvailable = Available(snapshot_.ownedCards, drawn);
        const bool isNew = !newAvailable.empty() && (static_cast<float>(roll) < ratio || ownedAvailable.empty());
        const CardList& input = isNew ? snapshot_.newCards : snapshot_.ownedCards;
        const CardList& other = isNew ? snapshot_.ownedCards : snapshot_.newCards;

        if (forced) {
            const CardRarity force = data_.GetForceInCludeType();
            if (force == CardRarity::Wild) {
                if (!snapshot_.newCards.empty()) {
                    hasNew = true;
                    config_.ResetRatioNewCardStreakOpen(type_);
                    // The rarest unowned card (the last of them in album order) when it is a
                    // Secret one; else the easiest card of the set nearest completion.
                    const DrawCard* rarest = nullptr;
                    for (const DrawCard* entry : snapshot_.newCards)
                        if (!rarest || entry->card->Rarity() >= rarest->card->Rarity()) rarest = entry;
                    const DrawCard* chosen = rarest->card->Rarity() == CardRarity::Secret
                                                 ? rarest
                                                 : GetNewCardLogicOutOfSecret(snapshot_);
                    return chosen ? chosen->card : nullptr;
                }
                return RandomCardFromList(isNew, input, other, drawn, hasNew);
            }
            if (const DrawCard* pity = TryGetCardToCompleteSet(album_, snapshot_, isNew, force, drawn)) {
                hasNew = true;
                config_.ResetRatioNewCardStreakOpen(type_);
                return pity->card;
            }
            const CardList inputForced = Available(OfRarity(input, force), drawn);
            if (!inputForced.empty()) return RandomCardFromList(isNew, inputForced, {}, drawn, hasNew);
            const CardList otherForced = Available(OfRarity(other, force), drawn);
            if (!otherForced.empty()) {
                // A new card was due but only an owned one has the forced rarity: the next card of
                // the pack makes up for it.
                compensate = isNew;
                return RandomCardFromList(!isNew, otherForced, {}, drawn, hasNew);
            }
            return RandomCardFromList(isNew, input, other, drawn, hasNew);
        }

        if (const DrawCard* pity = TryGetCardToCompleteSet(album_, snapshot_, isNew, rolled, drawn)) {
            hasNew = true;
            config_.ResetRatioNewCardStreakOpen(type_);
            return pity->card;
        }
        const CardList ofRarity = Available(OfRarity(input, rolled), drawn);
        if (!ofRarity.empty()) return RandomCardFromList(isNew, ofRarity, {}, drawn, hasNew);
        return RandomCardFromList(isNew, input, other, drawn, hasNew);
    }

  private:
    CardRarity RollRarity() const {
        const auto& weights = data_.GetProbabilityCardTypes();
        float total = 0.0f;
        for (const ProbabilityCardType& entry : weights) total += entry.percentRate;
        const float r = CardDrawRandom::Range(0.0f, total);
        float running = 0.0f;
        for (const ProbabilityCardType& entry : weights) {
            running += entry.percentRate;
            if (running > r) return entry.rarity;
        }
        return CardRarity::Common;
    }

    // A random card of list not yet drawn, or (all drawn) any card of list, so a card repeats only
    // when nothing else of that list is left. An empty list takes the other list's cards (as
    // the other kind, new or owned); with both empty there is no card.
    CardUnitData* RandomCardFromList(bool isNew, const CardList& list, const CardList& other,
                                     const std::vector<CardUnitData*>& drawn, bool& hasNew) {
        const CardList* from = &list;
        if (list.empty()) {
            if (other.empty()) {
                platform::Debug::LogError("[CardPackOpening] không còn thẻ nào để rút: album trống");
                hasNew = false;
                return nullptr;
            }
            from = &other;
            isNew = !isNew;
        }
        hasNew = isNew;
        const CardList candidates = Available(*from, drawn);
        if (candidates.empty()) return Pick(*from)->card;
        if (isNew) config_.ResetRatioNewCardStreakOpen(type_);
        return Pick(candidates)->card;
    }

    CardConfigSO& config_;
    CardCollectionAlbum& album_;
    CardPackType type_;
    const PackCardData& data_;
    AlbumSnapshot snapshot_;
};

// The 1-based place of a card and its set in the album, for the resource name.
bool FindCard(CardCollectionAlbum& album, const CardUnitData* card, CardAlbumData*& set, int32_t& setIndex,
              int32_t& cardIndex) {
    auto& sets = album.CardAlbumDatas();
    for (size_t s = 0; s < sets.size(); ++s) {
        auto& units = sets[s].CardUnitDatas();
        for (size_t c = 0; c < units.size(); ++c) {
            if (&units[c] != card) continue;
            set = &sets[s];
            setIndex = static_cast<int32_t>(s);
            cardIndex = static_cast<int32_t>(c);
            return true;
        }
    }
    return false;
}

std::string CardResourceName(int32_t setIndex, int32_t cardIndex) {
    return platform::Format("card_{0}_{1}", setIndex + 1, cardIndex + 1);
}

// One more copy of the card: registered, a first copy tracked, "resource_earn" sent. False (and
// nothing granted) for a card that is not in the album.
bool GrantCard(CardCollectionAlbum& album, CardUnitData* card, const std::string& reason,
               const std::string& placement, int32_t& setIndex, int32_t& cardIndex) {
    CardAlbumData* set = nullptr;
    if (!card || !FindCard(album, card, set, setIndex, cardIndex)) {
        platform::Debug::LogError("[CardPackOpening] thẻ không thuộc album, bỏ qua");
        return false;
    }
    const int32_t before = card->Quantity();
    card->SetQuantity(before + 1);
    if (before < 1) CardAlbumTrackingService::TrackFeatureStep(&album, set, card);
    ResourceEvents::PushEventResourceEarn(ResourceType::item, CardResourceName(setIndex, cardIndex), 1, reason, placement);
    return true;
}

// One opening reaches the file in one flush: the season counters, the cards and the album's record,
// the dry streaks and the stars are all written before the store is flushed once, so a crash
// keeps all of an opening or none of it.

const char* RarityName(CardRarity rarity) {
    return CardRarityName(rarity);
}

}  // namespace

// ---- the collection's draw ----

bool CardCollectionAlbum::ResolveIsNewCard(bool rolledNewCard, int32_t countNewCard, int32_t countOwnedCard) {
    return countNewCard > 0 && (rolledNewCard || countOwnedCard < 1);
}

CardAlbumData* CardCollectionAlbum::GetAlbumNearestComplete() {
    const AlbumSnapshot snapshot(*this);
    const int32_t index = CardPityCalculator::SelectNearestCompleteSetIndex(snapshot.missingPerSet);
    return index < 0 ? nullptr : &cardAlbums[static_cast<size_t>(index)];
}

int32_t CardCollectionAlbum::CountSetCompleted() const {
    int32_t completed = 0;
    for (const CardAlbumData& set : cardAlbums) {
        bool complete = true;
        for (const CardUnitData& card : set.CardUnitDatas())
            if (card.Quantity() < 1) {
                complete = false;
                break;
            }
        if (complete) ++completed;
    }
    return completed;
}

float CardCollectionAlbum::GetCompleteSetRate(CardRarity rarity) const {
    return CardPityCalculator::CompleteSetRate(CountSetCompleted(), static_cast<int32_t>(cardAlbums.size()), rarity,
                                               pitySetBase, pitySetMax, pityRarityBase, pityRarityMax);
}

std::vector<CardUnitData*> CardCollectionAlbum::GetCardUnitDataByPack(CardPackType type, const PackCardData* data,
                                                                      bool consumeFullNewCardBudget) {
    std::vector<CardUnitData*> drawn;
    if (!data || !cardConfig) {
        platform::Debug::LogError(platform::Format("[CardPackOpening] gói {0} không có dữ liệu, không rút thẻ",
                                                   static_cast<int32_t>(type)));
        return drawn;
    }
    const bool firstOfType = !HasOpenedPackTypeInCurrentSeason(type);
    const bool full = CardPityCalculator::ShouldOpenFullNewCard(CountOpenCardPack(), quantityOpenFullNewCard,
                                                                !firstOfType);
    if (consumeFullNewCardBudget) {
        CardAlbumSaveService::BatchSave([&] {
            SetCountOpenCardPack(CountOpenCardPack() + 1);
            if (firstOfType) MarkPackTypeOpenedInCurrentSeason(type);
        });
    }

    PackDraw draw(*cardConfig, *this, type, *data);
    const AlbumSnapshot& snapshot = draw.Snapshot();
    const auto notOwned = static_cast<int32_t>(snapshot.newCards.size());
    const auto total = static_cast<int32_t>(snapshot.cards.size());
    const float exponent = ratioNewCardConfig + data->RatioNewCardConfig();
    bool anyNew = false;
    bool compensate = false;
    for (int32_t i = 0; i < data->GetQuantity(); ++i) {
        float ratio = full ? 100.0f
                           : CardPityCalculator::NewCardRatio(BaseNewCardRatio, notOwned, total, exponent,
                                                              cardConfig->RatioNewCardByStreak().GetSumStreakPercent());
        if (compensate) {
            ratio = 100.0f;
            compensate = false;
        }
        bool hasNew = false;
        CardUnitData* card = draw.Draw(drawn, ratio, i == 0, hasNew, compensate);
        if (!card) break;
        drawn.push_back(card);
        anyNew = anyNew || hasNew;
    }
    if (!anyNew) cardConfig->IncreaseStreakOpen(type);
    return drawn;
}

CardUnitData* CardCollectionAlbum::GetOneCardUnitDataByDropChest(float newCardExponent, CardRarity rarity,
                                                                 const std::vector<CardUnitData*>& excludeCards) {
    const AlbumSnapshot snapshot(*this);
    const float ratio = CardPityCalculator::NewCardRatio(BaseNewCardRatio, static_cast<int32_t>(snapshot.newCards.size()),
                                                         static_cast<int32_t>(snapshot.cards.size()), newCardExponent,
                                                         0.0f);
    const CardList newR = OfRarity(snapshot.newCards, rarity);
    const CardList ownedR = OfRarity(snapshot.ownedCards, rarity);
    const bool anyNewR = !Available(newR, excludeCards).empty();
    const bool anyOwnedR = !Available(ownedR, excludeCards).empty();
    const float roll = CardDrawRandom::Range(0.0f, 100.0f);
    const bool isNew = anyNewR && (roll < ratio || !anyOwnedR);

    if (const DrawCard* pity = TryGetCardToCompleteSet(*this, snapshot, isNew, rarity, excludeCards))
        return pity->card;

    const CardList* list = isNew ? &newR : &ownedR;
    if (Available(*list, excludeCards).empty()) {
        const bool anyNew = !Available(snapshot.newCards, excludeCards).empty();
        const bool anyOwned = !Available(snapshot.ownedCards, excludeCards).empty();
        const bool fallbackNew = (isNew && anyNew) || (!isNew && anyNew && !anyOwned);
        const CardList& fallback = fallbackNew ? snapshot.newCards : snapshot.ownedCards;
        if (list->empty() || !Available(fallback, excludeCards).empty()) list = &fallback;
        // Nothing at all on that side: the other side's cards rather than a pick from nothing.
        if (list->empty()) list = fallbackNew ? &snapshot.ownedCards : &snapshot.newCards;
    }
    if (list->empty()) {
        platform::Debug::LogError("[CardPackOpening] không còn thẻ nào để rút cho rương: album trống");
        return nullptr;
    }
    const CardList candidates = Available(*list, excludeCards);
    return (candidates.empty() ? Pick(*list) : Pick(candidates))->card;
}

// ---- granting ----

std::vector<CardUnitData*> CardConfigSO::ClaimPackCardData(CardPackType type, const std::string& placementOpen,
                                                           bool consumeFullNewCardBudget) {
    const CardStoreFlushHold hold;
    const CardPackType resolved = ResolveActivePackType(type);
    const PackCardData* data = GetPackCardData(resolved);
    if (!data) {
        // Only types with pack data are ever queued; a caller outside the queue gets nothing.
        platform::Debug::LogError(platform::Format("[CardPackOpening] gói {0} không có dữ liệu, không mở được",
                                                   CardPackTypeName(resolved)));
        return {};
    }
    std::vector<CardUnitData*> cards = cardCollectionAlbum.GetCardUnitDataByPack(resolved, data, consumeFullNewCardBudget);
    const std::string reason = ThanksGivingTrackingService::CardOpenReason(placementOpen, DefaultOpenReason);
    // One save of the album's record for the whole pack rather than one per card.
    CardAlbumSaveService::BatchSave([&] {
        for (CardUnitData* card : cards) {
            int32_t setIndex = 0, cardIndex = 0;
            GrantCard(cardCollectionAlbum, card, reason, placementOpen, setIndex, cardIndex);
        }
    });
    ClaimDuplicateStar(cards, DefaultDuplicateStarPlacement);
    EventGetCard.Invoke(static_cast<int32_t>(cards.size()));
    return cards;
}

void CardConfigSO::ClaimDuplicateStar(const std::vector<CardUnitData*>& listCardClaim,
                                      const std::string& placementDuplicate) {
    GameData* data = GameData::Instance();
    for (CardUnitData* card : listCardClaim) {
        if (!card || card->Quantity() <= 1) continue;
        const CardRarityConfig* rarity = GetCardRarity(card->Rarity());
        if (!rarity) continue;
        if (!data) {
            platform::Debug::LogError("[CardPackOpening] chưa có dữ liệu người chơi, không cộng sao cho thẻ trùng");
            return;
        }
        data->AddCardStar(rarity->starDuplicate, DuplicateStarReason, placementDuplicate);
    }
}

CardUnitData* CardConfigSO::ClaimOneChestDropCard(float newCardExponent, CardRarity rarity,
                                                  const std::string& placementOpen,
                                                  const std::vector<CardUnitData*>& excludeCards,
                                                  int32_t& cardAlbumIndex, int32_t& cardUnitIndex) {
    cardAlbumIndex = -1;
    cardUnitIndex = -1;
    const CardStoreFlushHold hold;
    CardUnitData* card = cardCollectionAlbum.GetOneCardUnitDataByDropChest(newCardExponent, rarity, excludeCards);
    if (!card) return nullptr;
    int32_t setIndex = 0, cardIndex = 0;
    CardAlbumSaveService::BatchSave([&] {
        if (GrantCard(cardCollectionAlbum, card, DefaultOpenReason, placementOpen, setIndex, cardIndex)) {
            cardAlbumIndex = setIndex;
            cardUnitIndex = cardIndex;
        }
    });
    if (cardAlbumIndex < 0) return nullptr;
    ClaimDuplicateStar({card}, placementOpen);
    EventGetCard.Invoke(1);
    return card;
}

// ---- developer dumps and tests ----

std::string CardConfigSO::BuildCardPityStateText() {
    CardCollectionAlbum& album = cardCollectionAlbum;
    const AlbumSnapshot snapshot(album);
    const auto total = static_cast<int32_t>(snapshot.cards.size());
    const auto notOwned = static_cast<int32_t>(snapshot.newCards.size());
    std::string text = "=== Trạng thái pity thẻ bài ===\n";
    text += platform::Format("Tiến độ album: {0}/{1} thẻ đã có, còn thiếu {2}; {3}/{4} bộ hoàn thành\n",
                             total - notOwned, total, notOwned, snapshot.SetsCompleted(),
                             static_cast<int32_t>(snapshot.missingPerSet.size()));
    text += platform::Format("Gói toàn thẻ mới đầu mùa: đã mở {0}/{1}\n", album.CountOpenCardPack(),
                             album.quantityOpenFullNewCard);
    std::string untouched;
    for (const PackCardData& pack : packCardDatas)
        if (!album.HasOpenedPackTypeInCurrentSeason(pack.type)) {
            if (!untouched.empty()) untouched += ", ";
            untouched += CardPackTypeName(pack.type);
        }
    text += "Loại gói chưa mở trong mùa (gói đầu tiên toàn thẻ mới): " + (untouched.empty() ? "không có" : untouched) +
            "\n";
    const float bonus = ratioNewCardByStreakConfig.GetSumStreakPercent();
    text += platform::Format("Thưởng chuỗi không ra thẻ mới: +{0:F2}%\n", bonus);
    text += "Tỉ lệ ra thẻ mới theo loại gói:\n";
    for (const PackCardData& pack : packCardDatas) {
        const bool firstOfType = !album.HasOpenedPackTypeInCurrentSeason(pack.type);
        const bool full = CardPityCalculator::ShouldOpenFullNewCard(album.CountOpenCardPack(),
                                                                    album.quantityOpenFullNewCard, !firstOfType);
        const float ratio =
            full ? 100.0f
                 : CardPityCalculator::NewCardRatio(BaseNewCardRatio, notOwned, total,
                                                    album.ratioNewCardConfig + pack.RatioNewCardConfig(), bonus);
        text += platform::Format("  {0}: {1:F2}% (chuỗi khô {2} gói){3}\n", CardPackTypeName(pack.type), ratio,
                                 GameData::Instance() ? GameData::Instance()->GetCardPackStreakOpenCount(pack.type) : 0,
                                 full ? ", toàn thẻ mới" : "");
    }
    const int32_t nearest = CardPityCalculator::SelectNearestCompleteSetIndex(snapshot.missingPerSet);
    if (nearest < 0) {
        text += "Bộ gần hoàn thành nhất: không có\n";
    } else {
        text += platform::Format("Bộ gần hoàn thành nhất: bộ {0} (thiếu {1} thẻ)\n", nearest + 1,
                                 snapshot.missingPerSet[static_cast<size_t>(nearest)]);
        text += "Tỉ lệ kéo về bộ đó theo độ hiếm:\n";
        for (int32_t r = static_cast<int32_t>(CardRarity::Common); r <= static_cast<int32_t>(CardRarity::Secret); ++r) {
            const auto rarity = static_cast<CardRarity>(r);
            text += platform::Format("  {0}: {1:F2}%\n", RarityName(rarity), 100.0f * album.GetCompleteSetRate(rarity));
        }
    }
    return text;
}

void CardConfigSO::LogCardPityState() {
    platform::Debug::Log(BuildCardPityStateText());
}

void CardConfigSO::LogNewCardRatioCurve() {
    const CardCollectionAlbum& album = cardCollectionAlbum;
    const float bonus = ratioNewCardByStreakConfig.GetSumStreakPercent();
    std::string text = platform::Format("=== Đường cong tỉ lệ thẻ mới (thưởng chuỗi +{0:F2}%) ===\n", bonus);
    for (const PackCardData& pack : packCardDatas) {
        const float exponent = album.ratioNewCardConfig + pack.RatioNewCardConfig();
        text += platform::Format("{0} (số mũ {1:F2}):", CardPackTypeName(pack.type), exponent);
        for (int32_t missing = 100; missing >= 0; missing -= 10)
            text += platform::Format(" thiếu {0}% → {1:F2}%;", missing,
                                     CardPityCalculator::NewCardRatio(BaseNewCardRatio, missing, 100, exponent, bonus));
        text += "\n";
    }
    platform::Debug::Log(text);
}

std::string CardConfigSO::BuildChestDropStateText() {
    // The day's progress and the open chest (read as saved, no reset), then what its cards are
    // drawn with.
    CardCollectionAlbum& album = cardCollectionAlbum;
    const AlbumSnapshot snapshot(album);
    const std::shared_ptr<ChestDropPayload> chest = ChestDropService::GetPayload();
    std::string text = "=== Trạng thái rương rơi ===\n";
    text += platform::Format("Cấp {0}/{1}, thắng {2}/{3}{4}{5}, lần đặt lại gần nhất {6}\n", chest->currentTierIndex + 1,
                             chestDropConfig.GetTierCount(), chest->currentWinStreak,
                             chestDropConfig.GetRequiredWinStreakForTier(chest->currentTierIndex),
                             chest->isJoined ? ", đã tham gia" : ", chưa tham gia", chest->isLocked ? ", đã khoá" : "",
                             chest->lastResetDateUtc);
    if (chest->openingStartingStarLevel >= 0 && chest->openingRemainingDraws > 0)
        text += platform::Format("Rương đang mở: {0} sao (+{1}), còn {2} lượt rút\n", chest->openingStartingStarLevel,
                                 chest->openingStepsSucceeded, chest->openingRemainingDraws);
    else
        text += "Không có rương đang mở\n";
    text += platform::Format("Thẻ mới còn lại: {0}/{1}\n", static_cast<int32_t>(snapshot.newCards.size()),
                             static_cast<int32_t>(snapshot.cards.size()));
    text += "Tỉ lệ kéo hoàn thành bộ theo độ hiếm:\n";
    for (int32_t r = static_cast<int32_t>(CardRarity::Common); r <= static_cast<int32_t>(CardRarity::Secret); ++r) {
        const auto rarity = static_cast<CardRarity>(r);
        text += platform::Format("  {0}: {1:F2}%\n", RarityName(rarity), 100.0f * album.GetCompleteSetRate(rarity));
    }
    return text;
}

namespace {

void TestOpenPacks(CardConfigSO& config, CardPackType type, int32_t count) {
    if (!platform::Application::isDevelopmentBuild()) {
        platform::Debug::LogError("[CardPackOpening] chỉ mở gói thử trong bản phát triển");
        return;
    }
    for (int32_t i = 0; i < count; ++i) config.ClaimPackCardData(type, "debug", true);
    CardCollectionAlbum& album = config.CardCollectionAlbumData();
    platform::Debug::Log(platform::Format("[CardPackOpening] đã mở {0} gói {1}: sở hữu {2}/{3} thẻ", count,
                                          CardPackTypeName(type), album.CountCardAchieve(), album.CountAllCard()));
}

}  // namespace

void CardConfigSO::TestOpen100PackRuby() {
    TestOpenPacks(*this, CardPackType::Ruby, 100);
}

void CardConfigSO::TestOpen10SilverPack() {
    TestOpenPacks(*this, CardPackType::Silver, 10);
}
