#pragma once
// The local save clock: the UTC time of the last local save that counts as progress, in ticks
// (100 ns since 0001-01-01), kept as decimal text under "local_save_ticks". The cloud conflict
// rule compares it with the cloud copy's time (CloudSyncService); a restore sets it to the cloud
// copy's time, so a sync right after a restore finds both copies equal.
#include <cstdint>

class LocalSaveClock {
  public:
    static constexpr const char* LocalSaveTicks = "local_save_ticks";
    // 1 once a save counted as progress after the last push or restore: the cloud sync tells by it
    // a device that saved since from one that did not, whatever the stamps say (a clock set back).
    static constexpr const char* UnsyncedChanges = "cloud_unsynced_changes";
    // Absent or unparsable reads as 0. No device store reads as 0 too.
    static int64_t Get();
    static void Set(int64_t utcTicks);
    // Stamps now and marks the unsynced change.
    static void TouchUtcNow();
    static bool HasUnsyncedChanges();
    static void SetUnsyncedChanges(bool changed);
};
