#include "level_flow/lives/HeartBar.h"

#include <cmath>
#include <cstdio>

#include "level_flow/lives/HeartSystemManager.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"

namespace {

// Rounded up: the bar never shows 00:00 while a heart is still to come.
long ShownSeconds(double seconds) {
    return seconds > 0 ? static_cast<long>(std::ceil(seconds)) : 0;
}

}  // namespace

std::string HeartBar::FormatCountdown(double seconds) {
    const long total = ShownSeconds(seconds);
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    return text;
}

void HeartBar::OnEnable() {
    Refresh();
    GameConst::OnChangeHeart.Add(this, &HeartBar::OnChangeHeart);
    GameConst::OnChangeInfiHeart.Add(this, &HeartBar::OnChangeInfiHeart);
}

void HeartBar::OnDisable() {
    GameConst::OnChangeHeart.Remove(this, &HeartBar::OnChangeHeart);
    GameConst::OnChangeInfiHeart.Remove(this, &HeartBar::OnChangeInfiHeart);
}

void HeartBar::Update() {
    RefreshTime();
}

void HeartBar::Refresh() {
    GameData* data = GameData::Instance();
    if (!data) return;
    if (txtHeart) txtHeart->SetText(data->IsInfiHeart() ? UnlimitedSign : std::to_string(data->Heart()));
    RefreshTime();
}

void HeartBar::RefreshTime() {
    GameData* data = GameData::Instance();
    if (!data || !txtTime) return;
    TimeMode mode = TimeMode::Full;
    long seconds = 0;
    if (data->IsInfiHeart()) {
        mode = TimeMode::Unlimited;
        seconds = ShownSeconds((data->GetInfiHeartEndTime() - platform::DateTime::Now()).TotalSeconds());
    } else if (data->Heart() < Configs::GetMaxHeart()) {
        // The next heart itself arrives through the heart system; the bar only counts toward it.
        mode = TimeMode::Countdown;
        const platform::DateTime next = data->GetStartTime().AddSeconds(HeartSystemManager::SecondsPerHeart);
        seconds = ShownSeconds((next - platform::DateTime::Now()).TotalSeconds());
    }
    if (mode == shownMode_ && seconds == shownSeconds_ && txtTime->text() == shownText_) return;
    std::string text = mode == TimeMode::Full ? std::string(FullText) : FormatCountdown(static_cast<double>(seconds));
    txtTime->SetText(text);
    shownMode_ = mode;
    shownSeconds_ = seconds;
    shownText_ = std::move(text);
}

void HeartBar::OnChangeHeart(ChangeHeartArgs) {
    Refresh();
}

void HeartBar::OnChangeInfiHeart(ChangeInfiHeartArgs) {
    Refresh();
}
