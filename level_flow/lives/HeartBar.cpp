#include "level_flow/lives/HeartBar.h"

#include <cmath>
#include <cstdio>

#include "level_flow/lives/HeartSystemManager.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"

std::string HeartBar::FormatCountdown(double seconds) {
    // Rounded up: the bar never shows 00:00 while a heart is still to come.
    const long total = seconds > 0 ? static_cast<long>(std::ceil(seconds)) : 0;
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
    const platform::DateTime now = platform::DateTime::Now();
    std::string text;
    if (data->IsInfiHeart()) {
        text = FormatCountdown((data->GetInfiHeartEndTime() - now).TotalSeconds());
    } else if (data->Heart() >= Configs::GetMaxHeart()) {
        text = FullText;
    } else {
        // The next heart itself arrives through the heart system; the bar only counts toward it.
        const platform::DateTime next = data->GetStartTime().AddSeconds(HeartSystemManager::SecondsPerHeart);
        text = FormatCountdown((next - now).TotalSeconds());
    }
    txtTime->SetText(std::move(text));
}

void HeartBar::OnChangeHeart(ChangeHeartArgs) {
    Refresh();
}

void HeartBar::OnChangeInfiHeart(ChangeInfiHeartArgs) {
    Refresh();
}
