/*
 * Keeps one live scoring record in memory and mirrors it to the device store as JSON. Load
 * replaces the live record, InitValue then repairs its windows, and during play the Add methods
 * change the last entry of a window. CheckNewLevel shifts the windows after a win, once the
 * player's level number has advanced. The Get methods over the windows read the finished entries
 * only, while SaveAndLoadFinalScore decides when the score is worked out again.
 */
#include "gameplay/level_data/UserScoringData.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Rounding.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"

namespace {

// Owns the live record. Load and Install replace it and destroy the previous one, so a pointer
// from Instance must not be held across either call.
std::unique_ptr<UserScoringData>& LiveRecord() {
    static std::unique_ptr<UserScoringData> record;
    return record;
}

platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}

// Brings a window to four entries; answers whether it changed.
bool MendWindow(std::vector<int32_t>& window) {
    const size_t size = UserScoringData::WindowSize;
    if (window.size() == size) return false;
    // Zeros go in front so the newest entry stays last: {5, 6} becomes {0, 0, 5, 6}, and {1, 2, 3,
    // 4, 5, 6} becomes {3, 4, 5, 6}.
    if (window.size() < size)
        window.insert(window.begin(), size - window.size(), 0);
    else
        window.erase(window.begin(), window.end() - size);
    return true;
}

// Raises negative entries to 0; answers whether it changed one.
bool ClampWindow(std::vector<int32_t>& window) {
    bool changed = false;
    for (int32_t& entry : window) {
        if (entry < 0) {
            entry = 0;
            changed = true;
        }
    }
    return changed;
}

// The player's level number; 1 before the player record exists.
int32_t PlayerLevel() {
    GameData* data = GameData::Instance();
    return data ? data->level : 1;
}

// Entries 0 to 2: the last three finished levels.
int32_t SumFinished(const std::vector<int32_t>& window) {
    int32_t total = 0;
    const size_t finished = UserScoringData::WindowSize - 1;
    // The size check lets a window that has not been mended be summed as far as it goes.
    for (size_t i = 0; i < finished && i < window.size(); ++i) total += window[i];
    return total;
}

void Log(const std::string& text) {
    platform::Debug::Log(text);
}

}  // namespace

UserScoringData* UserScoringData::Instance() {
    return LiveRecord().get();
}

std::unique_ptr<UserScoringData> UserScoringData::CreateUserScoringData() {
    return std::make_unique<UserScoringData>();
}

void UserScoringData::Install(std::unique_ptr<UserScoringData> record) {
    LiveRecord() = std::move(record);
}

void UserScoringData::Load() {
    auto loaded = CreateUserScoringData();
    platform::DeviceStore* store = Store();
    std::string why;
    // A stored value that is not text is dealt with before GetString is tried; text that fails to
    // parse is handled by the catch below.
    const std::string keptRow = store ? store->KeepAsideIfNotText(Key, CorruptKeyPrefix, &why) : "";
    if (!keptRow.empty()) {
        platform::Debug::LogError("[UserScoring] The stored record \"" + std::string(Key) +
                                  "\" cannot be read (" + why + "); kept it under \"" + keptRow +
                                  "\" and started a new record.");
    }
    if (store && store->HasKey(Key)) {
        std::string text = store->GetString(Key);
        try {
            platform::JsonUtility::FromJsonOverwrite(text, *loaded);
        } catch (const std::exception& e) {
            std::string kept = store->KeepAside(UserScoringData::CorruptKeyPrefix, text);
            platform::Debug::LogError("[UserScoring] The stored record \"" + std::string(Key) +
                                      "\" cannot be read (" + e.what() + "); kept it under \"" + kept +
                                      "\" and started a new record.");
            // The failed parse may have filled some fields already, so the half-read record is
            // dropped for a fresh one.
            loaded = CreateUserScoringData();
        }
    }
    // The undo allowance is not stored and starts at 0 here, so a loss counted in advance before a
    // reload can no longer be taken back.
    LiveRecord() = std::move(loaded);
}

void UserScoringData::Save(UserScoringData* record) {
    if (!record) return;
    platform::DeviceStore* store = Store();
    if (!store) {
        platform::Debug::LogError("[UserScoring] No device store: the scoring record was not saved.");
        return;
    }
    store->SetString(Key, record->ToJson());
    store->Flush();
}

void UserScoringData::Save() {
    Save(this);
}

void UserScoringData::InitValue() {
    bool changed = false;
    for (auto* window :
         {&totalLevelRetryCountList, &totalLoseCountList, &totalReviveCountList, &totalBoosterUsedCountList}) {
        // Both run on every window: no short-circuit.
        const bool mended = MendWindow(*window);
        const bool clamped = ClampWindow(*window);
        changed = changed || mended || clamped;
    }
    // An intact record causes no write.
    if (changed) Save();
}

// The reference points into the vector, so it is good only until the window is next resized.
// Mending first guarantees that the last place exists.
int32_t& UserScoringData::Current(std::vector<int32_t>& window) {
    MendWindow(window);
    return window[WindowSize - 1];
}

void UserScoringData::SaveAndLoadFinalScore() {
    const int32_t level = PlayerLevel();
    // After three retries at the same level number the next call gets past this check. A new level
    // number passes whatever the retry count, and the reset below stops old retries from carrying
    // over.
    if (currentLevelFinal == level && retryToCaculationAgain < 3) return;
    currentLevelFinal = level;
    retryToCaculationAgain = 0;
    finalScore = LevelRuviInfoConfig::CaculationFinalScore();
    Log(std::string("(User Scoring) New Level Type: ") +
        LevelTypeName(LevelRuviInfoConfig::GetLevelType(finalScore)));
    Save();
}

