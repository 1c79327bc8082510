/*
 * Collects the album's scattered device keys into one held record, writes that record as one JSON
 * text, and expands such a text back into the keys. A changed value enters through
 * SaveListKeyChange, which copies it from the store. SaveDataPreparePushToCloud completes the
 * record with EnsureFilled before it writes. A sync calls PrepareForSync first and SaveSuccessData
 * after it, and the two compare a change counter to tell whether the uploaded copy is still
 * current. ApplyCloudDataToLocal works in the other direction and replaces both the keys and the
 * held record.
 */
#include "events/cards/CardAlbumSaveService.h"

#include <exception>
#include <optional>
#include <set>

#include "events/cards/CardConfig.h"
#include "events/cards/CardData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"

namespace {

// Drops the held record, the configuration's cloud save state and the card data together, so
// values from one store do not mix with those of the next.
void ForgetRun() {
    CardAlbumSaveService::Forget();
    CardConfig::ResetCloudSave();
    CardData::Reset();
}

std::optional<CardAlbumCloudData>& HeldSlot() {
    // The record belongs to a run: the next engine (another store) starts without one.
    static const bool watching = [] {
        // Subscribes once, at the first use of the slot, because a function-local static is
        // initialised a single time; a plain call here would subscribe again on every access.
        platform::Engine::destroyed().Add(&ForgetRun);
        return true;
    }();
    (void)watching;
    static std::optional<CardAlbumCloudData> record;
    return record;
}

// Whether EnsureFilled has completed the record held now. It goes back to false where the record
// is forgotten, cleared or rebuilt from the cloud text, so that the next save fills it again.
bool& FilledThisRun() {
    static bool filled = false;
    return filled;
}

// A pair object of either form: "Key"/"Value", or the earlier "key"/"value".
const platform::JsonDocument* Member(const platform::JsonDocument& object, const char* name, const char* older) {
    // The current name wins when both are present. The result points into object and is valid only
    // while that document lives. A JSON null still counts as found; nullptr means that neither
    // name exists.
    if (auto it = object.find(name); it != object.end()) return &*it;
    if (auto it = object.find(older); it != object.end()) return &*it;
    return nullptr;
}

// The album's own keys, with whether each holds a card text (else an int).
struct AlbumKeys {
    std::set<std::string> ints;
    std::set<std::string> cards;
};

// Two sets rather than one, so a key that arrives in the wrong list is refused: a card key among
// the int pairs is not found in ints and is skipped.
AlbumKeys KeysOf(const CardConfigSO& config) {
    AlbumKeys keys;
    const CardCollectionAlbum& album = config.cardCollectionAlbum;
    keys.ints = {album.KeyIsClaimNormalReward(), album.KeyIsClaimGrandReward(), CardCollectionAlbum::KeyCountOpenCardPack,
                 CardCollectionAlbum::KeyFirstOpenPackMask};
    for (const CardAlbumData& set : album.cardAlbums) {
        keys.ints.insert(set.KeyIsClaimReward());
        for (const CardUnitData& card : set.cardUnitDatas) keys.cards.insert(card.KeyUnitCardData());
    }
    for (const PackCardData& data : config.packCardDatas) keys.ints.insert(data.KeyCardPackData());
    return keys;
}

}  // namespace

