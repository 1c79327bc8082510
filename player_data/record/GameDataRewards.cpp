// The player record's reward grants and countable goods: booster stock, the add-box and double-key
// windows, rewarded-ad tickets, card stars and pack streaks, the start coins and the coin-spend
// history's clean-up and averages. Cosmetics are in GameDataProfile.cpp, no-ads in GameDataNoAds.cpp.
//
// As everywhere in the record, a mutator changes the fields, saves, and only then raises its hub
// event. Grants send their analytics and raise their event through DispatchRewardEffect: inside a
// reward transaction they wait for its single save, and a transaction that rolls back never
// announced a change that did not stay. Spends, the card stars, the double-key window and the
// add-box snapshot report at once, inside a transaction too.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "framework/events/GameConst.h"
#include "framework/util/SaturatingMath.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "player_data/record/RecordHooks.h"
#include "player_data/record/ResourceEvents.h"
#include "player_data/record/RvTicketRules.h"
#include "remote_config/CV_Data.h"
#include "remote_config/UserSegmentUtils.h"

namespace {

int64_t NowUnixSeconds() {
    return platform::DateTime::UtcNow().ToUnixTimeSeconds();
}

// The analytics resource name of a booster. MagicBox reports as "scissors_new" while the new
// scissors replace the old ones (the booster toggles), else as "magic_box"; the boosters above
// the record keep the mapping.
std::string BoosterResourceName(BoosterType type) {
    if (RecordHooks::BoosterResourceName) return RecordHooks::BoosterResourceName(type);
    return std::to_string(static_cast<int32_t>(type));
}

// The entry whose type is the key (booster stock, pack streaks), or none; const follows the list.
template <class List, class Key>
auto* FindEntry(List& list, const Key& key) {
    decltype(&*list.begin()) found = nullptr;
    for (auto& entry : list) {
        if (entry.type == key) {
            found = &entry;
            break;
        }
    }
    return found;
}

}  // namespace

// ---- boosters ----

int32_t GameData::GetCount(BoosterType type) const {
    const BoosterSaveData* entry = FindEntry(boosters, type);
    return entry ? entry->count : 0;
}

bool GameData::IsBoosterTutShown(BoosterType type) const {
    auto it = std::find_if(shownBoosterTutorials.begin(), shownBoosterTutorials.end(),
                           [type](const BoosterTutorialSaveData& t) { return t.type == type; });
    return it != shownBoosterTutorials.end() && it->shown;
}

void GameData::MarkBoosterTutShown(BoosterType type) {
    auto it = std::find_if(shownBoosterTutorials.begin(), shownBoosterTutorials.end(),
                           [type](const BoosterTutorialSaveData& t) { return t.type == type; });
    if (it != shownBoosterTutorials.end())
        it->shown = true;
    else
        shownBoosterTutorials.push_back(BoosterTutorialSaveData{type, true});
    // A tutorial seen is progress like any other change: the cloud conflict rule must see it.
    Save(true);
}

bool GameData::AddCount(BoosterType type, int32_t delta, const std::string& reason,
                        const std::string& placement) {
    const std::string name = BoosterResourceName(type);
    const int32_t held = GetCount(type);
    // A spend the stock cannot cover is refused whole, like every spend of the record.
    if (delta < 0 && SaturatingAdd(held, delta) < 0) {
        platform::Debug::LogWarning("GameData: a spend of " + std::to_string(-static_cast<int64_t>(delta)) +
                                    " " + name + " was refused, the stock is " + std::to_string(held));
        return false;
    }
    // Near the largest count a grant adds less than asked: what was added is reported. One that
    // added nothing at all changes, sends and raises nothing.
    const int32_t count = std::max(SaturatingAdd(held, delta), 0);
    const int32_t added = SaturatingSub(count, std::max(held, 0));
    if (delta > 0 && added == 0) {
        platform::Debug::LogWarning("GameData: " + name + " is at the largest count; a grant of " +
                                    std::to_string(delta) + " added nothing");
        return false;
    }
    // A spend is reported at once, like every other spend of the record.
    if (delta < 0)
        ResourceEvents::PushEventResourceSpend(ResourceType::booster, name, -delta, reason, placement);
    BoosterSaveData* entry = FindEntry(boosters, type);
    if (!entry) entry = &boosters.emplace_back(BoosterSaveData{type, 0});
    entry->count = count;
    Save(true);
    if (delta > 0)
        DispatchRewardEffect([=] {
            ResourceEvents::PushEventResourceEarn(ResourceType::booster, name, added, reason, placement);
        });
    DispatchRewardEffect([] { GameConst::InvokeChangeBooster(ChangeBoosterArgs{}); });
    return true;
}

