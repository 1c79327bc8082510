/*
 * Writes the open cycle's remaining time into a text, once on enabling and then on each manager
 * tick until disabled. Refresh asks the manager for the time anew on each call, and Format turns
 * it into words without touching any state.
 */
#include "events/cards/stamp_card/ui/StampCardTimerText.h"

#include <cmath>
#include <cstdio>

#include "events/cards/stamp_card/StampCardManager.h"
#include "platform/ui/Text.h"

void StampCardTimerText::OnEnable() {
    if (StampCardManager* manager = StampCardManager::Find()) {
        manager->TimerTick.Add(this, &StampCardTimerText::Refresh);
        subscribed_ = manager;
    }
    Refresh();
}

void StampCardTimerText::OnDisable() {
    if (StampCardManager* manager = subscribed_.Get())
        manager->TimerTick.Remove(this, &StampCardTimerText::Refresh);
    subscribed_.Reset();
}

void StampCardTimerText::Refresh() {
    platform::Text* text = timerText.Get();
    if (!text) return;
    StampCardManager* manager = StampCardManager::Find();
    platform::TimeSpan remaining;
    if (!manager || !manager->TryGetTimeRemaining(remaining)) {
        text->SetText("00:00:00");
        return;
    }
    text->SetText(Format(remaining));
}

std::string StampCardTimerText::Format(platform::TimeSpan remaining) {
    if (remaining.Ticks() < 0) remaining = platform::TimeSpan::Zero();
    char buffer[48];
    // Exactly 24 hours already takes the day form, "1d 0h", and 30 hours give "1d 6h". Below that
    // the total hours are floored, so 90 seconds read "00:01:30".
    if (remaining.TotalHours() >= 24.0) {
        std::snprintf(buffer, sizeof buffer, "%dd %dh", static_cast<int>(std::floor(remaining.TotalDays())),
                      remaining.Hours());
    } else {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d",
                      static_cast<int>(std::floor(remaining.TotalHours())), remaining.Minutes(),
                      remaining.Seconds());
    }
    return buffer;
}
