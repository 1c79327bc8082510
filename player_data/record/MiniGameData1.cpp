#include "player_data/record/MiniGameData1.h"

#include <string>

#include "framework/events/GameConst.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

namespace {

std::unique_ptr<MiniGameData1>& Live() {
    static std::unique_ptr<MiniGameData1> record;
    return record;
}

}  // namespace

MiniGameData1* MiniGameData1::Instance() {
    return Live().get();
}

void MiniGameData1::SetInstance(std::unique_ptr<MiniGameData1> data) {
    Live() = std::move(data);
}

void MiniGameData1::Load() {
    auto loaded = CreateGameData();
    auto* store = platform::Engine::CurrentStore();
    std::string why;
    const std::string kept = store ? store->KeepAsideIfNotText(Key, CorruptKeyPrefix, &why) : "";
    if (!kept.empty()) {
        platform::Debug::LogError("[MiniGameData1] The stored record \"" + std::string(Key) +
                                  "\" cannot be read (" + why + "); kept it under \"" + kept +
                                  "\" and started a new record.");
    }
    if (store && store->HasKey(Key)) platform::JsonUtility::FromJsonOverwrite(store->GetString(Key), *loaded);
    Live() = std::move(loaded);
}

void MiniGameData1::Save() {
    Save(Instance());
}

void MiniGameData1::Save(const MiniGameData1* data) {
    auto* store = platform::Engine::CurrentStore();
    if (!data || !store) return;
    store->SetString(Key, platform::JsonUtility::ToJson(*data));
    store->Flush();
}

void MiniGameData1::GrandPickaxes(int32_t amount) {
    pickaxes += amount;
    GameConst::InvokeChangeWinterTrinkets(ChangeWinterTrinketsArgs{});
    Save(this);
}
