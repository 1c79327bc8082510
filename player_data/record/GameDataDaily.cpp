// The player record's new-day test for the daily advertisement counters.
#include <cstdlib>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"

namespace {

void StampNow() {
    GameData::SetString(GameData::LastCheckTimeKey, std::to_string(platform::DateTime::Now().ToBinary()));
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

}  // namespace

bool GameData::CheckNextDay() {
    const std::string text = GetString(LastCheckTimeKey, "");
    if (text.empty()) {
        platform::Debug::Log("Lần kiểm tra đầu tiên. Lưu thời gian hiện tại.");
        StampNow();
        return false;
    }
    platform::DateTime last;
    if (!ReadStamp(text, last)) {
        // A damaged stamp must not stop start-up: the check starts over from today, so today's
        // counters stand.
        platform::Debug::LogError("Check Next Day - unreadable \"" + std::string(LastCheckTimeKey) +
                                  "\", the check starts again from now: " + text);
        StampNow();
        return false;
    }
    const platform::DateTime today = platform::DateTime::Now().Date();
    platform::Debug::Log("Check Next Day - currentTime Date = " + today.ToString());
    platform::Debug::Log("Check Next Day - lastCheckTime Date = " + last.Date().ToString());
    if (today > last.Date()) {
        platform::Debug::Log("Đã sang ngày mới!");
        StampNow();
        return true;
    }
    platform::Debug::Log("Vẫn trong cùng một ngày.");
    return false;
}

void GameData::CheckResetBoosterUsed() {
    if (!CheckNextDay()) return;
    totalBoosterUsed = 0;
    totalHeartAdsUsed = 0;
    totalCoinAdsUsed = 0;
    totalCoinMultRwUsed = 0;
    Save(true);
}
