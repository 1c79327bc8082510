#include "events/cards/CardAlbumSaveService.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "events/cards/CardConfig.h"
#include "events/cards/CardData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

namespace {

constexpr const char* kCorruptKeyPrefix = "card_album_corrupt_";

std::optional<CardAlbumCloudRecord>& HeldSlot() {
    static std::optional<CardAlbumCloudRecord> record;
    return record;
}

// The stored record, or an empty one. An unreadable text is kept aside first: the held record
// replaces it with the next store, and the album's saved progress must survive that.
CardAlbumCloudRecord ReadStored(platform::DeviceStore* store) {
    CardAlbumCloudRecord record;
    std::string why;
    if (store) {
        const std::string kept =
            store->KeepAsideIfNotText(CardAlbumSaveService::Key, kCorruptKeyPrefix, &why);
        if (!kept.empty()) {
            platform::Debug::LogError("CardAlbumSaveService: unreadable \"card_album\" kept under \"" + kept +
                                      "\": " + why);
        }
    }
    if (!store || !store->HasKey(CardAlbumSaveService::Key)) return record;
    const std::string text = store->GetString(CardAlbumSaveService::Key);
    if (text.empty()) return record;
    try {
        platform::JsonUtility::FromJsonOverwrite(text, record);
    } catch (const std::exception& error) {
        const std::string kept = store->KeepAside(kCorruptKeyPrefix, text);
        platform::Debug::LogError(
            std::string("CardAlbumSaveService: unreadable \"card_album\" kept under \"") + kept +
            "\": " + error.what());
        record = {};
    }
    return record;
}

template <class Pair>
void Upsert(std::vector<Pair>& pairs, const std::string& key, decltype(Pair::value) value) {
    auto it = std::find_if(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.key == key; });
    if (it != pairs.end()) {
        it->value = std::move(value);
    } else {
        pairs.push_back(Pair{key, std::move(value)});
    }
}

template <class Pair>
void Drop(std::vector<Pair>& pairs, const std::string& key) {
    std::erase_if(pairs, [&](const Pair& p) { return p.key == key; });
}

}  // namespace

CardAlbumCloudRecord& CardAlbumSaveService::Held() {
    auto& slot = HeldSlot();
    if (!slot) slot = ReadStored(platform::Engine::CurrentStore());
    return *slot;
}

const CardAlbumCloudRecord* CardAlbumSaveService::HeldRecord() {
    auto& slot = HeldSlot();
    return slot ? &*slot : nullptr;
}

void CardAlbumSaveService::Forget() {
    HeldSlot().reset();
    batchDepth_ = 0;
    dirtyInBatch_ = false;
}

void CardAlbumSaveService::Store() {
    if (batchDepth_ > 0) {
        dirtyInBatch_ = true;
        return;
    }
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) {
        platform::Debug::LogError("CardAlbumSaveService: no device store, \"card_album\" not saved");
        return;
    }
    store->SetString(Key, platform::JsonUtility::ToJson(Held()));
    store->Flush();
}

void CardAlbumSaveService::ApplyCloudDataToLocal() {
    CardConfigSO* config = CardConfig::Config();
    if (!config) {
        platform::Debug::LogWarning("RewardUtils: missing CardConfigSO");
        return;
    }
    if (!config->IsCardEventEnabled()) return;

    CardData::Reset();
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    HeldSlot() = ReadStored(store);
    if (!store) return;
    const CardAlbumCloudRecord& record = *HeldSlot();
    for (const auto& pair : record.intPairs) store->SetInt(pair.key, pair.value);
    // Card-unit pairs belong in the player record's text map; the record has none yet, so for now
    // they go back into the device store like every other text pair.
    for (const auto& pair : record.stringPairs) store->SetString(pair.key, pair.value);
    store->Flush();
}

void CardAlbumSaveService::SaveListKeyChange(const std::vector<PrefEntry>& keys) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) {
        // Without a store every entry would read as absent and drop its pair.
        platform::Debug::LogError("CardAlbumSaveService: no device store, album keys not collected");
        return;
    }
    CardAlbumCloudRecord& record = Held();
    for (const PrefEntry& entry : keys) {
        switch (entry.Type()) {
            case PrefValueType::Int:
                if (store->HasKey(entry.Key())) {
                    Upsert(record.intPairs, entry.Key(), store->GetInt(entry.Key()));
                } else {
                    Drop(record.intPairs, entry.Key());
                }
                break;
            case PrefValueType::String:
                if (store->HasKey(entry.Key())) {
                    Upsert(record.stringPairs, entry.Key(), store->GetString(entry.Key()));
                } else {
                    Drop(record.stringPairs, entry.Key());
                }
                break;
            default:
                platform::Debug::LogWarning("CardAlbumSaveService: the album record keeps no " +
                                            entry.ToString() + ", skipped");
                break;
        }
    }
    record.changed = true;
    Store();
}

void CardAlbumSaveService::SaveSuccessData() {
    auto& slot = HeldSlot();
    if (!slot) return;
    slot->changed = false;
    Store();
}

void CardAlbumSaveService::BeginBatch() {
    ++batchDepth_;
}

void CardAlbumSaveService::EndBatch() {
    if (batchDepth_ == 0) {
        platform::Debug::LogWarning("CardAlbumSaveService: EndBatch without an open batch, ignored");
        return;
    }
    if (--batchDepth_ > 0 || !dirtyInBatch_) return;
    dirtyInBatch_ = false;
    Store();
}
