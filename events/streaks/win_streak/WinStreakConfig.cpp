/*
 * Decides what a win-streak milestone pays and which reward table and theme apply. A strategy is
 * found by id, GetEffectiveMilestone picks the base or the card-album milestone for an index, and
 * GetRewardsAsModel turns its rewards into payable ones. Claims are not kept here: they are asked
 * of WinStreakService, either for a payload passed in or with null. A strategy whose album table
 * is invalid falls back to its base rewards.
 */
#include "events/streaks/win_streak/WinStreakConfig.h"

#include <algorithm>
#include <cctype>

#include "events/streaks/win_streak/WinStreakPayLoad.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"
#include "platform/text/Format.h"

namespace {

// Empty text counts as blank, since all_of is true for an empty range. The unsigned char matters:
// std::isspace is undefined for most negative values.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

bool WSRewardTypeUtil::IsDefined(WSRewardType type) {
    const auto value = static_cast<int32_t>(type);
    // Relies on the kinds running from 0 with RubyPack as the last one; a kind added after it
    // needs this bound moved.
    return value >= 0 && value <= static_cast<int32_t>(WSRewardType::RubyPack);
}

Reward::Type WSRewardTypeUtil::ToModelType(WSRewardType type) {
    switch (type) {
        case WSRewardType::Coin: return Reward::Type::Coins;
        case WSRewardType::Heart: return Reward::Type::HeartTime;
        case WSRewardType::Scissor: return Reward::Type::MagicBox;
        case WSRewardType::Hammer: return Reward::Type::AddSlot;
        case WSRewardType::Broom: return Reward::Type::Clean;
        case WSRewardType::BoostersSet: return Reward::Type::Event;
        case WSRewardType::Avatar: return Reward::Type::Event;
        case WSRewardType::BronzePack: return Reward::Type::CABronze;
        case WSRewardType::EmeraldPack: return Reward::Type::CAEmerald;
        case WSRewardType::SilverPack: return Reward::Type::CASilver;
        case WSRewardType::AmethystPack: return Reward::Type::CAAmethyst;
        case WSRewardType::RubyPack: return Reward::Type::CARuby;
    }
    // Reached only by a value outside the cases above; GetRewardsAsModel checks IsDefined first so
    // that it does not throw halfway through a claim.
    throw platform::ArgumentOutOfRangeException("wsRewardType: " + std::to_string(static_cast<int32_t>(type)) +
                                                " is not a win-streak reward kind");
}

WSReward WSFallbackReward::AsReward() const {
    WSReward reward;
    reward.rewardType = rewardType;
    reward.amount = amount;
    reward.rewardId = rewardId;
    reward.isReclaimable = false;
    return reward;
}

const WSFallbackReward* WSReward::ResolveFallback(const WinStreakPayLoad* usedPayload) const {
    if (!HasFallbackChain()) return nullptr;
    // The order of the list is the priority: with the first link claimed, the second blank and the
    // third unclaimed, the third is returned. The pointer leads into fallbackRewards and lasts
    // only as long as that list is unchanged.
    for (const WSFallbackReward& link : fallbackRewards) {
        if (Blank(link.rewardId)) continue;
        if (!WinStreakService::IsClaimed(link.AsReward(), usedPayload)) return &link;
    }
    return nullptr;
}

bool WSReward::AreAllFallbackMembersClaimed(const WinStreakPayLoad* usedPayload) const {
    // A null link alone would not do, since a reward without a chain also gives null. A chain
    // holding only blank ids counts as fully claimed.
    return HasFallbackChain() && ResolveFallback(usedPayload) == nullptr;
}

std::vector<Reward> WSMilestone::GetRewardsAsModel() const {
    std::vector<Reward> out;
    const std::string eventId = "win_streak";
    // A kind outside the enumeration in the asset is left out with an error instead of failing
    // the whole claim: the other rewards of the milestone are still paid.
    auto defined = [](WSRewardType type, const std::string& rewardId) {
        if (WSRewardTypeUtil::IsDefined(type)) return true;
        platform::Debug::LogError("[WinStreak] Reward '" + rewardId + "' has the unknown kind " +
                                  std::to_string(static_cast<int32_t>(type)) + "; it is left out.");
        return false;
    };
    for (const WSReward& reward : rewards) {
        if (reward.HasFallbackChain()) {
            const WSFallbackReward* link = reward.ResolveFallback(nullptr);
            if (!link || !defined(link->rewardType, link->rewardId)) continue;
            // A boosters-set link is one Event reward, as the table maps it.
            if (link->rewardType == WSRewardType::Avatar)
                out.emplace_back(Reward::Type::Avatar, link->amount, eventId);
            else
                out.emplace_back(WSRewardTypeUtil::ToModelType(link->rewardType), link->amount, eventId);
            continue;
        }
        if (!reward.isReclaimable && WinStreakService::IsClaimed(reward, nullptr)) continue;
        if (!defined(reward.rewardType, reward.rewardId)) continue;
        if (reward.rewardType == WSRewardType::Avatar) {
            out.emplace_back(Reward::Type::Avatar, reward.amount, eventId);
        } else if (reward.rewardType == WSRewardType::BoostersSet) {
            // An amount of 2 adds three entries of 2 each, six boosters in all.
            for (Reward::Type booster : {Reward::Type::AddSlot, Reward::Type::Clean, Reward::Type::MagicBox})
                out.emplace_back(booster, reward.amount, eventId);
        } else {
            out.emplace_back(WSRewardTypeUtil::ToModelType(reward.rewardType), reward.amount, eventId);
        }
    }
    return out;
}

const WSMilestone& WinStreakStrategySO::Empty() {
    // One shared object for the whole run, so the getters can return a reference for a bad index
    // and callers need no null check.
    static const WSMilestone empty;
    return empty;
}

const WSMilestone& WinStreakStrategySO::GetBaseMilestone(int32_t index) const {
    if (index < 0 || index >= MilestoneCount()) return Empty();
    return milestones[static_cast<size_t>(index)];
}

const WSMilestone& WinStreakStrategySO::GetCardAlbumMilestone(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(cardAlbumMilestones.size())) return Empty();
    return cardAlbumMilestones[static_cast<size_t>(index)];
}

