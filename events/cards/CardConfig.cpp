/*
 * Decides from fixed season dates, the stored album start and remote switches whether the card
 * event runs, then grants and presents its rewards. Packs come in through AddCardPackWaitOpen,
 * which raises a waiting count; CheckClaimReward later works through waiting packs, the stamp
 * step, finished sets and the full collection, showing one popup per pass. Closing such a popup
 * raises EventCheckClaimReward, and ActionCompleteClaim runs when the chain ends. Two times must
 * be kept apart: Now() says where the calendar stands, the stored start says which season the
 * album belongs to.
 */
#include "events/cards/CardConfig.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardData.h"
#include "events/cards/CardPackEarnedEvent.h"
#include "events/cards/CardAlbumTrackingService.h"
#include "events/cards/stamp_card/ui/StampCardPopupFlow.h"
#include "events/cards/ui/CardAlbumRewardPopup.h"
#include "events/cards/ui/CardCompleteRewardPopup.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "framework/events/GameConst.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Json.h"
#include "platform/text/Culture.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ProfileTypes.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/CV_Data.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

// A function-local static is created on first use, so it does not depend on the order in which
// source files initialize their globals. Config and ForgetConfig share this one holder.
platform::Ref<CardConfigSO>& HeldConfig() {
    static platform::Ref<CardConfigSO> config;
    return config;
}

// The seasons' dates are constants that the season's questions read on every frame that asks:
// each is parsed once per culture (whose date separator the pattern follows) and kept until the
// culture is set again.
platform::DateTime Fixed(const char* text) {
    struct Parsed {
        const char* text;
        platform::DateTime value;
    };
    static std::vector<Parsed> parsed;
    static uint64_t parsedGeneration = 0;
    const uint64_t generation = platform::CultureInfo::CurrentGeneration();
    // A culture change drops every cached date, because the separator in the pattern may now parse
    // differently.
    if (generation != parsedGeneration) {
        parsed.clear();
        parsedGeneration = generation;
    }
    // Compares the pointers, not the characters, so callers must pass constants that live as long
    // as the program. A temporary buffer could be reused for another date and match the wrong
    // entry.
    for (const Parsed& p : parsed)
        if (p.text == text) return p.value;
    platform::DateTime value;
    // The parse result is not checked: a text that fails is cached with the value the parser left,
    // and is not tried again until the culture changes.
    CardConfigSO::TryParseFixedDate(text, value);
    parsed.push_back({text, value});
    return value;
}

// A season date as UTC: a local time is converted, a time without zone is read as UTC.
platform::DateTime AsUtc(platform::DateTime value) {
    switch (value.Kind()) {
        case platform::DateTimeKind::Utc:
            return value;
        case platform::DateTimeKind::Local:
            return value.ToUniversalTime();
        default:
            // Changes only the label: 10:00 without a zone becomes 10:00 UTC, with no hours
            // shifted.
            return platform::DateTime::SpecifyKind(value, platform::DateTimeKind::Utc);
    }
}

// Date comparisons look at the clock reading only, whatever zone a value carries.
int64_t T(platform::DateTime value) { return value.Ticks(); }

// Without a player record the start is the earliest possible time, so it falls before the seasons
// and the range checks on it fail.
platform::DateTime StartTime() {
    GameData* data = GameData::Instance();
    return data ? data->TimeStartPlayCardAlbumEvent() : platform::DateTime::MinValue();
}

// The start is included and the end is not, so of two adjoining seasons only the later one holds
// their common boundary.
bool InRange(platform::DateTime t, platform::DateTime start, platform::DateTime end) {
    return T(t) >= T(start) && T(t) < T(end);
}

// Adds reward to list: an entry of the same type gains the amount, else the reward is appended.
void Merge(std::vector<Reward>& list, const Reward& reward) {
    // Only the type is compared: Coins 100 followed by Coins 50 leaves one entry of 150.
    for (Reward& entry : list) {
        if (entry.type == reward.type) {
            entry.amount += reward.amount;
            return;
        }
    }
    list.push_back(reward);
}

}  // namespace

// AddCardPackWaitOpen builds the reported item name from this, such as "card_pack_Bronze", so
// changing a string changes what is reported. A number outside the enum gives an empty name.
const char* CardPackTypeName(CardPackType type) {
    switch (type) {
        case CardPackType::None: return "None";
        case CardPackType::Bronze: return "Bronze";
        case CardPackType::BronzeMore: return "BronzeMore";
        case CardPackType::Emerald: return "Emerald";
        case CardPackType::EmeraldMore: return "EmeraldMore";
        case CardPackType::Silver: return "Silver";
        case CardPackType::SilverMore: return "SilverMore";
        case CardPackType::Amethyst: return "Amethyst";
        case CardPackType::Ruby: return "Ruby";
        case CardPackType::Gold: return "Gold";
        case CardPackType::Rainbow: return "Rainbow";
    }
    return "";
}

