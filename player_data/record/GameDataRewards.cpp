// The player record's reward grants: booster stock, permanent no-ads, avatars and frames, the
// add-box and double-key windows, timed no-ads and rewarded-ad tickets.
//
// As everywhere in the record, a mutator changes the fields, saves, and only then sends its
// analytics and raises its hub event, both through DispatchRewardEffect: inside a reward
// transaction they wait for its single save, and a transaction that rolls back never announced
// a change that did not stay.
#include <algorithm>
#include <limits>
#include <string>

#include "ads/RuzIRE.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/events/GameConst.h"
#include "home/profile/ProfileTypes.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "player_data/record/SaturatingMath.h"

namespace {

int64_t NowUnixSeconds() {
    return platform::DateTime::UtcNow().ToUnixTimeSeconds();
}

// The analytics resource name of a booster. MagicBox reports as "scissors_new" while the new
// scissors are switched on; that switch comes with the booster toggles, so it is "magic_box".
std::string BoosterResourceName(BoosterType type) {
    switch (type) {
        case BoosterType::AddSlot:
            return "add_hole";
        case BoosterType::Clean:
            return "clean";
        case BoosterType::MagicBox:
            return "magic_box";
        case BoosterType::KnitPicker:
            return "knit_picker";
        case BoosterType::PaintBrush:
            return "paint_brush";
    }
    return std::to_string(static_cast<int32_t>(type));
}

// The entry whose type is the key (booster stock, avatars, frames), or none; const follows the list.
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

// Marks the item unlocked; answers whether this was its first unlock. An item without an entry
// gets one: the profile's catalogue pass adds entries only for what it finds missing, so an
// unlock granted before that pass (or for an item it has not listed yet) is kept, not dropped.
bool UnlockEntry(std::vector<AvatarSaveData>& list, std::string_view name) {
    AvatarSaveData* entry = FindEntry(list, name);
    if (!entry) {
        list.push_back(AvatarSaveData{std::string(name), 0, true});
        return true;
    }
    if (entry->isUnlocked) return false;
    entry->isUnlocked = true;
    return true;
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
    Save(this, false);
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

// ---- no-ads ----

void GameData::RemoveAds() {
    isRemoveAds = true;
    RuzIRE::SetIsNoAds(true);
    Save(true);
    DispatchRewardEffect([] { GameConst::InvokeRemoveAds(RemoveAdsArgs{}); });
}

void GameData::AddNoAdTime(int32_t minutes, int64_t nowUnixSeconds) {
    if (minutes <= 0) return;
    const int64_t from = std::max(noAdTimeExpiryUtc, nowUnixSeconds);
    const int64_t add = static_cast<int64_t>(minutes) * 60;
    int64_t expiry = 0;
    if (__builtin_add_overflow(from, add, &expiry))
        throw platform::OverflowException("Timed no-ads expiry overflows.");
    noAdTimeExpiryUtc = expiry;
    noAdTimeLastGrantSeconds = SaturatingSub(expiry, nowUnixSeconds);
    Save(true);
    DispatchRewardEffect([] { GameConst::InvokeNoAdsTimeChanged(NoAdsTimeChangedArgs{}); });
}

// ---- cosmetics ----

void GameData::UnlockAvatar(int32_t avatarType, const std::string& reason, const std::string& placement,
                            const std::string& resourceName) {
    const std::string_view name = AvatarTypeName(static_cast<AvatarType>(avatarType));
    if (name.empty()) return;  // not an avatar: nothing to store under a name
    const bool first = UnlockEntry(listAvatarSaveData, name);
    Save(true);
    if (first)
        DispatchRewardEffect([=] {
            ResourceEvents::PushEventResourceEarn(ResourceType::item, resourceName, 1, reason, placement);
        });
}

void GameData::UnlockFrame(int32_t frameType, const std::string& reason, const std::string& placement,
                           const std::string& resourceName) {
    // The golden frame is never owned: it follows the season pass's golden access.
    if (frameType == static_cast<int32_t>(FrameType::Golden)) return;
    const std::string_view name = FrameTypeName(static_cast<FrameType>(frameType));
    if (name.empty()) return;
    const bool first = UnlockEntry(listFrameSaveData, name);
    Save(true);
    if (first)
        DispatchRewardEffect([=] {
            ResourceEvents::PushEventResourceEarn(ResourceType::item, resourceName, 1, reason, placement);
        });
}

bool GameData::IsAvatarUnlock(const std::string& typeName) const {
    const AvatarSaveData* entry = FindEntry(listAvatarSaveData, typeName);
    return entry && entry->isUnlocked;
}

bool GameData::IsFrameUnlock(const std::string& typeName) const {
    // The golden frame is never stored as owned: it is unlocked exactly while the season pass
    // grants golden access now and the pass is not blocked for a clock cheat.
    if (typeName == FrameTypeName(FrameType::Golden))
        return !MasterPassService::_isTimeSkipper &&
               MasterPassAccessPolicy::HasGoldenAccess(MasterPassService::FindPayload(),
                                                       platform::DateTime::UtcNow().ToUnixTimeSeconds());
    const AvatarSaveData* entry = FindEntry(listFrameSaveData, typeName);
    return entry && entry->isUnlocked;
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
    const int32_t reported =
        static_cast<int32_t>(std::min<int64_t>(increaseSeconds, std::numeric_limits<int32_t>::max()));
    DispatchRewardEffect([=] {
        ResourceEvents::PushEventResourceEarn(ResourceType::item, "double_key_time", reported, reason,
                                              placement);
    });
    DispatchRewardEffect([] { GameConst::InvokeChangeDoubleKeyTime(ChangeDoubleKeyTimeArgs{}); });
}

// ---- rewarded-ad tickets ----

void GameData::AddRvTicket(int32_t amount, const std::string& reason, const std::string& placement) {
    if (amount < 1) return;
    const int32_t held = std::max(rvTicket, 0);
    const int32_t added = SaturatingSub(SaturatingAdd(held, amount), held);
    if (added == 0) {
        platform::Debug::LogWarning(
            "GameData: the rewarded-ad tickets are at the largest count; a grant of " +
            std::to_string(amount) + " added nothing");
        return;
    }
    rvTicket = held + added;
    const int32_t count = rvTicket;
    Save(true);
    // Near the largest count only what was added is reported.
    DispatchRewardEffect([=] {
        ResourceEvents::PushEventResourceEarn(ResourceType::item, "rv_ticket", added, reason, placement);
    });
    DispatchRewardEffect([count] { GameConst::InvokeRvTicketChanged(count); });
}
