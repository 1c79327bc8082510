#include "events/EventPayloadStorage.h"

#include <unordered_map>

#include "framework/util/LogUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/cloud/LocalSaveClock.h"

namespace {

constexpr const char* kKeyPrefix = "event_";

struct Entry {
    std::shared_ptr<void> object;
    std::type_index type;
};

// Looked up several times a frame (home buttons and popups ask for their payloads): hashed.
std::unordered_map<std::string, Entry>& Live() {
    static std::unordered_map<std::string, Entry> cache;
    return cache;
}

// The cached payloads belong to one engine's store: the next engine reads its own.
void WatchEngine() {
    static const bool watching = [] {
        platform::Engine::destroyed().Add(&EventPayloadStorage::ForgetAll);
        return true;
    }();
    (void)watching;
}

std::string CorruptPrefix(const std::string& eventId) {
    return EventPayloadStorage::Key(eventId) + "_corrupt_";
}

}  // namespace

std::string EventPayloadStorage::Key(const std::string& eventId) {
    return kKeyPrefix + eventId;
}

const void* EventPayloadStorage::CurrentStore(uint64_t& stamp) {
    const auto* store = platform::Engine::CurrentStore();
    stamp = store ? store->ChangeStamp() : 0;
    return store;
}

std::shared_ptr<void> EventPayloadStorage::Cached(const std::string& eventId, std::type_index type) {
    WatchEngine();
    auto& cache = Live();
    const auto found = cache.find(eventId);
    if (found == cache.end() || found->second.type != type) return nullptr;
    return found->second.object;
}

void EventPayloadStorage::Cache(const std::string& eventId, std::shared_ptr<void> object,
                                std::type_index type) {
    WatchEngine();
    NewGeneration();
    auto& cache = Live();
    const auto found = cache.find(eventId);
    if (found == cache.end()) {
        cache.emplace(eventId, Entry{std::move(object), type});
    } else {
        found->second = Entry{std::move(object), type};
    }
}

EventPayloadStorage::ReadResult EventPayloadStorage::ReadText(const std::string& eventId, std::string& text) {
    auto* store = platform::Engine::CurrentStore();
    if (!store) return ReadResult::Absent;
    // Asked every frame for payloads never stored: the key is put together in one buffer kept for
    // the purpose rather than in a new string each time (main thread only, as the whole cache).
    static std::string key;
    key.assign(kKeyPrefix).append(eventId);
    if (!store->HasKey(key)) return ReadResult::Absent;
    // A row of another type reads as "", which no record parses: it is reported like bad text.
    text = store->GetString(key);
    return ReadResult::Text;
}

void EventPayloadStorage::KeepAside(const std::string& eventId, const std::string& text,
                                    const std::string& why) {
    auto* store = platform::Engine::CurrentStore();
    if (!store) return;
    const std::string kept = store->KeepAside(CorruptPrefix(eventId), text);
    // The text is safe under its own key; the broken one goes, so a later read (after the cache
    // is dropped) does not put the same text aside again. A delete is no save: the local save
    // clock is left alone.
    store->DeleteKey(Key(eventId));
    store->Flush();
    platform::Debug::LogError("[EventPayloadStorage] The stored payload \"" + Key(eventId) +
                              "\" cannot be read (" + why + "); kept it under \"" + kept +
                              "\" and started a new one.");
}

void EventPayloadStorage::KeepAsideIfNotText(const std::string& eventId) {
    auto* store = platform::Engine::CurrentStore();
    if (!store) return;
    std::string why;
    const std::string kept = store->KeepAsideIfNotText(Key(eventId), CorruptPrefix(eventId), &why);
    if (kept.empty()) return;
    platform::Debug::LogError("[EventPayloadStorage] The stored payload \"" + Key(eventId) +
                              "\" cannot be read (" + why + "); kept it under \"" + kept +
                              "\" and started a new one.");
}

void EventPayloadStorage::LogFindError(const std::string& eventId) {
    platform::Debug::LogError("Error load event: " + eventId);
}

void EventPayloadStorage::LogCreated(const std::string& eventId) {
    LogUtils::Log("[EventPayloadStorage] chưa có dữ liệu của event " + eventId + " => khởi tạo new",
                  LogUtils::Color::yellow());
}

void EventPayloadStorage::LogNullSave(const std::string& eventId) {
    platform::Debug::LogError("[EventPayloadStorage] Refused to save a null payload for event " + eventId);
}

void EventPayloadStorage::WriteText(const std::string& eventId, const std::string& text, bool flush) {
    auto* store = platform::Engine::CurrentStore();
    if (!store) return;
    store->SetString(Key(eventId), text);
    LocalSaveClock::TouchUtcNow();
    if (flush) store->Flush();
}

void EventPayloadStorage::Reset(const std::string& eventId) {
    Live().erase(eventId);
    NewGeneration();
    auto* store = platform::Engine::CurrentStore();
    if (!store) return;
    store->DeleteKey(Key(eventId));
    LocalSaveClock::TouchUtcNow();
    store->Flush();
}

void EventPayloadStorage::ResetCache(const std::string& eventId) {
    Live().erase(eventId);
    NewGeneration();
}

void EventPayloadStorage::ForgetAll() {
    Live().clear();
    NewGeneration();
}