// Builds the result in a local record and moves it to the caller only at the end, so a failure at
// any pair leaves the caller's record untouched. why may be null and is written only on failure.
bool CardAlbumSaveService::TryReadRecord(const std::string& text, CardAlbumCloudData& record, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    std::string error;
    std::optional<platform::JsonDocument> doc = platform::TryParseJson(text, &error);
    if (!doc) return fail("not JSON: " + error);
    if (!doc->is_object()) return fail("not a JSON object");
    CardAlbumCloudData read;
    if (const auto* mark = Member(*doc, "hasValueChange", "changed")) {
        if (!mark->is_boolean()) return fail("the change mark is not true or false");
        read.hasValueChange = mark->get<bool>();
    }
    // A missing or null list counts as empty, so {} reads as a record with no pairs. A value of
    // any other type fails the whole text.
    if (auto it = doc->find("intPairs"); it != doc->end() && !it->is_null()) {
        if (!it->is_array()) return fail("\"intPairs\" is not a list");
        for (const auto& pair : *it) {
            if (!pair.is_object()) return fail("an int pair is not an object");
            const auto* key = Member(pair, "Key", "key");
            const auto* value = Member(pair, "Value", "value");
            if (!key || !key->is_string()) return fail("an int pair has no key");
            if (!value || !value->is_number_integer()) return fail("int pair \"" + key->get<std::string>() + "\" has no whole number");
            const auto number = value->get<int64_t>();
            if (number < INT32_MIN || number > INT32_MAX) return fail("int pair \"" + key->get<std::string>() + "\" is out of range");
            // A key listed twice makes the whole text unreadable, since nothing tells which of the
            // two values should count.
            for (auto& existing : read.intPairs)
                if (existing.Key == key->get<std::string>()) return fail("int pair \"" + existing.Key + "\" twice");
            read.intPairs.push_back({key->get<std::string>(), static_cast<int32_t>(number)});
        }
    }
    if (auto it = doc->find("stringPairs"); it != doc->end() && !it->is_null()) {
        if (!it->is_array()) return fail("\"stringPairs\" is not a list");
        for (const auto& pair : *it) {
            if (!pair.is_object()) return fail("a text pair is not an object");
            const auto* key = Member(pair, "Key", "key");
            const auto* value = Member(pair, "Value", "value");
            if (!key || !key->is_string()) return fail("a text pair has no key");
            // Looser than the int pairs: a missing or null text is accepted and kept as "", which
            // ApplyCloudDataToLocal turns into the default text for a card.
            if (value && !value->is_string() && !value->is_null()) return fail("text pair \"" + key->get<std::string>() + "\" has no text");
            for (auto& existing : read.stringPairs)
                if (existing.Key == key->get<std::string>()) return fail("text pair \"" + existing.Key + "\" twice");
            read.stringPairs.push_back({key->get<std::string>(), value && value->is_string() ? value->get<std::string>() : ""});
        }
    }
    record = std::move(read);
    return true;
}

// Loads on first use and returns the same record from then on, so a later change to the stored
// text is not seen until the slot is emptied or replaced.
CardAlbumCloudData& CardAlbumSaveService::Held() {
    auto& slot = HeldSlot();
    if (slot) return *slot;
    // Filled before the store is consulted, so each early return below hands out a valid, empty
    // record.
    slot.emplace();
    // The record of an earlier run (or of the earlier form) goes on from where it was; an
    // unreadable one is kept aside before this run's record replaces it.
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return *slot;
    std::string why;
    const std::string keptRaw = store->KeepAsideIfNotText(Key, CorruptKeyPrefix, &why);
    if (!keptRaw.empty()) platform::Debug::LogError("CardAlbumSaveService: unreadable \"card_album\" kept under \"" + keptRaw + "\": " + why);
    if (!store->HasKey(Key)) return *slot;
    const std::string text = store->GetString(Key);
    if (text.empty()) return *slot;
    if (!TryReadRecord(text, *slot, &why)) {
        const std::string kept = store->KeepAside(CorruptKeyPrefix, text);
        platform::Debug::LogError("CardAlbumSaveService: unreadable \"card_album\" kept under \"" + kept + "\": " + why);
        *slot = CardAlbumCloudData{};
    }
    return *slot;
}

const CardAlbumCloudData* CardAlbumSaveService::HeldRecord() {
    auto& slot = HeldSlot();
    return slot ? &*slot : nullptr;
}

// The counters and the pending flag go with the record: a sync begun for the old record must not
// clear the change mark of the next one.
void CardAlbumSaveService::Forget() {
    HeldSlot().reset();
    batchSaveDepth_ = 0;
    filling_ = false;
    FilledThisRun() = false;
    changeGeneration_ = syncGeneration_ = 0;
    syncPending_ = false;
}

void CardAlbumSaveService::EnsureFilled() {
    if (FilledThisRun() || filling_) return;
    const CardConfigSO* config = CardConfig::Config();
    if (!config) return;
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;
    filling_ = true;
    // Set before the loop, so a save that comes back here while the entries are being read finds
    // the fill already taken and does not start another.
    FilledThisRun() = true;
    CardAlbumCloudData& record = Held();
    // Values come from the store, so the device's keys win over an older stored record. A key the
    // device lacks enters as 0 or as the default card text, so it is present in the record all the
    // same.
    for (const PrefEntry& entry : CardConfig::CloudSaveEntries()) {
        bool changed = false;
        if (entry.Type() == PrefValueType::Int) {
            changed = record.AddIntPair(entry.Key(), store->GetInt(entry.Key(), 0));
        } else if (entry.Type() == PrefValueType::String) {
            changed = record.AddStringPair(entry.Key(), store->GetString(entry.Key(), CardUnitData::DefaultText));
        }
        if (changed) ++changeGeneration_;
    }
    filling_ = false;
}

