#pragma once
// Typed reads of remote values. Features never ask the remote-configuration service: after each
// successful fetch every key of the default table is copied into the device store under the key
// itself, and reads go to the store with the table's default as fallback. So the last fetched
// value persists across runs, the default applies only until a first fetch wrote the key, and a
// key that is not in the table cannot be read at all.
//
// A read finds the row (exact, case-sensitive key) and then reads the store. Number and switch
// reads that found their row are kept until the table's rows (CV_RemoteConfig::Revision) or the
// store's contents (DeviceStore::ChangeStamp) change, as the features ask them every frame; texts
// are read afresh. The row's type is not compared with the kind of read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CV_Data {
  public:
    // What every read depends on besides its key: the rows in use (CV_RemoteConfig::Revision) and
    // the store's contents (DeviceStore::ChangeStamp), each 0 when there is none. Both are unique
    // in the process, so while the source stays, a read of a key that has a row answers as before.
    struct ReadSource {
        uint64_t table = 0;
        uint64_t store = 0;
        bool operator==(const ReadSource&) const = default;
    };
    static ReadSource CurrentSource();

    // The stored integer, else the row's default parsed as a decimal integer. A default that is
    // not one (a text in a NUMBER row) is logged as an error and stands for 0. A key without a
    // row: a warning and 0.
    static int32_t GetIntData(std::string_view key);
    // The stored integer equals 1; the default is 1 when the row's default is "true" in any
    // letter case, else 0. A key without a row: a warning and false.
    static bool GetBoolData(std::string_view key);
    // The stored text, else the row's default. A key without a row: a warning and nothing.
    static std::optional<std::string> GetStringData(std::string_view key);
    // Drops the kept number and switch reads (tests start each case without them).
    static void ForgetKeptReads();

    // Ad-display counters for the attribution ad-count events.
    static int32_t AFInterDisplayedTime();
    static void SetAFInterDisplayedTime(int32_t value);
    static int32_t AFRewardedDisplayedTime();
    // Also flushes the device store at once.
    static void SetAFRewardedDisplayedTime(int32_t value);

    static constexpr const char* AFInterDisplayedTimeKey = "af_inters_displayed_times";
    static constexpr const char* AFRewardedDisplayedTimeKey = "af_rewarded_displayed_times";

    // Decimal integer parse of a default: optional sign, surrounding blanks allowed.
    static int32_t ParseDefaultInt(std::string_view text);
    static bool ParseDefaultBool(std::string_view text);
};
