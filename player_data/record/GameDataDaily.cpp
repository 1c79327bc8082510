// The player record's day checks, the seven-day daily reward, the revive counters and the sound,
// music and vibration settings.
#include <cstdlib>
#include <optional>
#include <string>

#include "framework/time/TrustTimeProvider.h"
#include "framework/util/LogUtils.h"
#include "framework/util/SaturatingMath.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "player_data/record/RecordHooks.h"
#include "remote_config/CV_Data.h"

namespace {

// The daily reward starts at this level; below it nothing is counted or stamped.
constexpr int32_t DailyRewardStartLevel = 10;
constexpr int32_t DailyRewardDays = 7;
// A stamp a little ahead of the clocks is taken as it is (clocks drift by a few minutes), as the
// record's other stored moments are.
constexpr double FutureToleranceMinutes = 5;

// Now by the time server, in device-local time; nothing before the server has answered in this run.
std::optional<platform::DateTime> TrustedLocalNow() {
    if (!TrustTimeProvider::Exists()) return std::nullopt;
    TrustTimeProvider* provider = TrustTimeProvider::Instance();
    if (!provider || !provider->IsTrusted()) return std::nullopt;
    return provider->Now().LocalDateTime();
}

// A stamp beyond both the device clock and the trusted now was written under a clock set far
// ahead (a launch in 2100 would otherwise hold every later day as "the same day" for years). A
// stamp that is only ahead of the device clock, with no trusted time or one that confirms it,
// is a clock set back: it stays, so setting the clock back never wins a day.
bool IsStampFromAClockSetAhead(platform::DateTime stamp, platform::DateTime now, const char* key) {
    const platform::TimeSpan tolerance = platform::TimeSpan::FromMinutes(FutureToleranceMinutes);
    if (stamp - now <= tolerance) return false;
    const std::optional<platform::DateTime> trusted = TrustedLocalNow();
    if (!trusted || stamp - *trusted <= tolerance) return false;
    platform::Debug::LogWarning("Check Next Day - \"" + std::string(key) + "\" was stamped at " +
                                stamp.ToString("O") + ", after the trusted now " + trusted->ToString("O") +
                                "; it is moved back to now");
    return true;
}

void StampNow(const char* key) {
    GameData::SetString(key, std::to_string(platform::DateTime::Now().ToBinary()));
    if (auto* store = platform::Engine::CurrentStore()) store->Flush();
}

// The stored moment, or nothing when the text is not a packed date.
bool ReadStamp(const std::string& text, platform::DateTime& stamp) {
    char* end = nullptr;
    const long long packed = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0') return false;
    try {
        stamp = platform::DateTime::FromBinary(packed);
        return true;
    } catch (...) {
        return false;
    }
}

// Whole local days from the stamp under the key to today: 0 on the first check (which only
// stamps), on the same day and when the clock stands before the stamp. A later day moves the
// stamp to now; otherwise only a stamp from a clock set far ahead does, so a clock set back never
// moves it back and the next new day is counted from the stored date.
int32_t DaysSinceStamp(const char* key) {
    const std::string text = GameData::GetString(key, "");
    if (text.empty()) {
        platform::Debug::Log("Lần kiểm tra đầu tiên. Lưu thời gian hiện tại.");
        StampNow(key);
        return 0;
    }
    platform::DateTime last;
    if (!ReadStamp(text, last)) {
        // A damaged stamp must not stop start-up or a day change: the check starts over from
        // today, so today's counters and the daily day stand.
        platform::Debug::LogError("Check Next Day - unreadable \"" + std::string(key) +
                                  "\", the check starts again from now: " + text);
        StampNow(key);
        return 0;
    }
    if (IsStampFromAClockSetAhead(last, platform::DateTime::Now(), key)) {
        // Today stands as it is; the next day counts from it.
        StampNow(key);
        return 0;
    }
    const platform::DateTime today = platform::DateTime::Now().Date();
    platform::Debug::Log("Check Next Day - currentTime Date = " + today.ToString());
    platform::Debug::Log("Check Next Day - lastCheckTime Date = " + last.Date().ToString());
    if (today > last.Date()) {
        platform::Debug::Log("Đã sang ngày mới!");
        StampNow(key);
        return (today - last.Date()).Days();
    }
    platform::Debug::Log("Vẫn trong cùng một ngày.");
    return 0;
}

}  // namespace