void CardAlbumSaveService::BatchSave(const std::function<void()>& action) {
    ++batchSaveDepth_;
    std::exception_ptr held;
    try {
        if (action) action();
    } catch (...) {
        held = std::current_exception();
    }
    // Only the outermost batch saves: with one batch inside another the depth goes from 2 to 1 at
    // the inner end (no save) and to 0 at the outer end (one save). When Forget has run inside the
    // action, the count goes from 0 to -1, which still saves and is then set back to 0.
    if (--batchSaveDepth_ <= 0) {
        batchSaveDepth_ = 0;
        SaveDataPreparePushToCloud();
    }
    // Raised only after the save, so keys registered before the error are written all the same.
    if (held) std::rethrow_exception(held);
}

void CardAlbumSaveService::SaveListKeyChange(const std::vector<PrefEntry>& keys) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) {
        platform::Debug::LogError("CardAlbumSaveService: no device store, album keys not collected");
        return;
    }
    CardAlbumCloudData& record = Held();
    // Reads the values from the store instead of taking them as arguments, so a setter must write
    // its key before registering it; in the other order the record would keep the old value.
    for (const PrefEntry& entry : keys) {
        bool changed = false;
        switch (entry.Type()) {
            case PrefValueType::String:
                changed = record.AddStringPair(entry.Key(), store->GetString(entry.Key(), ""));
                break;
            case PrefValueType::Int:
                changed = record.AddIntPair(entry.Key(), store->GetInt(entry.Key(), 0));
                break;
            default:
                platform::Debug::LogWarning("CardAlbumSaveService: the album record keeps no " + entry.ToString() +
                                            ", skipped");
                break;
        }
        if (changed) ++changeGeneration_;
    }
    // Inside a batch only the held record changes here; the write is left to the end of BatchSave.
    if (batchSaveDepth_ < 1) SaveDataPreparePushToCloud();
}

void CardAlbumSaveService::Save(const CardAlbumCloudData* data) {
    if (!data) return;
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) {
        platform::Debug::LogError("CardAlbumSaveService: no device store, \"card_album\" not saved");
        return;
    }
    store->SetString(Key, platform::JsonUtility::ToJson(*data));
    store->Flush();
}

void CardAlbumSaveService::SaveDataPreparePushToCloud() {
    // The text under "card_album" is what the cloud carries: never a part of the album.
    EnsureFilled();
    Save(HeldRecord());
}

// Does not load anything: until a record is held the answer is false, whatever the stored text
// says.
bool CardAlbumSaveService::HasValueChange() {
    const CardAlbumCloudData* record = HeldRecord();
    return record && record->hasValueChange;
}

void CardAlbumSaveService::PrepareForSync() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    // Nothing registered in this run and nothing stored: no record goes to the cloud.
    if (!store || (!HeldRecord() && !store->HasKey(Key))) return;
    // With only a stored text so far, this loads it, so its pairs and its change mark go on into
    // this sync.
    Held();
    SaveDataPreparePushToCloud();
    // Noted after the save, so changes found by the fill itself count as carried. If the counter
    // is 7 here and a value changes during the sync, SaveSuccessData sees 8 against 7 and leaves
    // the mark set.
    syncGeneration_ = changeGeneration_;
    syncPending_ = true;
}

void CardAlbumSaveService::SaveSuccessData() {
    auto& slot = HeldSlot();
    if (!slot || !syncPending_) return;
    // Used up even when the comparison below fails, so a repeated success report does nothing
    // until PrepareForSync has run again.
    syncPending_ = false;
    // A change after the sync took the record is not in the cloud yet.
    if (changeGeneration_ != syncGeneration_) return;
    slot->hasValueChange = false;
}

