// The player record's hearts: the count, the regeneration start, the unlimited-hearts window and
// the heart bank held while the season pass is blocked for clock manipulation.
#include <algorithm>
#include <memory>
#include <string>

#include "framework/events/GameConst.h"
#include "framework/time/CalendarEnd.h"
#include "framework/util/SaturatingMath.h"
#include "platform/engine/Debug.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "player_data/record/GoldenBenefitReconciliationPlan.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/Configs.h"

namespace {

// Dates here are device local time written as "o" texts; an empty or unreadable text is put
// back to now (in memory only) so a broken field never credits time that did not pass.
platform::DateTime ReadOrRepair(std::string& field) {
    platform::DateTime parsed;
    if (!field.empty() && platform::DateTime::TryParse(field, parsed)) return parsed;
    const platform::DateTime now = platform::DateTime::Now();
    field = now.ToString("o");
    return now;
}

}  // namespace

void GameData::AddHeart(int32_t value, bool increaseByWin, const std::string& reason,
                        const std::string& placement) {
    if (_isInfiHeart && increaseByWin) return;
    if (!reason.empty() && !placement.empty())
        ResourceEvents::PushEventResourceEarn(ResourceType::item, "heart", value, reason, placement);
    const int32_t added = std::max(value, 0);
    _heart = std::clamp(SaturatingAdd(_heart, added), 0, Configs::GetMaxHeart());
    Save(true);
    GameConst::InvokeChangeHeart(ChangeHeartArgs(true, _heart, added));
}

bool GameData::ConsumeHeart(int32_t value, const std::string& reason, const std::string& placement) {
    if (_isInfiHeart) return true;
    // More than the hearts held is refused whole, like every spend of the record.
    if (value > _heart) {
        platform::Debug::LogWarning("GameData: a spend of " + std::to_string(value) +
                                    " hearts was refused, the player has " + std::to_string(_heart));
        return false;
    }
    // A spend is reported as a negative amount.
    if (!reason.empty() && !placement.empty())
        ResourceEvents::PushEventResourceSpend(ResourceType::item, "heart", SaturatingSub(0, value), reason,
                                               placement);
    _heart = std::clamp(SaturatingSub(_heart, value), 0, Configs::GetMaxHeart());
    Save(true);
    GameConst::InvokeChangeHeart(ChangeHeartArgs(false, _heart, std::max(value, 0)));
    return true;
}

bool GameData::IsZeroHeart() const {
    return _heart < 1 && !_isInfiHeart;
}

platform::DateTime GameData::GetStartTime() {
    // The heart bar asks every frame and the text changes once a heart: the last text read is
    // kept with its date and the zone it was read in (a text with an offset reads differently in
    // another zone). Main thread only, like the record.
    static std::string lastText;
    static platform::DateTime lastParsed;
    static std::shared_ptr<const platform::TimeZoneInfo> lastZone;
    std::shared_ptr<const platform::TimeZoneInfo> zone = platform::TimeZoneInfo::Local();
    if (!_heartTimeStart.empty() && _heartTimeStart == lastText && zone == lastZone) return lastParsed;
    const platform::DateTime parsed = ReadOrRepair(_heartTimeStart);
    lastText = _heartTimeStart;
    lastParsed = parsed;
    lastZone = std::move(zone);
    return parsed;
}

void GameData::SetStartTime(platform::DateTime value) {
    _heartTimeStart = value.ToString("o");
    Save(true);
}

void GameData::AddInfiHeart(int32_t durationMinutes, const std::string& reason,
                            const std::string& placement) {
    if (durationMinutes < 1) return;
    // A window that already ended is not extended: the new time starts now.
    if (!_isInfiHeart || GetInfiHeartEndTime() <= platform::DateTime::Now()) {
        _infiHeartTimeStart = platform::DateTime::Now().ToString("o");
        _infiHeartDuration = 0;
    }
    // Near the largest duration only what was added is reported; an open window already at the
    // largest duration takes nothing more.
    const int32_t duration = SaturatingAdd(_infiHeartDuration, durationMinutes);
    const int32_t added = SaturatingSub(duration, _infiHeartDuration);
    if (added == 0) {
        platform::Debug::LogWarning(
            "GameData: the unlimited hearts are at the largest duration; a grant of " +
            std::to_string(durationMinutes) + " minutes added nothing");
        return;
    }
    _isInfiHeart = true;
    _infiHeartDuration = duration;
    Save(true);
    DispatchRewardEffect([=] {
        ResourceEvents::PushEventResourceEarn(ResourceType::item, "infi_heart", added, reason, placement);
    });
    DispatchRewardEffect([] { GameConst::InvokeChangeInfiHeart(ChangeInfiHeartArgs{}); });
}

platform::DateTime GameData::GetInfiHeartStartTime() {
    return ReadOrRepair(_infiHeartTimeStart);
}

platform::DateTime GameData::GetInfiHeartEndTime() {
    // A window that would end past the calendar's end lasts to it.
    return CalendarEnd::Add(
        GetInfiHeartStartTime(),
        platform::TimeSpan::FromTicks(_infiHeartDuration * platform::TimeSpan::TicksPerMinute),
        [] { return std::string("GameData: the unlimited hearts' end"); });
}

void GameData::RemoveInfiHeart() {
    _isInfiHeart = false;
    _infiHeartDuration = 0;
    Save(true);
    GameConst::InvokeChangeInfiHeart(ChangeInfiHeartArgs{});
}

void GameData::BankHeartOverflowForTimeCheat(int32_t overflow, int32_t clampedHeart) {
    _heartTimeCheatBank = overflow;
    _heart = clampedHeart;
    Save(true);
    GameConst::InvokeChangeHeart(ChangeHeartArgs(false, _heart, 0));
}

void GameData::RestoreHeartFromTimeCheatBank(int32_t cap) {
    if (_heartTimeCheatBank < 1) return;
    _heart = std::min(SaturatingAdd(_heart, _heartTimeCheatBank), cap);
    _heartTimeCheatBank = 0;
    Save(true);
    GameConst::InvokeChangeHeart(ChangeHeartArgs(true, _heart, 0));
}

void GameData::ForfeitHeartTimeCheatBank() {
    if (_heartTimeCheatBank < 1) return;
    _heartTimeCheatBank = 0;
    Save(true);
}

bool GameData::ApplyGoldenBenefitReconciliation(const GoldenBenefitReconciliationPlan& plan) {
    if (!plan.Changed()) return false;
    if (plan.LivesChanged) _heart = plan.TargetLives;
    if (plan.FrameChanged) currentFrame = plan.TargetFrame;
    Save(true);
    if (plan.LivesChanged) GameConst::InvokeChangeHeart(ChangeHeartArgs(false, _heart, 0));
    if (plan.FrameChanged) GameConst::InvokeChangeProfile(ChangeProfileArgs{});
    return true;
}