const char* CardRarityName(CardRarity rarity) {
    switch (rarity) {
        case CardRarity::Common: return "Common";
        case CardRarity::UnCommon: return "UnCommon";
        case CardRarity::Rare: return "Rare";
        case CardRarity::Epic: return "Epic";
        case CardRarity::Legendary: return "Legendary";
        case CardRarity::Secret: return "Secret";
        case CardRarity::Wild: return "Wild";
    }
    return "";
}

// ---- the asset ----

void CardConfigSO::EnsureRegistered() {
    // The initializer of a local static runs once, so repeated calls register the loader a single
    // time.
    static const bool registered = [] {
        platform::TypeRegistry::Register<CardConfigSO>([](std::string_view json, platform::Object& target) {
            auto& config = static_cast<CardConfigSO&>(target);
            platform::JsonUtility::FromJsonOverwrite(json, config);
            // The More part may be left out of the asset: then nothing resolves to a More type.
            const auto document = platform::TryParseJson(json);
            if (document && document->is_object() && document->contains("moreCardPackConfig")) {
                config.hasMoreCardPackConfig_ = true;
            }
            // Has to come after the JSON is read, because Link stores addresses of elements in the
            // vectors that the read has just filled.
            config.Link();
        });
        return true;
    }();
    (void)registered;
}

// Gives the album, the star chest and each set a way back to this configuration, and each card a
// way back to its set. The cards keep the address of a vector element, so adding, removing or
// reallocating sets afterwards requires linking again.
void CardConfigSO::Link() {
    cardCollectionAlbum.cardConfig = this;
    starChestData.cardConfig = this;
    for (CardAlbumData& set : cardCollectionAlbum.cardAlbums) {
        set.cardConfig = this;
        for (CardUnitData& card : set.cardUnitDatas) card.cardAlbumData = &set;
    }
}

bool CardConfigSO::IsTurnOnCardEvent() const {
    return isCardEventEnabled && CV_Data::GetBoolData(keyTurnOnCardAlbum);
}

// Equivalent to level + offset >= UnlockLevel for whole numbers. If the unlock level were 20,
// level 20 passes with offset 0, and level 19 passes with offset 1, which lets a caller ask ahead.
bool CardConfigSO::IsReachLevelUnlockEvent(int32_t offset) {
    GameData* data = GameData::Instance();
    return data && data->level + offset > UnlockLevel - 1;
}

platform::DateTime CardConfigSO::Now() {
    // Looked for, never made: a provider is the boot's to start.
    if (TrustTimeProvider::Exists()) {
        if (TrustTimeProvider* provider = TrustTimeProvider::Instance()) return provider->Now().DateTime();
    }
    // Before the provider exists, the device clock with offset zero, as the provider itself
    // would answer while untrusted.
    return platform::DateTime(platform::DateTime::UtcNow().Ticks());
}

platform::DateTime CardConfigSO::SeasonOldStart() { return Fixed(fixedTimeStartSeasonOld); }
platform::DateTime CardConfigSO::SeasonOldEnd() { return Fixed(fixedTimeEndEvent); }
platform::DateTime CardConfigSO::SeasonNewStart() { return Fixed(defaultFirstDayStartSeason); }
platform::DateTime CardConfigSO::SeasonNewEnd() { return Fixed(fixedTimeEndSeason2Event); }
platform::DateTime CardConfigSO::LegacySeasonStart() { return Fixed(legacySeason1Start); }
platform::DateTime CardConfigSO::LegacySeasonEnd() { return Fixed(legacySeason1End); }

// Strictly later than the start: at the exact first tick the season has not begun yet. With the
// event switched off, both this and the end checks answer false.
bool CardConfigSO::IsStartEventAt(platform::DateTime now, bool isOldSeason) const {
    return IsTurnOnCardEvent() && T(now) > T(isOldSeason ? SeasonOldStart() : SeasonNewStart());
}

bool CardConfigSO::IsEndSeasonAt(platform::DateTime now) const {
    return IsTurnOnCardEvent() && T(now) > T(SeasonNewEnd());
}

bool CardConfigSO::IsEndSeasonOld() const { return IsTurnOnCardEvent() && T(Now()) > T(SeasonOldEnd()); }

// Covers one span from the old season's start to the new season's end, including any pause between
// the two; IsInOldEvent narrows it to the first season.
bool CardConfigSO::IsInEventAt(platform::DateTime now) const {
    return IsStartEventAt(now, true) && !IsEndSeasonAt(now) && IsReachLevelUnlockEvent(0);
}

bool CardConfigSO::IsInOldEvent() const {
    return IsStartEventAt(Now(), true) && !IsEndSeasonOld() && IsReachLevelUnlockEvent(0);
}

bool CardConfigSO::IsCardCollectionFeatureAt(platform::DateTime now) const {
    return CV_Data::GetBoolData(keyCardCollectionFeature) && IsInEventAt(now);
}