// ---- timed bonuses ----

void GameData::IncreaseAddBoxTime(int32_t minutes, const std::string& reason, const std::string& placement) {
    if (minutes < 1) return;
    if (_addBoxRemainSecondsUnixTime < 1) {
        _addBoxRemainSecondsUnixTime = 0;
        _startAddBoxUnixTime = NowUnixSeconds();
    }
    _addBoxRemainSecondsUnixTime =
        SaturatingAdd(_addBoxRemainSecondsUnixTime, static_cast<int64_t>(minutes) * 60);
    _endAddBoxUnixTime = SaturatingAdd(_startAddBoxUnixTime, _addBoxRemainSecondsUnixTime);
    Save(true);
    DispatchRewardEffect([=] {
        ResourceEvents::PushEventResourceEarn(ResourceType::item, "add_box_time", minutes, reason, placement);
    });
    DispatchRewardEffect([] { GameConst::InvokeChangeAddBoxBonusTime(ChangeAddBoxBonusTimeArgs{}); });
}

void GameData::IncreaseDoubleKeyTime(int64_t increaseSeconds, const std::string& reason,
                                     const std::string& placement) {
    if (increaseSeconds < 1) return;
    const int64_t now = NowUnixSeconds();
    const bool running = _startDoubleKeyUnixTime >= 1 && _durationDoubleKeySeconds >= 1 &&
                         now >= _startDoubleKeyUnixTime && now < GetDoubleKeyEndTime();
    if (running) {
        _durationDoubleKeySeconds = SaturatingAdd(_durationDoubleKeySeconds, increaseSeconds);
    } else {
        _startDoubleKeyUnixTime = now;
        _durationDoubleKeySeconds = increaseSeconds;
    }
    Save(true);
    // Both go out at once, inside a reward transaction too: the token collection reads the window
    // as soon as it changes, not after the claim that granted it.
    const int32_t reported =
        static_cast<int32_t>(std::min<int64_t>(increaseSeconds, std::numeric_limits<int32_t>::max()));
    ResourceEvents::PushEventResourceEarn(ResourceType::item, "double_key_time", reported, reason, placement);
    GameConst::InvokeChangeDoubleKeyTime(ChangeDoubleKeyTimeArgs{});
}

// ---- rewarded-ad tickets ----

void GameData::AddRvTicket(int32_t amount, const std::string& reason, const std::string& placement) {
    if (amount < 1) return;
    const int32_t held = RvTicketRules::Sanitize(rvTicket);
    const int32_t after = RvTicketRules::Add(rvTicket, amount);
    const int32_t added = SaturatingSub(after, held);
    if (added == 0) {
        platform::Debug::LogWarning(
            "GameData: the rewarded-ad tickets are at the largest count; a grant of " +
            std::to_string(amount) + " added nothing");
        return;
    }
    rvTicket = after;
    const int32_t count = rvTicket;
    Save(true);
    // Near the largest count only what was added is reported.
    DispatchRewardEffect([=] {
        ResourceEvents::PushEventResourceEarn(ResourceType::item, "rv_ticket", added, reason, placement);
    });
    DispatchRewardEffect([count] { GameConst::InvokeRvTicketChanged(count); });
}

bool GameData::TryConsumeRvTicket(const std::string& placement) {
    if (!RvTicketRules::CanConsume(rvTicket)) return false;
    rvTicket = RvTicketRules::Consume(rvTicket);
    const int32_t count = rvTicket;
    Save(true);
    ResourceEvents::PushEventResourceSpend(ResourceType::item, "rv_ticket", RvTicketRules::Cost,
                                           RvTicketRules::SpendReason,
                                           RvTicketRules::SpendPlacement(placement));
    GameConst::InvokeRvTicketChanged(count);
    return true;
}

void GameData::DebugClearRvTicket() {
    rvTicket = 0;
    Save(true);
    GameConst::InvokeRvTicketChanged(0);
}

// ---- add-box window ----

void GameData::UpdateAddBoxSnapshot(bool needTouchLocalTime) {
    const int64_t now = NowUnixSeconds();
    if (_addBoxRemainSecondsUnixTime < 1) {
        _startAddBoxUnixTime = _endAddBoxUnixTime = now;
        return;
    }
    if (now < _startAddBoxUnixTime) {
        // The clock went back: the time left stays the player's, counted from now.
        _startAddBoxUnixTime = now;
        _endAddBoxUnixTime = SaturatingAdd(now, _addBoxRemainSecondsUnixTime);
        Save(needTouchLocalTime);
        GameConst::InvokeChangeAddBoxBonusTime(ChangeAddBoxBonusTimeArgs{});
    } else if (now < _endAddBoxUnixTime) {
        _addBoxRemainSecondsUnixTime =
            SaturatingSub(SaturatingAdd(_startAddBoxUnixTime, _addBoxRemainSecondsUnixTime), now);
        _startAddBoxUnixTime = now;
        Save(needTouchLocalTime);
    } else {
        _addBoxRemainSecondsUnixTime = 0;
        _startAddBoxUnixTime = _endAddBoxUnixTime = now;
        Save(needTouchLocalTime);
        GameConst::InvokeChangeAddBoxBonusTime(ChangeAddBoxBonusTimeArgs{});
    }
}

