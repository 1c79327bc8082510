#include "player_data/record/MiniGameData1.h"

#include <string>

#include "framework/events/GameConst.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/SaturatingMath.h"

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

bool MiniGameData1::GrandPickaxes(int32_t amount) {
    if (amount < 0 && SaturatingAdd(pickaxes, amount) < 0) {
        platform::Debug::LogWarning("MiniGameData1: a spend of " +
                                    std::to_string(-static_cast<int64_t>(amount)) +
                                    " pickaxes was refused, the stock is " + std::to_string(pickaxes));
        return false;
    }
    const int32_t count = SaturatingAdd(pickaxes, amount);
    if (amount > 0 && count == pickaxes) {
        platform::Debug::LogWarning("MiniGameData1: the pickaxes are at the largest count; a grant of " +
                                    std::to_string(amount) + " added nothing");
        return false;
    }
    pickaxes = count;
    GameConst::InvokeChangeWinterTrinkets(ChangeWinterTrinketsArgs{});
    Save(this);
    return true;
}