// True when the season is over by the clock while the album start still lies inside it, so its end
// has not been settled. ResetSeason moves the start to the present, which ends this state.
bool CardConfigSO::IsEndEventNotShowEnd(bool isCheckOldSeason) const {
    const bool ended = isCheckOldSeason ? IsEndSeasonOld() : IsEndSeason();
    if (!ended) return false;
    const platform::DateTime start = isCheckOldSeason ? SeasonOldStart() : SeasonNewStart();
    const platform::DateTime end = isCheckOldSeason ? SeasonOldEnd() : SeasonNewEnd();
    const platform::DateTime t = StartTime();
    return T(t) > T(start) && T(t) < T(end);
}

bool CardConfigSO::IsEndOldEvent() const {
    return IsEndEventNotShowEnd(true) && IsEndSeasonOld() && IsReachLevelUnlockEvent(0);
}

// Looks at the stored start alone. A player who began in the old season gets true even when the
// new one is already running, and so keeps the old rewards.
bool CardConfigSO::InforRewardInOldEvent() { return T(SeasonNewStart()) > T(StartTime()); }

bool CardConfigSO::IsRealInEventSeason() const {
    const platform::DateTime t = StartTime();
    return InRange(t, SeasonOldStart(), SeasonOldEnd()) || InRange(t, SeasonNewStart(), SeasonNewEnd());
}

bool CardConfigSO::HasLegacySeasonStartTime() const {
    GameData* data = GameData::Instance();
    return IsTurnOnCardEvent() && data && data->IsClaimFreeStartSeason() &&
           InRange(StartTime(), LegacySeasonStart(), LegacySeasonEnd());
}

// Besides a start inside the legacy window this asks for the unlock level, a clock within the two
// current seasons and a trusted time source. While the time is untrusted the answer is false, so
// GetRewards stays with the regular season lists.
bool CardConfigSO::IsLegacySeasonOrphan() const {
    GameData* data = GameData::Instance();
    if (!IsTurnOnCardEvent() || !IsReachLevelUnlockEvent(0) || !data || !data->IsClaimFreeStartSeason()) return false;
    if (!TrustTimeProvider::Exists()) return false;
    TrustTimeProvider* provider = TrustTimeProvider::Instance();
    if (!provider || !provider->IsTrusted()) return false;
    const platform::DateTime now = Now();
    return T(now) > T(SeasonOldStart()) && T(now) <= T(SeasonNewEnd()) &&
           InRange(StartTime(), LegacySeasonStart(), LegacySeasonEnd());
}

// Reports that the album and the clock are in different seasons. The flag tells the two cases
// apart: true for an old album after its season has ended, false for an album stamped in the new
// season while the clock still reads the old one.
bool CardConfigSO::IsOutOfSeason(bool& isOutOfOldSeason) const {
    const platform::DateTime t = StartTime();
    isOutOfOldSeason = false;
    if (InRange(t, SeasonOldStart(), SeasonOldEnd()) && IsInEvent() && !IsInOldEvent()) {
        isOutOfOldSeason = true;
        return true;
    }
    if (InRange(t, SeasonNewStart(), SeasonNewEnd()) && IsInEvent() && IsInOldEvent()) return true;
    return false;
}

// The new season's dates apply as soon as the old season has ended, even if the new one has yet to
// start. With the event switched off IsEndSeasonOld is false, so the old dates are returned.
platform::DateTime CardConfigSO::GetStartTimeEvent() const {
    return IsEndSeasonOld() ? SeasonNewStart() : SeasonOldStart();
}

platform::DateTime CardConfigSO::GetEndTimeEvent() const {
    // The stored end is the first moment outside the season, and one second less gives the last
    // one inside: an end at midnight becomes 23:59:59 of the day before.
    return (IsEndSeasonOld() ? SeasonNewEnd() : SeasonOldEnd()).AddSeconds(-1);
}

// Counts to the new season's end whenever IsInOldEvent is false. The fraction of a second is cut
// off, and the result is negative once that end has passed.
int64_t CardConfigSO::GetTimeRemainingBySecond() const {
    const platform::DateTime end = IsInOldEvent() ? SeasonOldEnd() : SeasonNewEnd();
    return static_cast<int64_t>(platform::TimeSpan(T(end) - T(Now())).TotalSeconds());
}

int32_t CardConfigSO::GetTimeSinceEventStartHours(std::optional<platform::DateTime> now) {
    const platform::DateTime at = now.value_or(Now());
    if (T(at) <= T(SeasonNewStart())) return 0;
    // Rounds up, so a started hour counts in full: one second after the start gives 1, 90 minutes
    // give 2, and exactly two hours also give 2.
    return static_cast<int32_t>(std::ceil(platform::TimeSpan(T(at) - T(SeasonNewStart())).TotalHours()));
}

