#pragma once
// The cloud copy of a player's progress: one document per signed-in player with five fields
// ("schema", "deviceId", "versionPlay", "updatedAtUtcTicks", "data"), "data" holding the synced
// device-store entries of CloudSyncKeyRegistry that the store has. Also the way back: one synced
// value from a cloud copy written into the device store, with the conversions the cloud store's
// wider number forms need.
//
// Synced values are the player's progress and, for some keys, an identity backup: they are never
// logged, only key names.
#include <cstdint>

#include "platform/services/docstore/DocumentStore.h"
#include "player_data/cloud/PrefEntry.h"

class CloudSnapshotBuilder {
  public:
    // The document's field names.
    static constexpr const char* schema = "schema";
    static constexpr const char* deviceId = "deviceId";
    static constexpr const char* versionPlay = "versionPlay";
    static constexpr const char* updatedAtUtcTicks = "updatedAtUtcTicks";
    static constexpr const char* dataParam = "data";
    static constexpr int32_t SchemaVersion = 1;

    // Reads the current device store (no store: an empty "data"); changes nothing. The fields in
    // the order above; "data" holds a key only when the store has it, in the registry's order:
    // text for String, an integer for Int, a double (the float widened exactly) for Float.
    // "updatedAtUtcTicks" is the device clock's UTC now in ticks.
    static platform::DocumentMap BuildFirestoreData();

    // Writes one value found under entry.Key() in a cloud copy's "data" into the device store,
    // converted to the entry's type: Float and Int take integers, floating values, booleans and
    // numeric texts; String takes a text and stores "" for anything else. A null value changes
    // nothing. A value that does not convert throws (platform::FormatException for a text that is
    // no number, platform::OverflowException out of range, platform::InvalidCastException for a
    // map or a list) and leaves the stored entry as it was. The store is not flushed.
    static void WriteBack(const PrefEntry& entry, const platform::DocumentValue& value);

    // Every entry of CloudSyncKeyRegistry, in order, whose key "data" holds with a non-null value
    // is written back; keys "data" lacks keep their local value. A value that does not convert is
    // logged as a warning (key, type and the reason; never the value) and the next key follows.
    // Answers how many failed. The store is not flushed.
    static int WriteBackAll(const platform::DocumentMap& data);

    // The conversions WriteBack uses, for readers of other numeric fields (the copy's time).
    static int64_t ToInt64(const platform::DocumentValue& value);
    static int32_t ToInt32(const platform::DocumentValue& value);
    static float ToFloat(const platform::DocumentValue& value);
};