bool WinStreakStrategySO::IsRewardUsable(const WSReward& reward) {
    if (Blank(reward.rewardId)) return false;
    if (reward.isFallback) {
        // Needed because all_of accepts an empty list. For a fallback reward its own amount and
        // kind are not looked at; the links must all pass instead.
        if (reward.fallbackRewards.empty()) return false;
        return std::all_of(reward.fallbackRewards.begin(), reward.fallbackRewards.end(), [](const WSFallbackReward& l) {
            return !Blank(l.rewardId) && l.amount >= 1 && WSRewardTypeUtil::IsDefined(l.rewardType);
        });
    }
    return reward.amount > 0 && WSRewardTypeUtil::IsDefined(reward.rewardType);
}

bool WinStreakStrategySO::HasValidCardAlbumMilestones() const {
    if (cardAlbumMilestones.empty() || milestones.size() != cardAlbumMilestones.size()) return false;
    for (size_t i = 0; i < milestones.size(); ++i) {
        const WSMilestone& album = cardAlbumMilestones[i];
        // The tables are matched by index, so base steps 3, 5, 10 against 3, 5, 12 fail, and one
        // bad milestone rejects the whole album table.
        if (album.streakRequired != milestones[i].streakRequired || album.rewards.empty()) return false;
        if (!std::all_of(album.rewards.begin(), album.rewards.end(), &IsRewardUsable)) return false;
    }
    return true;
}