// Works from the dates alone, without the switches or the player's level. The key is built from
// the season's start day, so it stays the same throughout that season. Without an active season
// the outputs are reset to the earliest time and an empty key.
bool CardConfigSO::TryGetActiveSeasonWindow(platform::DateTime utcNow, platform::DateTime& startUtc,
                                            platform::DateTime& endUtc, std::string& seasonKey) {
    const platform::DateTime now = AsUtc(utcNow);
    const std::pair<platform::DateTime, platform::DateTime> seasons[] = {
        {AsUtc(SeasonOldStart()), AsUtc(SeasonOldEnd())}, {AsUtc(SeasonNewStart()), AsUtc(SeasonNewEnd())}};
    for (const auto& [start, end] : seasons) {
        if (now >= start && now < end) {
            startUtc = start;
            // The comparison above excludes the end, while the caller receives the last tick that
            // still belongs to the season.
            endUtc = end.AddTicks(-1);
            seasonKey = "card_album:" + start.ToString("yyyyMMdd");
            return true;
        }
    }
    startUtc = endUtc = platform::DateTime::MinValue();
    seasonKey.clear();
    return false;
}

void CardConfigSO::SetTimeStartPlayCardAlbumEvent() {
    if (GameData* data = GameData::Instance()) data->SetTimeStartPlayCardAlbumEvent(Now());
}

bool CardConfigSO::TryParseFixedDate(const std::string& value, platform::DateTime& result) {
    return platform::DateTime::TryParseExact(value, "dd/MM/yyyy", platform::DateTimeStyles::None, result);
}

// Tries the month before the day, unlike TryParseFixedDate: 03/04 is the fourth of March here and
// the third of April there. Surrounding whitespace is ignored, and a blank text returns false
// without touching the result.
bool CardConfigSO::TryParseStartEventDate(const std::string& value, platform::DateTime& result) {
    const auto first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return false;
    const auto last = value.find_last_not_of(" \t\r\n");
    const std::string trimmed = value.substr(first, last - first + 1);
    for (const char* format : {"M/d/yyyy", "MM/dd/yyyy", "yyyy-MM-dd", "yyyy/MM/dd"}) {
        if (platform::DateTime::TryParseExact(trimmed, format, platform::DateTimeStyles::None, result)) return true;
    }
    return false;
}

PackCardData* CardConfigSO::GetPackCardData(CardPackType type) {
    for (PackCardData& data : packCardDatas)
        if (data.type == type) return &data;
    return nullptr;
}

// Reuses the search of the other overload. Casting const away is harmless here, as that search
// changes nothing and the pointer goes back out as const.
const PackCardData* CardConfigSO::GetPackCardData(CardPackType type) const {
    return const_cast<CardConfigSO*>(this)->GetPackCardData(type);
}

// The More part while its flag is on, so the remote switches are read only when they matter (every
// grant and every pack cell asks).
const MoreCardPackConfig* CardConfigSO::ActiveMorePart() const {
    const MoreCardPackConfig* more = MoreCardPackConfigPart();
    return more && more->IsLocalToggleOn() ? more : nullptr;
}

// Maps a requested type to the one to hand out now. Without an active More part the type passes
// through unchanged, and the remote feature is not asked.
CardPackType CardConfigSO::ResolveActivePackType(CardPackType type) const {
    const MoreCardPackConfig* more = ActiveMorePart();
    return more ? more->ResolvePackType(IsCardCollectionFeature(), type) : type;
}

CardPackType CardConfigSO::GetActivePackTypeByRewardType(Reward::Type type) const {
    if (const MoreCardPackConfig* more = ActiveMorePart())
        return more->ResolveRewardType(IsCardCollectionFeature(), type);
    return MoreCardPackConfig::GetBasePackTypeByRewardType(type);
}

bool CardConfigSO::TryGetActiveCardPackIcon(Reward::Type type, std::string& sprite) const {
    sprite.clear();
    const MoreCardPackConfig* more = ActiveMorePart();
    return more && more->TryGetActiveIcon(IsCardCollectionFeature(), type, sprite);
}

// Uses the More part even while its local toggle is off, unlike ResolveActivePackType, so a More
// type stored while the toggle was on is still mapped to its visual type.
CardPackType CardConfigSO::NormalizeCardPackVisualType(CardPackType type) const {
    const MoreCardPackConfig* more = MoreCardPackConfigPart();
    return more ? more->NormalizeVisualType(type) : type;
}

bool CardConfigSO::IsMoreCardPackEnabled() const {
    const MoreCardPackConfig* more = MoreCardPackConfigPart();
    return more && more->IsEnabled(this);
}

// Takes one pack of exactly the queued type, without resolving it to another. On false nothing has
// been removed, so the caller must not open a pack.
bool CardConfigSO::TryTakeCardPackWaitOpen(CardPackType queued) {
    PackCardData* data = GetPackCardData(queued);
    if (!data) {
        platform::Debug::LogError(std::string("CardConfig: no pack data for card pack type ") +
                                  std::to_string(static_cast<int32_t>(queued)) + "; no pack taken");
        return false;
    }
    if (data->GetQuantityCardPackWaitOpen() < 1) {
        platform::Debug::LogError(std::string("CardConfig: no ") + CardPackTypeName(queued) +
                                  " card pack waits to be opened; no pack taken");
        return false;
    }
    // The argument is a change, not a new total: -1 removes one pack. The check above keeps the
    // count from dropping below zero.
    data->SetQuantityCardPackWaitOpen(-1);
    return true;
}