// Compares whole parts, not substrings. For "a_CardUnitData_b" the first part is "a"; then start
// is 2 and end is 14, and the 12 characters between them match. "a_CardUnitDataX" has no equal
// part and gives false. A trailing "_" sets start to the input's length, which compare accepts as
// an empty part.
bool CardAlbumSaveService::IsCardUnitData(const std::string& input) {
    size_t start = 0;
    while (true) {
        const size_t end = input.find('_', start);
        if (input.compare(start, end == std::string::npos ? std::string::npos : end - start, "CardUnitData") == 0)
            return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

// Works in three steps: check the text, reset the album, then write back the pairs that belong to
// it. A missing or empty text is no error: the record stays empty, and the album is reset with no
// pairs applied.
void CardAlbumSaveService::ApplyCloudDataToLocal() {
    CardConfigSO* config = CardConfig::Config();
    if (!config) {
        platform::Debug::LogWarning("RewardUtils: missing CardConfigSO");
        return;
    }
    if (!config->IsTurnOnCardEvent()) return;
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;

    // Read and check the downloaded text before anything is reset: an unreadable one must not
    // cost the progress on this device.
    CardAlbumCloudData record;
    std::string why;
    const std::string keptRaw = store->KeepAsideIfNotText(Key, CorruptKeyPrefix, &why);
    if (!keptRaw.empty()) {
        platform::Debug::LogError("CardAlbumSaveService: unreadable \"card_album\" kept under \"" + keptRaw + "\": " +
                                  why + "; the album's local data is kept");
        return;
    }
    if (store->HasKey(Key)) {
        const std::string text = store->GetString(Key);
        if (!text.empty() && !TryReadRecord(text, record, &why)) {
            const std::string kept = store->KeepAside(CorruptKeyPrefix, text);
            platform::Debug::LogError("CardAlbumSaveService: unreadable \"card_album\" kept under \"" + kept + "\": " +
                                      why + "; the album's local data is kept");
            // The local record is the one this device saves next.
            store->DeleteKey(Key);
            store->Flush();
            return;
        }
    }

    config->ResetData();
    const AlbumKeys keys = KeysOf(*config);
    // Takes only the pairs really written to the store, so skipped ones do not travel on with the
    // next save.
    CardAlbumCloudData applied;
    applied.hasValueChange = record.hasValueChange;
    for (const IntPair& pair : record.intPairs) {
        if (!keys.ints.count(pair.Key)) {
            platform::Debug::LogWarning("CardAlbumSaveService: \"" + pair.Key + "\" is no key of this album, skipped");
            continue;
        }
        store->SetInt(pair.Key, pair.Value);
        applied.intPairs.push_back(pair);
    }
    bool legacyQueue = false;
    for (const StringPair& pair : record.stringPairs) {
        if (pair.Key == CardData::PendingOpenKey) {
            // A record of the earlier form carries its pack queue: it joins the waiting counts.
            store->SetString(pair.Key, pair.Value);
            legacyQueue = true;
            continue;
        }
        if (!keys.cards.count(pair.Key) || !IsCardUnitData(pair.Key)) {
            platform::Debug::LogWarning("CardAlbumSaveService: \"" + pair.Key + "\" is no key of this album, skipped");
            continue;
        }
        std::string value = pair.Value.empty() ? CardUnitData::DefaultText : pair.Value;
        int32_t firstOpen = 0;
        int32_t quantity = 0;
        // One unreadable card is skipped alone. The album has already been reset at this point, so
        // giving up here would lose the remaining pairs too.
        if (!CardUnitData::TryParseText(value, firstOpen, quantity)) {
            platform::Debug::LogWarning("CardAlbumSaveService: card text of \"" + pair.Key + "\" is unreadable, skipped");
            continue;
        }
        store->SetString(pair.Key, value);
        applied.stringPairs.push_back({pair.Key, value});
    }
    store->Flush();
    HeldSlot() = std::move(applied);
    // The applied record may lack keys that the album has, so the next save must complete it from
    // the store.
    FilledThisRun() = false;
    // Left until both loops are done and the new record is held, so the int pairs written above
    // cannot overwrite what the migration does.
    if (legacyQueue) CardData::MigrateLegacyQueue();
}

void CardAlbumSaveService::ClearDataForDevTool() {
    if (!platform::Application::isDevelopmentBuild()) {
        platform::Debug::LogError("CardAlbumSaveService: clearing the album record exists only in development builds");
        return;
    }
    // An empty record rather than an empty slot, so Held() does not turn to the stored text. The
    // album's own device keys stay as they are, and the next save fills the record from them.
    HeldSlot() = CardAlbumCloudData{};
    FilledThisRun() = false;
    if (platform::DeviceStore* store = platform::Engine::CurrentStore()) {
        store->DeleteKey(Key);
        store->Flush();
    }
}