bool WinStreakStrategySO::IsMilestoneClaimed(const WSMilestone& milestone, const WinStreakPayLoad* usedPayload) {
    if (usedPayload) return WinStreakService::IsMilestoneClaimedFromPayload(milestone, *usedPayload);
    // Without this an empty milestone would count as claimed, because all_of is true for no
    // elements.
    if (milestone.rewards.empty()) return false;
    return std::all_of(milestone.rewards.begin(), milestone.rewards.end(),
                       [](const WSReward& r) { return WinStreakService::IsClaimed(r, nullptr); });
}

const WSMilestone& WinStreakStrategySO::GetEffectiveMilestone(int32_t index, const WinStreakPayLoad* payload) const {
    if (index < 0 || index >= MilestoneCount()) return Empty();
    const WSMilestone& base = GetBaseMilestone(index);
    if (!payload) return base;
    if (HasValidCardAlbumMilestones()) {
        // A claimed milestone stays with the table it was claimed from, base first, even if
        // useCardAlbumRewards has changed since; the flag decides only for milestones claimed in
        // neither.
        if (IsMilestoneClaimed(base, payload)) return base;
        const WSMilestone& album = GetCardAlbumMilestone(index);
        if (IsMilestoneClaimed(album, payload)) return album;
        return payload->useCardAlbumRewards ? album : base;
    }
    if (payload->useCardAlbumRewards && !hasWarnedInvalidCardAlbumMilestones) {
        hasWarnedInvalidCardAlbumMilestones = true;
        platform::Debug::LogWarning("[WinStreak] Strategy '" + name +
                                    "' has invalid Card Album milestone configuration; falling back to base rewards.");
    }
    return base;
}

// Measures progress within the current stretch, not over the whole table. With milestones at 3, 5
// and 10, streak 2 gives 0.67, 3 gives 1, 4 gives 0.5, 7 gives 0.4 and 12 gives 1.
float WinStreakStrategySO::GetProgressPercent(int32_t streak) const {
    const int32_t n = MilestoneCount();
    if (n == 0) return 0.f;
    const int32_t s = std::max(streak, 0);
    float result;
    if (s <= milestones[0].streakRequired) {
        result = static_cast<float>(s) / static_cast<float>(std::max(1, milestones[0].streakRequired));
    } else if (s >= milestones[static_cast<size_t>(n - 1)].streakRequired) {
        result = 1.f;
    } else {
        // The binary search needs the milestones in ascending order of streakRequired. The two
        // branches before it put s strictly between the first and last step, so both the found
        // milestone and the one before it exist.
        const auto it = std::lower_bound(milestones.begin(), milestones.end(), s,
                                         [](const WSMilestone& m, int32_t v) { return m.streakRequired < v; });
        if (it->streakRequired == s) return 1.f;
        const int32_t previous = std::prev(it)->streakRequired;
        result = static_cast<float>(s - previous) / static_cast<float>(std::max(1, it->streakRequired - previous));
    }
    return std::clamp(result, 0.f, 1.f);
}

int32_t WinStreakStrategySO::GetCheckpointStreak(int32_t streak) const {
    // Takes the maximum, so the order of the milestones doesn't matter here. With checkpoints at 3
    // and 10, streak 7 gives 3; below the first checkpoint the result is 0.
    int32_t best = 0;
    for (const WSMilestone& m : milestones)
        if (m.isCheckpoint && m.streakRequired <= streak) best = std::max(best, m.streakRequired);
    return best;
}

bool WinStreakStrategySO::IsBaseMilestoneClaimed(int32_t milestoneIndex, const WinStreakPayLoad* usedPayload) const {
    if (milestoneIndex < 0 || milestoneIndex >= MilestoneCount()) return false;
    return IsMilestoneClaimed(GetBaseMilestone(milestoneIndex), usedPayload);
}

WinStreakConfig* WinStreakConfig::Load() {
    platform::EnsureRecordAssetRegistered<WinStreakConfig>();
    return platform::Resources::Load<WinStreakConfig>(ConfigPath);
}