// An unknown rarity logs an error and gets the first configured entry, so callers see null only
// when the list is empty. GetIAPBonusCardPackUnit answers in the same way.
const CardRarityConfig* CardConfigSO::GetCardRarity(CardRarity type) const {
    for (const CardRarityConfig& config : cardRarityConfigs)
        if (config.type == type) return &config;
    platform::Debug::LogError(" Loại card đang get không tồn tại trong config data. Kiểm tra lại config! ");
    return cardRarityConfigs.empty() ? nullptr : &cardRarityConfigs.front();
}

const IAPBonusCardPackUnit* CardConfigSO::GetIAPBonusCardPackUnit(IapLogicId logicId) const {
    for (const IAPBonusCardPackUnit& unit : iapBonusData.datas)
        if (unit.logicId == logicId) return &unit;
    platform::Debug::LogError("Không tồn tại data bonus nào có id tương ứng với iap product. Hãy check lại");
    return iapBonusData.datas.empty() ? nullptr : &iapBonusData.datas.front();
}

void CardConfigSO::ResetRatioNewCardStreakOpen(CardPackType type) const {
    if (GameData* data = GameData::Instance()) data->ResetStreakOpen(type);
}

void CardConfigSO::IncreaseStreakOpen(CardPackType type) const {
    if (GameData* data = GameData::Instance()) data->IncreaseStreakOpen(type);
}

// The order of packCardDatas decides which type is opened first. On false the output is set to
// Bronze, so the return value must be checked before the type is used.
bool CardConfigSO::HasCardPackWaitOpen(CardPackType& type) const {
    for (const PackCardData& data : packCardDatas) {
        if (data.GetQuantityCardPackWaitOpen() > 0) {
            type = data.type;
            return true;
        }
    }
    type = CardPackType::Bronze;
    return false;
}

bool CardConfigSO::HasAlbumReward(CardAlbumData*& cardAlbumData) {
    for (CardAlbumData& set : cardCollectionAlbum.cardAlbums) {
        if (set.CanClaim()) {
            cardAlbumData = &set;
            return true;
        }
    }
    cardAlbumData = nullptr;
    return false;
}

// Only asks and claims nothing. It tests the event switch but not the season dates, so it can be
// true outside the season while something is left to claim.
bool CardConfigSO::HasReward() const {
    if (!IsTurnOnCardEvent()) return false;
    CardPackType type = CardPackType::None;
    if (HasCardPackWaitOpen(type)) return true;
    for (const CardAlbumData& set : cardCollectionAlbum.cardAlbums)
        if (set.CanClaim()) return true;
    return cardCollectionAlbum.CanClaim();
}

void CardConfigSO::CollectReward(const Reward& reward, const std::string& reason, const std::string& placement) {
    GameData* data = GameData::Instance();
    const CardPackType pack = ToCardPackType(reward.type);
    // Pack rewards join the waiting count instead of being paid out here. They are handled before
    // the player record is checked, and AddCardPackWaitOpen takes the placement from that record,
    // not from the argument.
    if (pack != CardPackType::None) {
        CardConfig::AddCardPackWaitOpen(pack, reward.amount, reason, false, false);
        return;
    }
    if (!data) {
        platform::Debug::LogError("CardConfig: no player record, album reward not granted");
        return;
    }
    switch (reward.type) {
        case Reward::Type::Coins:
            data->AddCoin(reward.amount, reason, placement);
            break;
        case Reward::Type::HeartTime:
            data->AddInfiHeart(reward.amount, reason, placement);
            break;
        case Reward::Type::AddSlot:
            data->AddCount(BoosterType::AddSlot, reward.amount, reason, placement);
            break;
        case Reward::Type::Clean:
            data->AddCount(BoosterType::Clean, reward.amount, reason, placement);
            break;
        case Reward::Type::MagicBox:
            data->AddCount(BoosterType::MagicBox, reward.amount, reason, placement);
            break;
        case Reward::Type::Badge: {
            // For a badge the amount is not a quantity but the number of the BadgeType to unlock.
            // The badge is also put on at once, and the profile change is announced afterwards so
            // that listeners find it in place.
            const auto badge = static_cast<BadgeType>(reward.amount);
            data->UnlockBadge(badge, "reward", placement);
            data->SetCurrentBadge(std::string(BadgeTypeName(badge)));
            GameConst::InvokeChangeProfile({});
            break;
        }
        default:
            platform::Debug::LogError("CardConfig: the album cannot grant a reward of type " +
                                      std::to_string(static_cast<int32_t>(reward.type)));
            break;
    }
}