// ---- card stars and pack streaks ----

void GameData::AddCardStar(int32_t value, const std::string& reason, const std::string& placement) {
    ResourceEvents::PushEventResourceEarn(ResourceType::item, "card_star", value, reason, placement);
    const int32_t before = star;
    star = SaturatingAdd(star, std::max(value, 0));
    const int32_t delta = SaturatingSub(star, before);
    Save(true);
    GameConst::InvokeChangeStar(ChangeStarArgs(true, star, delta));
}

void GameData::ConsumeCardStar(int32_t value, const std::string& reason, const std::string& placement) {
    ResourceEvents::PushEventResourceSpend(ResourceType::item, "card_star", value, reason, placement);
    const int32_t delta = std::max(value, 0);
    star = SaturatingSub(star, delta);
    Save(true);
    GameConst::InvokeChangeStar(ChangeStarArgs(false, star, delta));
}

int32_t GameData::GetCardPackStreakOpenCount(CardPackType type) const {
    const CardPackStreakOpen* entry = FindEntry(cardPackStreakOpen, type);
    return entry ? entry->count : 0;
}

void GameData::IncreaseStreakOpen(CardPackType type) {
    if (CardPackStreakOpen* entry = FindEntry(cardPackStreakOpen, type))
        entry->count = SaturatingAdd(entry->count, 1);
    else
        cardPackStreakOpen.push_back(CardPackStreakOpen{type, 0});
    Save(true);
}

void GameData::ResetStreakOpen(CardPackType type) {
    for (CardPackStreakOpen& entry : cardPackStreakOpen)
        if (entry.type == type) entry.count = 0;
    Save(true);
}

// ---- start coins and the coin-spend history ----

void GameData::SetCoinStartGame() {
    if (!isNewUser) return;
    // Read as text first: a table without the row would read as 0 coins, and a new player must
    // not start with nothing because a row is missing.
    const std::optional<std::string> text = CV_Data::GetStringData(CoinStartKey);
    if (text) {
        const int32_t startCoins = CV_Data::GetIntData(CoinStartKey);
        if (startCoins >= 0) {
            coin = startCoins;
        } else {
            platform::Debug::LogWarning("GameData: \"coin_start\" is below 0, the start coins stay " +
                                        std::to_string(coin));
        }
    }
    isNewUser = false;
}

namespace {

// Whole days from the entry's "yyyy-MM-dd" date to today's local date; none for a date that does
// not read (such an entry is kept and counted nowhere).
std::optional<int32_t> DaysBefore(const CoinSpendData& entry, platform::DateTime today) {
    platform::DateTime day;
    if (!platform::DateTime::TryParseExact(entry.date, "yyyy-MM-dd", platform::DateTimeStyles::None, day))
        return std::nullopt;
    return (today.Date() - day.Date()).Days();
}

}  // namespace

void GameData::RemoveOldCoinSpendHistory() {
    AddCoinSpendTodayNoSave(0);
    const platform::DateTime today = platform::DateTime::Today();
    std::erase_if(_coinSpend8dHistory, [&](const CoinSpendData& entry) {
        const std::optional<int32_t> days = DaysBefore(entry, today);
        return days && *days >= 8;
    });
    // The segment averages read the 8-day history: they are worked out again on their next read.
    UserSegmentUtils::SetIsSetUpAvgCoinSpend(false);
    Save(false);
}

float GameData::GetAverageCoinSpendInLastDays(int32_t numberOfDays) const {
    // The entries are written in the device's local calendar, so today is the local date too;
    // the UTC date would shift the window by a day for hours after local midnight.
    const platform::DateTime today = platform::DateTime::Today();
    int64_t sum = 0;
    int64_t found = 0;
    for (const CoinSpendData& entry : _coinSpendHistory) {
        const std::optional<int32_t> days = DaysBefore(entry, today);
        if (!days || *days < 1 || *days > numberOfDays) continue;
        sum += entry.amount;
        ++found;
    }
    return found == 0 ? 0.f : static_cast<float>(static_cast<double>(sum) / static_cast<double>(found));
}
