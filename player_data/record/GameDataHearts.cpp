// The player record's hearts: the count, the regeneration start, the unlimited-hearts window and
// the heart bank held while the season pass is blocked for clock manipulation.
#include <algorithm>

#include "events/streaks/season_pass/GoldenBenefitReconciliationPlan.h"
#include "framework/events/GameConst.h"
#include "player_data/record/GameData.h"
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
    _heart = std::clamp(_heart + added, 0, Configs::GetMaxHeart());
    Save(true);
    GameConst::InvokeChangeHeart(ChangeHeartArgs(true, _heart, added));
}

void GameData::ConsumeHeart(int32_t value, const std::string& reason, const std::string& placement) {
    if (_isInfiHeart) return;
    // A spend is reported as a negative amount.
    if (!reason.empty() && !placement.empty())
        ResourceEvents::PushEventResourceSpend(ResourceType::item, "heart", -value, reason, placement);
    _heart = std::clamp(_heart - value, 0, Configs::GetMaxHeart());
    Save(true);
    GameConst::InvokeChangeHeart(ChangeHeartArgs(false, _heart, std::max(value, 0)));
}

bool GameData::IsZeroHeart() const {
    return _heart < 1 && !_isInfiHeart;
}

platform::DateTime GameData::GetStartTime() {
    return ReadOrRepair(_heartTimeStart);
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
    _isInfiHeart = true;
    _infiHeartDuration += durationMinutes;
    Save(true);
    DispatchRewardEffect([=] {
        ResourceEvents::PushEventResourceEarn(ResourceType::item, "infi_heart", durationMinutes, reason,
                                              placement);
    });
    DispatchRewardEffect([] { GameConst::InvokeChangeInfiHeart(ChangeInfiHeartArgs{}); });
}

platform::DateTime GameData::GetInfiHeartStartTime() {
    return ReadOrRepair(_infiHeartTimeStart);
}

platform::DateTime GameData::GetInfiHeartEndTime() {
    return GetInfiHeartStartTime().AddMinutes(_infiHeartDuration);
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
    _heart = std::min(_heart + _heartTimeCheatBank, cap);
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