// With claimWhenGet false this is a preview that pays nothing. When it pays, it sets no claim
// flags, so it should run once per season end and before ResetSeason, which clears the cards and
// stars it reads.
std::vector<Reward> CardConfigSO::GetEndSeasonReward(int32_t& starAmount, bool claimWhenGet) {
    const std::string placement = "card_mission_end_season";
    GameData* data = GameData::Instance();
    starAmount = data ? data->star : 0;
    // The stars left at a season's end turn into as many coins; not part of the list.
    if (claimWhenGet) CollectReward(Reward(Reward::Type::Coins, starAmount), "reward", placement);
    std::vector<Reward> list;
    for (CardAlbumData& set : cardCollectionAlbum.cardAlbums) {
        if (!set.CanClaim()) continue;
        const Reward reward = set.GetReward();
        // Merging shapes only the returned list. Payment uses each reward as it is, so 100 and 50
        // coins are shown as 150 but granted in two steps.
        Merge(list, reward);
        if (claimWhenGet) CollectReward(reward, "reward", placement);
    }
    if (cardCollectionAlbum.CanClaim()) {
        for (const Reward& reward : cardCollectionAlbum.GetRewards()) {
            Merge(list, reward);
            if (claimWhenGet) CollectReward(reward, "reward", placement);
        }
    }
    return list;
}

void CardConfigSO::SetAllNewCardIsOpen() {
    for (CardUnitData* card : cardCollectionAlbum.GetListCardAchieve()) card->SetIsFirstOpen(false);
}

// Empties the album and the waiting packs together; leaving the pack counts would let packs from
// the discarded state be opened later.
void CardConfigSO::ResetData() {
    cardCollectionAlbum.ResetDataSeasonBeforeApplyCloud();
    for (PackCardData& data : packCardDatas) data.ResetQuantityCardPackWaitOpen();
}

bool CardConfigSO::IsClaimRewardChainPopupShowing() {
    // Both conditions are needed: a stamp popup opened outside the chain does not count as one of
    // its popups.
    if (_isClaimRewardChainStampStepRunning && StampCardPopupFlow::IsShowing()) return true;
    // Asking makes no popup manager where none is.
    FrameManager* frames = platform::Engine::Current() ? platform::FindObjectOfType<FrameManager>() : nullptr;
    if (!frames) return false;
    return frames->CheckShowingFrame<CardRewardPopup>() != nullptr ||
           frames->CheckShowingFrame<CardAlbumRewardPopup>() != nullptr ||
           frames->CheckShowingFrame<CardCompleteRewardPopup>() != nullptr;
}

// The three flags are cleared together. If the skip mark stayed set, the next chain would leave
// out its stamp step.
void CardConfigSO::EndClaimRewardChain() {
    _isClaimRewardChainRunning = false;
    _isClaimRewardChainStampStepRunning = false;
    _skipStampStepUntilClaimRewardChainEnds = false;
}

bool CardConfigSO::ShowCardRewardPopup(CardPackType type) {
    return ShowCardRewardPopup(type, [this] { EventCheckClaimReward.Invoke(); });
}

bool CardConfigSO::ShowCardRewardPopup(CardPackType type, std::function<void()> onClosed) {
    FrameManager* frames = FrameManager::Instance();
    // The callback is captured by reference and moved into the popup, so Push has to run this
    // lambda before it returns. When no popup opens, the caller has to continue on its own and not
    // wait for onClosed.
    CardRewardPopup* popup =
        frames ? frames->Push<CardRewardPopup>([type, &onClosed](CardRewardPopup* shown) {
            shown->Init(type, std::move(onClosed), false);
        })
               : nullptr;
    if (!popup) platform::Debug::LogError("CardConfig: the pack-opening screen could not open");
    return popup != nullptr;
}

// False has two meanings: the set could not be claimed, or it was claimed but its popup did not
// open. CheckClaimReward tells them apart by asking CanClaim again.
bool CardConfigSO::ShowRewardCardAlbum(CardAlbumData* cardAlbumData, const std::string& placement) {
    if (!cardAlbumData || !cardAlbumData->CanClaim()) return false;
    // Reported before the claim, while the set still counts as complete and unclaimed.
    CardAlbumTrackingService::TrackCompleteSet(&cardCollectionAlbum, cardAlbumData);
    // Granted before the popup: it only celebrates, so closing it early loses nothing.
    cardAlbumData->Claim(placement);
    FrameManager* frames = FrameManager::Instance();
    CardAlbumRewardPopup* popup =
        frames ? frames->Push<CardAlbumRewardPopup>([this, cardAlbumData](CardAlbumRewardPopup* shown) {
            shown->Init(cardAlbumData, [this] { EventCheckClaimReward.Invoke(); });
        })
               : nullptr;
    if (!popup) platform::Debug::LogError("CardConfig: the set reward popup could not open");
    return popup != nullptr;
}