void WinStreakConfig::OnEnable() {
    // GetStrategyById hands out pointers into strategies, which would dangle if the asset were
    // unloaded as unused.
    SetDontUnloadUnusedAsset(true);
    ReportInvalidIds();
}

void WinStreakConfig::ReportInvalidIds() const {
    reported_ = true;
    for (size_t i = 0; i < strategies.size(); ++i) {
        const WinStreakStrategySO& strategy = strategies[i];
        if (strategy.id < 1) {
            platform::Debug::LogError(platform::Format("WinStreakConfig: Strategy '{0}' has invalid id {1}. IDs must be > 0.",
                                                       strategy.name, strategy.id));
            continue;
        }
        // Compares with earlier entries only: ids 1, 2, 1 give one error, for the third.
        for (size_t j = 0; j < i; ++j)
            if (strategies[j].id == strategy.id) {
                platform::Debug::LogError(platform::Format("WinStreakConfig: Duplicate id {0} for strategy '{1}'.",
                                                           strategy.id, strategy.name));
                break;
            }
    }
}

// A scan of the list as it stands (a handful of strategies), so a list filled again after loading
// is never read through stale entries; the first of two equal ids is the one found.
const WinStreakStrategySO* WinStreakConfig::GetStrategyById(int32_t id) const {
    // Covers a configuration that did not pass through OnEnable, such as one filled in code.
    if (!reported_) ReportInvalidIds();
    if (id < 1) return nullptr;
    for (const WinStreakStrategySO& strategy : strategies)
        if (strategy.id == id) return &strategy;
    return nullptr;
}

const std::array<platform::DateTime, 5>& WinStreakThemeService::HalloweenCycleStarts() {
    using platform::DateTime;
    using platform::DateTimeKind;
    static const std::array<DateTime, 5> starts = {
        DateTime(2026, 10, 2, DateTimeKind::Utc),  DateTime(2026, 10, 9, DateTimeKind::Utc),
        DateTime(2026, 10, 16, DateTimeKind::Utc), DateTime(2026, 10, 23, DateTimeKind::Utc),
        DateTime(2026, 10, 30, DateTimeKind::Utc),
    };
    return starts;
}

bool WinStreakThemeService::IsInHalloweenWindow(platform::DateTime cycleStart, const platform::TimeZoneInfo* zone) {
    platform::DateTime utc = cycleStart;
    if (cycleStart.Kind() != platform::DateTimeKind::Utc) {
        std::shared_ptr<const platform::TimeZoneInfo> local;
        if (!zone) {
            // The shared pointer is declared outside this block to keep the zone alive while the
            // raw pointer is used below.
            local = platform::TimeZoneInfo::Local();
            zone = local.get();
        }
        utc = zone->ConvertTimeToUtc(cycleStart);
    }
    // Only the UTC day counts: 15:00 UTC on a listed day matches. So does 20:00 the evening before
    // in a zone five hours behind UTC, which is 01:00 UTC on that day.
    const platform::DateTime date = utc.Date();
    const auto& starts = HalloweenCycleStarts();
    return std::any_of(starts.begin(), starts.end(), [&](const platform::DateTime& start) { return start == date; });
}

int32_t WinStreakThemeService::ResolveStrategyId(platform::DateTime cycleStart, bool remoteEnabled,
                                                 const platform::TimeZoneInfo* zone) {
    // The id comes from the same test as the theme, so the two cannot disagree for the same
    // arguments.
    return IsHalloweenTheme(cycleStart, remoteEnabled, zone) ? HalloweenStrategyId : NormalStrategyId;
}

bool WinStreakThemeService::IsHalloweenTheme(platform::DateTime cycleStart, bool remoteEnabled,
                                             const platform::TimeZoneInfo* zone) {
    return remoteEnabled && IsInHalloweenWindow(cycleStart, zone);
}
