#pragma once
// Optional record fields: a field of type std::optional<T> tells a key that is missing (or null)
// from one that holds a value, which a plain field cannot (a missing list and an empty one both
// read as empty). Include this header before the PLATFORM_RECORD of a record with such a field.
//
// Reading: a missing key leaves the field as it was (nullopt in a default-made record); null reads
// as nullopt; any other value is read as T reads it, from what the field held (T's defaults when
// it held nothing). Writing: a value is
// written as T is; nullopt has no text of its own in the writer and is written as T's default
// value, so a record that must keep "missing" across a save fills the field before saving.
#include <optional>

#include "platform/json/Record.h"

namespace platform::json_detail {

template <class T>
bool SameValue(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a.has_value() || SameValue<T>(*a, *b);
}

template <class T>
void WriteOptionalErased(Writer& writer, const void* field) {
    const auto& value = *static_cast<const std::optional<T>*>(field);
    if (value.has_value()) {
        WriteValue<T>(writer, *value);
    } else {
        WriteValue<T>(writer, T{});
    }
}

template <class T>
void ReadOptionalErased(Reader& reader, const JsonValue& value, void* field) {
    auto& out = *static_cast<std::optional<T>*>(field);
    if (value.GetKind() == JsonValue::Kind::Null) {
        out.reset();
        return;
    }
    // A value that does not fit keeps what the field held (as a plain field does).
    T read = out.value_or(T{});
    ReadValue<T>(reader, value, read);
    out = std::move(read);
}

template <class T>
bool SameOptionalErased(const void* a, const void* b) {
    return SameValue(*static_cast<const std::optional<T>*>(a), *static_cast<const std::optional<T>*>(b));
}

template <class T>
struct FieldOpsOf<std::optional<T>> {
    static constexpr FieldOps ops{&WriteOptionalErased<T>,           &ReadOptionalErased<T>,
                                  &SameOptionalErased<T>,            CloneFor<std::optional<T>>(),
                                  AssignFor<std::optional<T>>(),     &DestroyErased<std::optional<T>>};
};

}  // namespace platform::json_detail