bool CardConfigSO::ShowRewardCardCollection(const std::string& /*placement*/, std::function<void()> actionCompleteCheck) {
    if (!cardCollectionAlbum.CanClaim()) return false;
    FrameManager* frames = FrameManager::Instance();
    CardCompleteRewardPopup* popup = frames ? frames->GetFrame<CardCompleteRewardPopup>() : nullptr;
    std::function<void()> onHide = actionCompleteCheck ? std::move(actionCompleteCheck)
                                                       : std::function<void()>([this] { EventCheckClaimReward.Invoke(); });
    // The list is read before the claim: a normal claim resets the cards, and the grand reward's
    // list is another one.
    if (popup) popup->Init(std::move(onHide), cardCollectionAlbum.GetRewards());
    // Must come before Claim, which in the normal process empties the album that is passed here.
    CardAlbumTrackingService::TrackCompleteCollection(&cardCollectionAlbum);
    cardCollectionAlbum.Claim();
    // The popup was initialized above and is only shown now. On false the reward has still been
    // granted, so the caller should move on and not claim again.
    if (!popup || !frames->Push<CardCompleteRewardPopup>()) {
        platform::Debug::LogError("CardConfig: the collection reward popup could not open");
        return false;
    }
    return true;
}

void CardConfigSO::OnClaimRewardChainStampStepCompleted(bool presented) {
    _isClaimRewardChainStampStepRunning = false;
    // Nothing was shown, so the step is left out for the rest of this chain; otherwise the next
    // pass could pick the same step again and never reach the sets.
    if (!presented) _skipStampStepUntilClaimRewardChainEnds = true;
    EventCheckClaimReward.Invoke();
}

// Each pass handles the first thing that is due and returns once a popup is open. Packs come first
// because their cards may complete a set or the collection, which a later pass then finds.
// FinishClaimRewardChain runs when no popup could be opened or nothing is due.
void CardConfigSO::CheckClaimReward() {
    if (IsClaimRewardChainRunning()) return;
    if (!IsInEventAt(Now())) {
        FinishClaimRewardChain(false);
        return;
    }
    if (HasLegacySeasonStartTime()) {
        // A legacy season's packs are not presented: they are opened at once, unseen.
        SilentClaimCardPackEndSeason();
        FinishClaimRewardChain(false);
        return;
    }
    CardPackType type = CardPackType::Bronze;
    if (HasCardPackWaitOpen(type)) {
        _isClaimRewardChainRunning = true;
        if (ShowCardRewardPopup(type)) return;
        // No screen to open it in: the pack stays queued for a later chain, which ends here.
        FinishClaimRewardChain(true);
        return;
    }
    FrameManager* frames = FrameManager::Instance();
    if (!_skipStampStepUntilClaimRewardChainEnds && frames && StampCardPopupFlow::CanPresentInClaimRewardChain()) {
        _isClaimRewardChainRunning = true;
        _isClaimRewardChainStampStepRunning = true;
        // The callback keeps a pointer to this configuration, which therefore has to stay alive
        // until the stamp step reports back.
        frames->StartCoroutine(StampCardPopupFlow::ShowQueuedPresentationInClaimRewardChain(
            [this](bool presented) { OnClaimRewardChainStampStepCompleted(presented); }));
        return;
    }
    // The set rewards one by one, then the collection's. A step whose popup could not open has
    // still granted its reward; the chain goes on rather than wait for a close that never comes.
    CardAlbumData* set = nullptr;
    while (HasAlbumReward(set)) {
        _isClaimRewardChainRunning = true;
        if (ShowRewardCardAlbum(set, "home_screen")) return;
        if (set->CanClaim()) break;  // not claimed either: asking again would find it again
    }
    // The collection has to wait for the sets: its normal claim resets every set, and a set reward
    // still unclaimed at that point would be lost.
    if (cardCollectionAlbum.CanClaim()) {
        _isClaimRewardChainRunning = true;
        if (ShowRewardCardCollection("home_screen", nullptr)) return;
    }
    FinishClaimRewardChain(true);
}

void CardConfigSO::FinishClaimRewardChain(bool nothingLeft) {
    // Cleared before the continuations run, so one that calls CheckClaimReward can start a new
    // chain.
    EndClaimRewardChain();
    if (!nothingLeft) {
        // Out of the season the callers' continuations run but stay registered.
        ActionCompleteClaim.Invoke();
        return;
    }
    // Taken out before it runs: a continuation may start the next chain and register anew.
    const platform::Event<> done = ActionCompleteClaim;
    ActionCompleteClaim.Clear();
    done.Invoke();
}

// The callback runs when there is nothing to present: out of the event, after packs were opened
// unseen, or without a waiting pack or a screen for it. If the popup opens the callback is not
// run, and closing the popup raises EventCheckClaimReward instead.
void CardConfigSO::CheckClaimCardPackReward(const std::function<void()>& callback) {
    if (IsInEventAt(Now())) {
        CardPackType type = CardPackType::Bronze;
        if (HasLegacySeasonStartTime())
            SilentClaimCardPackEndSeason();
        else if (HasCardPackWaitOpen(type) && ShowCardRewardPopup(type))
            return;
    }
    if (callback) callback();
}

