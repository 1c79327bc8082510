#include "events/cards/CardData.h"

#include <exception>
#include <memory>
#include <utility>

#include "events/cards/CardAlbumSaveService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

namespace {

std::unique_ptr<CardData>& Live() {
    static std::unique_ptr<CardData> data;
    return data;
}

}  // namespace

CardData& CardData::Current() {
    auto& live = Live();
    if (live) return *live;
    live = std::make_unique<CardData>();
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    std::string why;
    if (store) {
        const std::string kept = store->KeepAsideIfNotText(PendingOpenKey, CorruptKeyPrefix, &why);
        if (!kept.empty()) {
            platform::Debug::LogError("CardData: unreadable pending card packs kept under \"" + kept +
                                      "\": " + why);
        }
    }
    if (!store || !store->HasKey(PendingOpenKey)) return *live;
    const std::string text = store->GetString(PendingOpenKey);
    if (text.empty()) return *live;
    try {
        platform::JsonUtility::FromJsonOverwrite(text, live->pending_);
    } catch (const std::exception& error) {
        const std::string kept = store->KeepAside(CorruptKeyPrefix, text);
        platform::Debug::LogError(std::string("CardData: unreadable pending card packs kept under \"") +
                                  kept + "\": " + error.what());
        live->pending_ = {};
    }
    return *live;
}

void CardData::Reset() {
    Live().reset();
}

void CardData::AddPendingOpen(CardPackWaitOpen pack) {
    pending_.packs.push_back(std::move(pack));
}

void CardData::Save() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) {
        platform::Debug::LogError("CardData: no device store, pending card packs are kept in memory only");
        return;
    }
    store->SetString(PendingOpenKey, platform::JsonUtility::ToJson(pending_));
    store->Flush();
    CardAlbumSaveService::SaveListKeyChange({PrefEntry(PendingOpenKey, PrefValueType::String)});
}