void UserScoringData::AddLoseCount(int32_t value) {
    int32_t& losses = Current(totalLoseCountList);
    if (value > 0) {
        // A new attempt counts its loss in advance; only that much may be taken back.
        losses += value;
        // Assigned rather than added, so losses from earlier attempts stay out of reach. After +1
        // the allowance is 1; a first -1 brings both the entry and the allowance back, and a
        // second -1 finds 0 left, is logged and changes nothing.
        lossUndoAllowance_ = value;
    } else if (value < 0) {
        const int32_t undo = std::min(-value, lossUndoAllowance_);
        if (undo < -value)
            Log("(User Scoring) Lose count of this attempt already undone; ignored " +
                std::to_string(-value - undo) + ".");
        losses -= undo;
        lossUndoAllowance_ -= undo;
    }
    losses = std::max(losses, 0);
    Save();
}

void UserScoringData::AddRetryCount() {
    int32_t& retries = Current(totalLevelRetryCountList);
    ++retries;
    // Counts towards the next recalculation in SaveAndLoadFinalScore, apart from the window entry,
    // which is kept for the level's history.
    ++retryToCaculationAgain;
    Log("(User Scoring) Retry: " + std::to_string(retries));
    Save();
}

void UserScoringData::AddReviveCount() {
    int32_t& revives = Current(totalReviveCountList);
    ++revives;
    Log("(User Scoring) Revive: " + std::to_string(revives));
    Save();
}

void UserScoringData::AddBoosterUsedCount() {
    int32_t& used = Current(totalBoosterUsedCountList);
    ++used;
    Log("(User Scoring) Booster Used: " + std::to_string(used));
    Save();
}

void UserScoringData::CheckNewLevel() {
    for (auto* window : {&totalLevelRetryCountList, &totalLoseCountList, &totalReviveCountList,
                         &totalBoosterUsedCountList}) {
        // The shift relies on exactly four entries: {1, 0, 2, 3} becomes {0, 2, 3, 0}, so the
        // level just finished moves to place 2 and the new one starts at zero.
        MendWindow(*window);
        window->erase(window->begin());
        window->push_back(0);
    }
    // The finished attempt is closed; nothing of it may be undone in the next level's entry.
    lossUndoAllowance_ = 0;
    // The comparison is strict, so the privilege still holds on its end level. PlayerLevel must
    // already give the new level here.
    if (endLevelIap < PlayerLevel()) {
        endLevelIap = 0;
        iapPrivilege = 0;
        startLevelIap = 0;
    }
    Save();
}

void UserScoringData::SetIapPrivilege(float amount) {
    const int32_t level = PlayerLevel();
    // A further purchase at the same level adds to the amount; one at another level replaces it.
    // The start level is overwritten only after this test, which needs the old value. A first
    // purchase at level 5 with no privilege running ends at 5 + 0 + 9 = 14, and CheckNewLevel
    // closes it when level 15 is reached.
    if (startLevelIap == level) {
        iapPrivilege += amount;
        Log("(User Scoring) Buy IAP - Continue - Iap Privilege: " + platform::ToString(iapPrivilege));
    } else {
        iapPrivilege = amount;
        Log("(User Scoring) Buy IAP - First - Iap Privilege: " + platform::ToString(iapPrivilege));
    }
    startLevelIap = level;
    // Extends from the previous end (0 when no privilege runs), as the stored records were made.
    endLevelIap = level + endLevelIap + 9;
    Log("(User Scoring) Start Level IAP: " + std::to_string(startLevelIap) +
        " - End Level Iap: " + std::to_string(endLevelIap));
    Save();
}

float UserScoringData::GetWinRate() const {
    const int32_t level = PlayerLevel();
    // The first levels have fewer finished levels behind them than the window holds.
    const int32_t skip = level <= 1 ? 3 : level == 2 ? 2 : level == 3 ? 1 : 0;
    float sum = 0;
    for (int32_t i = 0; i < 3; ++i) {
        // A negative count cannot come from play; read it as no loss rather than divide by zero.
        const int32_t losses =
            i < static_cast<int32_t>(totalLoseCountList.size()) ? totalLoseCountList[i] : 0;
        // Each level adds 1 / (losses + 1). From level 4 on, losses of 0, 1 and 3 give 1 + 0.5 +
        // 0.25 = 1.75, a third of which rounds to 0.58; at level 3 the first term is dropped and
        // the same counts give 0.25.
        const float term = i < skip ? 0.0f : 1.0f / static_cast<float>(std::max(losses, 0) + 1);
        Log("(User Scoring) Lose_" + std::to_string(i) + ": " + std::to_string(losses) + " - Winrate_" +
            std::to_string(i) + ": " + platform::ToString(term));
        sum += term;
    }
    return platform::Round(sum / 3.0f * 100.0f, platform::MidpointRounding::ToEven) / 100.0f;
}

int32_t UserScoringData::GetTotalRetryCount() const {
    return SumFinished(totalLevelRetryCountList);
}

int32_t UserScoringData::GetTotalReviveCount() const {
    return SumFinished(totalReviveCountList);
}

int32_t UserScoringData::GetTotalBoosterUsedCount() const {
    return SumFinished(totalBoosterUsedCountList);
}

std::string UserScoringData::ToJson() const {
    // Writes the fields named in PLATFORM_RECORD, so a new stored field must be added to that list
    // as well.
    return platform::JsonUtility::ToJson(*this);
}
