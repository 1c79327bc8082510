/*
 * Turns the device store into the map sent to the cloud, and cloud values back into typed device
 * entries. Both directions walk CloudSyncKeyRegistry::Entries, and the type declared there picks
 * the store call and the conversion. On the way back WriteBackAll hands one value at a time to
 * WriteBack, which uses ToInt32 or ToFloat for numbers; a bad value throws, and WriteBackAll
 * catches it per key. Nothing here flushes the store, so the caller has to.
 */
#include "player_data/cloud/CloudSnapshotBuilder.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/SystemInfo.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "player_data/cloud/CloudSyncKeyRegistry.h"

namespace {

using platform::DocumentMap;
using platform::DocumentValue;

// The view points into the caller's text and is valid only as long as that text. The cast to
// unsigned char is needed because std::isspace is undefined for negative char values, such as
// bytes of non-ASCII text.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The messages name what was wrong, never the value itself: they reach the log.
int64_t ParseInteger(const std::string& raw) {
    std::string_view text = Trimmed(raw);
    // std::from_chars takes a leading minus but no plus, so "+7" would be refused without this
    // step.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc::result_out_of_range)
        throw platform::OverflowException("the text is outside the integer range");
    // The end check refuses trailing text: "12.5" stops at the dot and throws rather than reading
    // as 12.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw platform::FormatException("the text is not an integer");
    return number;
}

double ParseFloating(const std::string& raw) {
    std::string_view text = Trimmed(raw);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc::result_out_of_range)
        throw platform::OverflowException("the text is outside the float range");
    // std::from_chars reads "inf" and "nan" as valid numbers, hence the finiteness test.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        throw platform::FormatException("the text is not a number");
    return number;
}

int64_t RoundToInt64(double number) {
    // To the nearest integer, ties to the even one (the default rounding mode).
    const double rounded = std::nearbyint(number);
    // The upper bound is exclusive because 2^63 is exact as a double but one past the largest
    // int64_t, while -2^63 still fits. The test must precede the cast, which is undefined for
    // values out of range.
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        throw platform::OverflowException("the number is outside the integer range");
    return static_cast<int64_t>(rounded);
}

[[noreturn]] void ThrowNotConvertible(const DocumentValue& value) {
    if (value.IsNull()) throw platform::InvalidCastException("the value is null");
    throw platform::InvalidCastException("the value is a map or a list, not a number");
}

}  // namespace

// Only real doubles are rounded: 2.5 gives 2 and 3.5 gives 4, while the text "2.5" throws
// FormatException in ParseInteger.
int64_t CloudSnapshotBuilder::ToInt64(const DocumentValue& value) {
    if (value.IsInteger()) return value.AsInteger();
    if (value.IsDouble()) return RoundToInt64(value.AsDouble());
    if (value.IsBool()) return value.AsBool() ? 1 : 0;
    if (value.IsText()) return ParseInteger(value.AsText());
    ThrowNotConvertible(value);
}

int32_t CloudSnapshotBuilder::ToInt32(const DocumentValue& value) {
    const int64_t number = ToInt64(value);
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
        throw platform::OverflowException("the number is outside the 32-bit integer range");
    return static_cast<int32_t>(number);
}

float CloudSnapshotBuilder::ToFloat(const DocumentValue& value) {
    double number = 0;
    if (value.IsInteger()) {
        number = static_cast<double>(value.AsInteger());
    } else if (value.IsDouble()) {
        number = value.AsDouble();
        // Needed for NaN above all: the range test at the end compares with > and would let NaN
        // through.
        if (!std::isfinite(number)) throw platform::OverflowException("the number is not finite");
    } else if (value.IsBool()) {
        number = value.AsBool() ? 1 : 0;
    } else if (value.IsText()) {
        number = ParseFloating(value.AsText());
    } else {
        ThrowNotConvertible(value);
    }
    // A value beyond the float's range would be stored as infinity: refused instead.
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        throw platform::OverflowException("the number is outside the float range");
    // Precision may still be lost here: the integer 16777217 becomes 16777216, as a float holds 24
    // significant bits.
    return static_cast<float>(number);
}

