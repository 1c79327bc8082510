#pragma once
// One saved payload per event id: the feature's own state as a JSON record under
// "event_" + id, with an in-memory cache so every reader of an id gets the same object. The
// cache keeps each object with its record type; an object of another type is never handed out
// for a request (the store is read again as the requested type). Main thread only.
//
// T is a PLATFORM_RECORD type (platform/json/Record.h) with a default constructor.
#include <cstdint>
#include <memory>
#include <string>
#include <exception>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "platform/json/Record.h"

class EventPayloadStorage {
  public:
    static std::string Key(const std::string& eventId);

    // What one caller of Find learnt last time, for callers that ask for the same payload every
    // frame. A found payload is handed out again while the cache is as it was (every change of the
    // cache moves its generation); an absent one while the cache and the store are as they were (a
    // payload can only appear through a change of one of them). Keep one per event id and type.
    struct FindMemo {
        uint64_t generation = 0;  // 0: nothing learnt yet
        uint64_t storeStamp = 0;
        const void* store = nullptr;
        std::shared_ptr<void> payload;
    };

    // The payload, or null when none is stored (or the stored text does not read: logged). Never
    // creates one; a miss leaves the cache untouched.
    template <class T>
    static std::shared_ptr<T> Find(const std::string& eventId);
    // The same answer as Find, remembered in memo (see FindMemo).
    template <class T>
    static std::shared_ptr<T> Find(const std::string& eventId, FindMemo& memo);
    // The payload, never null: a new default record when none is stored or the stored text does
    // not read (that text is first kept aside). Cached, not stored: the owner saves it.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& eventId);
    // Caches the object and writes it at once (local save clock touched, store flushed). A null
    // payload is refused with a logged error. Without `flush` the text is written all the same
    // (every reader of the store sees it) and reaches the disk with the store's next flush, of any
    // write, or its close.
    template <class T>
    static void SaveNow(const std::string& eventId, std::shared_ptr<T> payload, bool flush = true);
    // Forgets the cached payload and deletes its key.
    static void Reset(const std::string& eventId);
    // Forgets the cached payload only (the store was rewritten underneath the cache).
    static void ResetCache(const std::string& eventId);
    // Drops the whole cache. Runs by itself when an engine shuts down (the payloads belong to
    // that engine's store); tests may call it too.
    static void ForgetAll();

  private:
    enum class ReadResult { Absent, Text };
    // Moved by every change of the cache of payloads; never 0. Read inline: the remembered finds
    // ask for it several times a frame. (A memo is only filled by a Find, which has the cache
    // watching its engine already.)
    static uint64_t Generation() { return generation_; }
    static void NewGeneration() { ++generation_; }
    inline static uint64_t generation_ = 1;
    // The current store and its change stamp (null and 0 without one).
    static const void* CurrentStore(uint64_t& stamp);
    static std::shared_ptr<void> Cached(const std::string& eventId, std::type_index type);
    static void Cache(const std::string& eventId, std::shared_ptr<void> object, std::type_index type);
    // The stored text of the payload; Absent when the key is missing (or there is no store).
    static ReadResult ReadText(const std::string& eventId, std::string& text);
    // Load's side of an unreadable row: moves whatever the key holds aside so nothing overwrites
    // it, and logs where it went.
    static void KeepAside(const std::string& eventId, const std::string& text, const std::string& why);
    // Load's side of a row that is no text at all (an int, a float, an unreadable row).
    static void KeepAsideIfNotText(const std::string& eventId);
    static void LogFindError(const std::string& eventId);
    static void LogCreated(const std::string& eventId);
    static void LogNullSave(const std::string& eventId);
    static void WriteText(const std::string& eventId, const std::string& text, bool flush);
};

template <class T>
std::shared_ptr<T> EventPayloadStorage::Find(const std::string& eventId) {
    if (auto cached = Cached(eventId, std::type_index(typeid(T)))) return std::static_pointer_cast<T>(cached);
    std::string text;
    if (ReadText(eventId, text) == ReadResult::Absent) return nullptr;
    try {
        auto payload = std::make_shared<T>(platform::JsonUtility::FromJson<T>(text));
        Cache(eventId, payload, std::type_index(typeid(T)));
        return payload;
    } catch (const std::exception&) {
        LogFindError(eventId);
        return nullptr;
    }
}

template <class T>
std::shared_ptr<T> EventPayloadStorage::Find(const std::string& eventId, FindMemo& memo) {
    const uint64_t generation = Generation();
    if (memo.generation == generation) {
        if (memo.payload) return std::static_pointer_cast<T>(memo.payload);
        uint64_t stamp = 0;
        const void* store = CurrentStore(stamp);
        if (store == memo.store && stamp == memo.storeStamp) return nullptr;
    }
    memo = {};
    // The store is looked at before the read, so a change made while reading is seen next time.
    uint64_t stamp = 0;
    const void* store = CurrentStore(stamp);
    if (auto cached = Cached(eventId, std::type_index(typeid(T)))) {
        memo = {generation, stamp, store, cached};
        return std::static_pointer_cast<T>(cached);
    }
    std::string text;
    if (ReadText(eventId, text) == ReadResult::Absent) {
        memo = {generation, stamp, store, nullptr};
        return nullptr;
    }
    // Found text: the plain path reads and caches it (a new generation) or logs why it cannot.
    return Find<T>(eventId);
}

template <class T>
std::shared_ptr<T> EventPayloadStorage::Load(const std::string& eventId) {
    if (auto cached = Cached(eventId, std::type_index(typeid(T)))) return std::static_pointer_cast<T>(cached);
    KeepAsideIfNotText(eventId);
    std::shared_ptr<T> payload;
    std::string text;
    if (ReadText(eventId, text) == ReadResult::Text) {
        try {
            payload = std::make_shared<T>(platform::JsonUtility::FromJson<T>(text));
        } catch (const std::exception& e) {
            // The fresh record replaces the text at the owner's next save: keep the text first.
            KeepAside(eventId, text, e.what());
        }
    } else {
        LogCreated(eventId);
    }
    if (!payload) payload = std::make_shared<T>();
    Cache(eventId, payload, std::type_index(typeid(T)));
    return payload;
}

template <class T>
void EventPayloadStorage::SaveNow(const std::string& eventId, std::shared_ptr<T> payload, bool flush) {
    if (!payload) {
        LogNullSave(eventId);
        return;
    }
    // A payload is saved again and again with one or two fields changed (a clock guard moves every
    // second): the unchanged fields' texts are reused, per record type, giving the same text.
    thread_local platform::RecordTextCache textCache;
    const std::string text = platform::JsonUtility::ToJson(*payload, textCache);
    Cache(eventId, std::move(payload), std::type_index(typeid(T)));
    WriteText(eventId, text, flush);
}
