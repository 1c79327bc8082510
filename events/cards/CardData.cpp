/*
 * Turns the old JSON queue into one stored integer per pack type, the same integers WaitingCount
 * reads through PackCardData::KeyFor. The migration sets unreadable text aside, parses the list,
 * adds its amounts to the counts, and only then deletes the list and flushes. A later call finds
 * PendingOpenKey gone and answers 0 without touching a count.
 */
#include "events/cards/CardData.h"

#include <exception>

#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/PackCardData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

int32_t CardData::WaitingCount(CardPackType type) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    return store ? store->GetInt(PackCardData::KeyFor(type), 0) : 0;
}

void CardData::Reset() { migrated_ = false; }

int32_t CardData::MigrateLegacyQueue() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return 0;
    std::string why;
    const std::string keptRaw = store->KeepAsideIfNotText(PendingOpenKey, CorruptKeyPrefix, &why);
    if (!keptRaw.empty())
        platform::Debug::LogError("CardData: unreadable card-pack queue kept under \"" + keptRaw + "\": " + why);
    if (!store->HasKey(PendingOpenKey)) return 0;
    const std::string text = store->GetString(PendingOpenKey);
    CardPendingOpenList list;
    if (!text.empty()) {
        try {
            platform::JsonUtility::FromJsonOverwrite(text, list);
        } catch (const std::exception& error) {
            // The raw text is copied under another key before the delete below, so it survives.
            // Parsing comes before the counting loop, so no count has changed yet.
            const std::string kept = store->KeepAside(CorruptKeyPrefix, text);
            platform::Debug::LogError(std::string("CardData: unreadable card-pack queue kept under \"") + kept +
                                      "\": " + error.what());
            store->DeleteKey(PendingOpenKey);
            store->Flush();
            return 0;
        }
    }
    int32_t moved = 0;
    std::vector<PrefEntry> keys;
    for (const CardPackWaitOpen& pack : list.packs) {
        const auto type = static_cast<int32_t>(pack.type);
        // Checked before KeyFor, so a type outside the range never becomes a store key.
        if (type < static_cast<int32_t>(CardPackType::Bronze) || type > static_cast<int32_t>(CardPackType::Rainbow) ||
            pack.amount < 1) {
            platform::Debug::LogWarning("CardData: queued card pack of type " + std::to_string(type) + " × " +
                                        std::to_string(pack.amount) + " cannot wait to be opened; dropped");
            continue;
        }
        const std::string key = PackCardData::KeyFor(pack.type);
        // Adds to the stored count, so packs already waiting are kept and repeated types sum up: a
        // stored 2 with entries of 3 and 1 ends at 6, and moved is 4.
        store->SetInt(key, store->GetInt(key, 0) + pack.amount);
        keys.emplace_back(key, PrefValueType::Int);
        moved += pack.amount;
    }
    // The counts and the list's removal reach the device in one flush.
    store->DeleteKey(PendingOpenKey);
    store->Flush();
    if (!keys.empty()) CardAlbumSaveService::SaveListKeyChange(keys);
    if (moved > 0) platform::Debug::Log("CardData: " + std::to_string(moved) + " queued card packs now wait by type");
    migrated_ = true;
    return moved;
}