DocumentMap CloudSnapshotBuilder::BuildFirestoreData() {
    DocumentMap data;
    if (platform::DeviceStore* store = platform::Engine::CurrentStore()) {
        for (const PrefEntry& entry : CloudSyncKeyRegistry::Entries()) {
            const std::string& key = entry.Key();
            // A key the store lacks is left out rather than sent as 0 or "", because
            // CloudSyncService::ApplyCloudToLocal gives absence a meaning of its own: it deletes a
            // local event payload whose key the copy lacks.
            if (!store->HasKey(key)) continue;
            switch (entry.Type()) {
                case PrefValueType::String:
                    data.Set(key, store->GetString(key, ""));
                    platform::Debug::Log("[CloudSave] Snapshot key=" + key);
                    break;
                case PrefValueType::Int:
                    data.Set(key, store->GetInt(key, 0));
                    break;
                case PrefValueType::Float:
                    data.Set(key, store->GetFloat(key, 0.0f));
                    break;
                default:
                    platform::Debug::LogError("[CloudSave] Unsupported type: " +
                                              std::to_string(static_cast<int32_t>(entry.Type())) +
                                              " key=" + key);
                    break;
            }
        }
    }
    DocumentMap document;
    // Fixed field order; only "updatedAtUtcTicks" and "data" are read back, the rest is for
    // whoever inspects the cloud copy.
    document.Set(schema, SchemaVersion);
    document.Set(deviceId, platform::SystemInfo::deviceUniqueIdentifier());
    document.Set(versionPlay, platform::Application::version());
    // CloudSyncService::Push reads this field back out of the finished map and records it as the
    // synced time, so the device remembers exactly the stamp that was sent.
    document.Set(updatedAtUtcTicks, platform::DateTime::UtcNow().Ticks());
    document.Set(dataParam, std::move(data));
    return document;
}

void CloudSnapshotBuilder::WriteBack(const PrefEntry& entry, const DocumentValue& value) {
    if (value.IsNull()) return;
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) throw platform::InvalidOperationException("no device store is open");
    // Convert first, store after: a value that does not convert leaves the entry as it was.
    switch (entry.Type()) {
        case PrefValueType::Float:
            store->SetFloat(entry.Key(), ToFloat(value));
            return;
        case PrefValueType::Int:
            store->SetInt(entry.Key(), ToInt32(value));
            return;
        case PrefValueType::String: {
            store->SetString(entry.Key(),
                             value.IsText() ? std::string_view(value.AsText()) : std::string_view());
            return;
        }
    }
    throw platform::NotSupportedException("unsupported type " +
                                          std::to_string(static_cast<int32_t>(entry.Type())));
}

int CloudSnapshotBuilder::WriteBackAll(const DocumentMap& data) {
    int failures = 0;
    // Walking the registry instead of the cloud data means a key the copy has but the registry
    // lacks is ignored.
    for (const PrefEntry& entry : CloudSyncKeyRegistry::Entries()) {
        const DocumentValue* value = data.Find(entry.Key());
        if (!value || value->IsNull()) continue;
        // One guard per key: entries written before a failure stay written and later ones are
        // still tried, so a restore can be partial. With no store open, each non-null value found
        // counts as a failure.
        try {
            WriteBack(entry, *value);
        } catch (const std::exception& error) {
            ++failures;
            // Only the value's kind is logged, never the value: it may be progress or an identity
            // backup.
            platform::Debug::LogWarning("[CloudSync] Apply key fail: " + entry.Key() +
                                        " type=" + PrefValueTypeName(entry.Type()) + " val=<" +
                                        DocumentValue::KindName(value->GetKind()) + "> ex=" + error.what());
        }
    }
    return failures;
}