void CardConfigSO::SilentClaimCardPackEndSeason() {
    const std::string placement = "card_mission_end_season";
    // Each opened pack would announce its own cards; the listeners hear the batch once, with the
    // total, so nobody counts the cards twice.
    const platform::Event<int32_t> listeners = EventGetCard;
    EventGetCard.Clear();
    int32_t total = 0;
    for (PackCardData& data : packCardDatas) {
        // Read once, so exactly as many packs are removed as were opened: with 3 waiting, three
        // are claimed and -3 is applied. Packs of this type added meanwhile stay in the queue.
        const int32_t waiting = data.GetQuantityCardPackWaitOpen();
        if (waiting < 1) continue;
        for (int32_t i = 0; i < waiting; ++i)
            total += static_cast<int32_t>(ClaimPackCardData(data.type, placement, true).size());
        data.SetQuantityCardPackWaitOpen(-waiting);
    }
    // The listeners are put back before the total is announced, or nobody would hear it. The
    // announcement is made even when the total is 0.
    EventGetCard = listeners;
    EventGetCard.Invoke(total);
}

// ---- the door ----

CardConfigSO* CardConfig::Config() {
    auto& held = HeldConfig();
    // A failed load leaves the holder empty, so the next call tries again. The holder is filled
    // before the queue is migrated, so a call to Config from inside the migration finds the asset
    // and does not load it a second time.
    if (!held) {
        CardConfigSO::EnsureRegistered();
        held = platform::Resources::Load<CardConfigSO>(CardConfigSO::Path);
        // Packs granted by the earlier queue join the waiting counts the first time the
        // configuration is there to take them.
        if (held) CardData::MigrateLegacyQueue();
    }
    return held.Get();
}

// The next Config call loads the asset and links it anew. Raw pointers from an earlier Config
// call, and to its sets or cards, should not be kept across this.
void CardConfig::ForgetConfig() { HeldConfig().Reset(); }

void CardConfig::AddCardPackWaitOpen(CardPackType cardPackType, int32_t amount, std::string reason,
                                     bool participatesInStampCard, bool showStampCardPopup) {
    if (amount < 1) {
        platform::Debug::LogError("CardConfig: cannot grant " + std::to_string(amount) + " card packs (reason \"" +
                                  reason + "\")");
        return;
    }
    CardConfigSO* config = Config();
    if (!config) {
        platform::Debug::LogError("CardConfig: no card configuration, card pack " +
                                  std::to_string(static_cast<int32_t>(cardPackType)) + " not granted");
        return;
    }
    // From here on the resolved type is counted and reported; the requested type is only passed
    // along in the event.
    const CardPackType resolved = config->ResolveActivePackType(cardPackType);
    const bool qualifies =
        participatesInStampCard || resolved == CardPackType::Amethyst || resolved == CardPackType::Ruby;
    PackCardData* data = config->GetPackCardData(resolved);
    if (!data) {
        platform::Debug::LogError("CardConfig: no pack data for card pack type " +
                                  std::to_string(static_cast<int32_t>(resolved)) + " (reason \"" + reason +
                                  "\"); nothing granted");
        return;
    }
    // The count is raised before anything is announced, so listeners that look at the waiting
    // packs already find the new ones.
    data->SetQuantityCardPackWaitOpen(amount);
    GameData* game = GameData::Instance();
    const std::string placement = game ? game->PlaceClaimCardPack() : std::string();
    ResourceEvents::PushEventResourceEarn(ResourceType::item, std::string("card_pack_") + CardPackTypeName(resolved),
                                          amount, reason, placement);
    // Amethyst and Ruby qualify even if the caller did not ask to take part, but the popup needs
    // both arguments: an Amethyst pack granted with (false, true) qualifies and still shows no
    // stamp popup.
    platform::Bus::Send(CardPackEarnedEvent{cardPackType, resolved, amount, reason, placement, qualifies,
                                            showStampCardPopup && participatesInStampCard});
}

void CardConfig::AddDebugCardPack(CardPackType cardPackType, int32_t amount) {
    if (!platform::Application::isDevelopmentBuild()) {
        platform::Debug::LogError("CardConfig: developer card-pack grants exist only in development builds");
        return;
    }
    AddCardPackWaitOpen(cardPackType, amount, "DebugPanel", false, true);
}

bool CardConfig::IsStartEvent(bool oldSeason) {
    const CardConfigSO* config = Config();
    return config && config->IsStartEvent(oldSeason);
}

// Collects the keys of the album and of each pack's waiting count. The list is empty without a
// configuration.
std::vector<PrefEntry> CardConfig::CloudSaveEntries() {
    const CardConfigSO* config = Config();
    if (!config) return {};
    std::vector<PrefEntry> entries = config->cardCollectionAlbum.GetKeySave();
    for (const PackCardData& data : config->packCardDatas) entries.push_back(data.GetKeySave());
    return entries;
}

// Registers the full key list once. The mark is set only after the configuration is loaded and the
// event is switched on, so a call that comes too early returns false and can be repeated.
bool CardConfig::SetDataCloudSave() {
    if (cloudSaveSet_) return false;
    const CardConfigSO* config = Config();
    if (!config || !config->IsTurnOnCardEvent()) return false;
    cloudSaveSet_ = true;
    CardAlbumSaveService::SaveListKeyChange(CloudSaveEntries());
    return true;
}
