#include "gameplay/level_data/UserScoringData.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"

namespace {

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
    if (window.size() < size)
        window.insert(window.begin(), size - window.size(), 0);
    else
        window.erase(window.begin(), window.end() - size);
    return true;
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
    if (store && store->HasKey(Key)) {
        std::string text = store->GetString(Key);
        try {
            platform::JsonUtility::FromJsonOverwrite(text, *loaded);
        } catch (const std::exception& e) {
            std::string kept = store->KeepAside(UserScoringData::CorruptKeyPrefix, text);
            platform::Debug::LogError("[UserScoring] The stored record \"" + std::string(Key) +
                                      "\" cannot be read (" + e.what() + "); kept it under \"" + kept +
                                      "\" and started a new record.");
            loaded = CreateUserScoringData();
        }
    }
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
         {&totalLevelRetryCountList, &totalLoseCountList, &totalReviveCountList, &totalBoosterUsedCountList})
        changed |= MendWindow(*window);
    if (changed) Save();
}

std::string UserScoringData::ToJson() const {
    return platform::JsonUtility::ToJson(*this);
}