// ---- day checks ----

bool GameData::CheckNextDay() {
    return DaysSinceStamp(LastCheckTimeKey) > 0;
}

void GameData::CheckResetBoosterUsed() {
    if (!CheckNextDay()) return;
    totalBoosterUsed = 0;
    totalHeartAdsUsed = 0;
    totalCoinAdsUsed = 0;
    totalCoinMultRwUsed = 0;
    Save(true);
}

int32_t GameData::CheckDailyDay() {
    const int32_t days = DaysSinceStamp(CheckDailyDayKey);
    if (days > 0) isDoneShowDaily = false;
    return days;
}

// ---- daily reward ----

void GameData::CheckIncreaseDailyDay() {
    if (level < DailyRewardStartLevel) return;
    const int32_t days = CheckDailyDay();
    LogUtils::Log("Day Count = " + std::to_string(days));
    if (days < 1) return;
    // Crossing the last day starts a new seven-day cycle with nothing claimed.
    const int32_t day = SaturatingAdd(currentDailyDay, days);
    if (day > DailyRewardDays - 1) {
        if (RecordHooks::dailyRewardParticipationCounter) RecordHooks::dailyRewardParticipationCounter();
        claimedDays.clear();
    }
    currentDailyDay = day % DailyRewardDays;
    Save(true);
}

void GameData::ClaimReward(int32_t dayIdx) {
    if (!HasClaimed(dayIdx)) claimedDays.push_back(dayIdx);
    Save(true);
}

void GameData::ClaimToday() {
    ClaimReward(currentDailyDay);
}

bool GameData::HasClaimed(int32_t dayIdx) const {
    for (int32_t day : claimedDays)
        if (day == dayIdx) return true;
    return false;
}

bool GameData::HasClaimedRewardToday() const {
    return HasClaimed(currentDailyDay);
}

bool GameData::HasAnyMissedDay() const {
    for (int32_t day = 0; day < currentDailyDay; ++day)
        if (!HasClaimed(day)) return true;
    return false;
}

void GameData::CheatNextDay(int32_t num) {
    const int32_t sum = SaturatingAdd(currentDailyDay, num);
    if (sum > DailyRewardDays - 1) claimedDays.clear();
    // The developer panel may step back too: keep the day inside 0..6.
    currentDailyDay = ((sum % DailyRewardDays) + DailyRewardDays) % DailyRewardDays;
    Save(true);
}

void GameData::SetDoneShowDaily() {
    isDoneShowDaily = true;
    Save(true);
}

// ---- settings ----

void GameData::SetSound(bool isEnable) {
    isEnableSound = isEnable;
    Save(true);
}

void GameData::SetVibra(bool isEnable) {
    isEnableVibra = isEnable;
    Save(true);
}

void GameData::SetMusic(bool isEnable) {
    isEnableMusic = isEnable;
    if (RecordHooks::OnMusicSwitched) RecordHooks::OnMusicSwitched(isEnable);
    Save(true);
}

void GameData::SetMusicBackgroundRemote(int32_t value) {
    if (value == _musicBackgroundRemote) return;
    _musicBackgroundRemote = value;
    _triggerRemoteMusicBG = true;
    Save(true);
}

void GameData::UpdateRemoteMusicBG() {
    SetMusicBackgroundRemote(CV_Data::GetIntData("music_background"));
    if (!_triggerRemoteMusicBG) return;
    // A newly received remote choice overrides the player's music switch once; written by the
    // next save.
    _triggerRemoteMusicBG = false;
    isEnableMusic = !(_musicBackgroundRemote == 1 || _musicBackgroundRemote == 2);
}
