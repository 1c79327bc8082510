/*
 * Keeps the one live mini-game record in memory and writes it whole to the device store as JSON.
 * Load reads the stored text over a fresh record, puts unreadable text aside and swaps the result
 * in; until it or SetInstance has run, Instance gives null. The mutators change the object they
 * are called on and hand that same object to the static Save, so a change costs one write of the
 * complete record and a flush.
 */
#include "player_data/record/MiniGameData1.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "framework/events/GameConst.h"
#include "framework/util/SaturatingMath.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

namespace {

std::unique_ptr<MiniGameData1>& Live() {
    // Built on the first call, so code that runs during static initialization cannot reach it too
    // early.
    static std::unique_ptr<MiniGameData1> record;
    return record;
}

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void ReportKept(const std::string& why, const std::string& kept, bool fresh) {
    platform::Debug::LogError("[MiniGameData1] The stored record \"" + std::string(MiniGameData1::Key) +
                              "\" cannot be read (" + why + "); kept it under \"" + kept + "\" and " +
                              (fresh ? "started a new record." : "loaded the rest."));
}

}  // namespace

MiniGameData1* MiniGameData1::Instance() {
    return Live().get();
}

// Destroys the record held before, so pointers taken earlier from Instance dangle after this, as
// they do after Load.
void MiniGameData1::SetInstance(std::unique_ptr<MiniGameData1> data) {
    Live() = std::move(data);
}

void MiniGameData1::Load() {
    auto loaded = CreateGameData();
    auto* store = platform::Engine::CurrentStore();
    std::string why;
    const std::string kept = store ? store->KeepAsideIfNotText(Key, CorruptKeyPrefix, &why) : "";
    if (!kept.empty()) ReportKept(why, kept, true);
    bool keptText = false;
    if (store && store->HasKey(Key)) {
        const std::string text = store->GetString(Key);
        platform::RecordReadCheck check;
        try {
            check = platform::JsonUtility::FromJsonOverwriteChecked(text, *loaded);
        } catch (const std::exception& e) {
            // Not a record at all: nothing of it can be trusted.
            ReportKept(e.what(), store->KeepAside(CorruptKeyPrefix, text), true);
            // The failed read may already have filled some fields, so the half-read object is
            // dropped.
            loaded = CreateGameData();
            keptText = true;
        }
        // A misfit marked as forgiven is accepted as read, with no copy and no log.
        if (!check.misfit.empty() && !check.forgiven) {
            // One value of the wrong kind costs that field only; the text stays aside whole.
            ReportKept("a value of the wrong type at " + check.misfit,
                       store->KeepAside(CorruptKeyPrefix, text), false);
            keptText = true;
        }
    }
    // The old text is safe under its own key; storing what was loaded now keeps every later start
    // from putting the same text aside again.
    if (keptText) Save(loaded.get());
    Live() = std::move(loaded);
}

void MiniGameData1::Save() {
    Save(Instance());
}

// Takes the record as an argument because Load stores one that is not installed yet. Without a
// current store the change stays in memory.
void MiniGameData1::Save(const MiniGameData1* data) {
    auto* store = platform::Engine::CurrentStore();
    if (!data || !store) return;
    store->SetString(Key, platform::JsonUtility::ToJson(*data));
    store->Flush();
}

bool MiniGameData1::GrandPickaxes(int32_t amount) {
    // With 2147483640 held, adding 10 gives 2147483647 and still counts as a change; adding 1 more
    // changes nothing and is refused below.
    const int32_t count = SaturatingAdd(pickaxes, amount);
    // An amount of 0 gets past this test: it saves, raises the event and answers true.
    if (amount != 0 && count == pickaxes) {
        platform::Debug::LogWarning("MiniGameData1: the pickaxes are at the end of their range (" +
                                    std::to_string(pickaxes) + "); a change of " + std::to_string(amount) +
                                    " did nothing");
        return false;
    }
    pickaxes = count;
    // Saved before the hub hears of it: a listener that throws must not leave the change unsaved.
    Save(this);
    GameConst::InvokeChangeWinterTrinkets(ChangeWinterTrinketsArgs{});
    return true;
}

// Raises no change event, unlike GrandPickaxes.
void MiniGameData1::ResetPickaxes() {
    pickaxes = 0;
    Save(this);
}

void MiniGameData1::SetBlockLeft(std::vector<int32_t> blockLeft) {
    blockIdLeft = std::move(blockLeft);
    Save(this);
}

bool MiniGameData1::IsBlockIdLeftExist(int32_t id) const {
    return Contains(blockIdLeft, id);
}

void MiniGameData1::RemoveBlockLeftId(int32_t id) {
    const auto found = std::find(blockIdLeft.begin(), blockIdLeft.end(), id);
    // Blocks 4, 7, 4 become 7, 4 when 4 is removed; an unknown id changes nothing but still saves.
    if (found != blockIdLeft.end()) blockIdLeft.erase(found);
    Save(this);
}

void MiniGameData1::ResetBlockIdLeft() {
    blockIdLeft.clear();
    Save(this);
}

void MiniGameData1::AddItemReward(int32_t id) {
    itemRewardType.push_back(id);
    Save(this);
}

bool MiniGameData1::IsItemExist(int32_t id) const {
    return Contains(itemRewardType, id);
}

void MiniGameData1::ResetItemReward() {
    itemRewardType.clear();
    Save(this);
}

bool MiniGameData1::IsClaimedStage(int32_t id) const {
    return Contains(claimed, id);
}

// Appends without looking for the id, and CurrentStage is this list's length: the same stage
// claimed twice counts as two, so ask IsClaimedStage first.
void MiniGameData1::ClamedStage(int32_t id) {
    claimed.push_back(id);
    Save(this);
}

void MiniGameData1::ResetClaimedStage() {
    claimed.clear();
    Save(this);
}
