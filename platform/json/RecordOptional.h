#pragma once
// Optional record fields: a field of type std::optional<T> tells a key that is missing (or null)
// from one that holds a value, which a plain field cannot (a missing list and an empty one both
// read as empty). Include this header before the PLATFORM_RECORD of a record with such a field.
//
// Reading: a missing key leaves the field as it was (nullopt in a default-made record); null reads
// as nullopt; any other value is read as T reads it, from what the field held (T's defaults when
// it held nothing). A value that does not fit T (a text for a list, an integer out of range) is
// reported as a plain field's is and leaves the field as it was, nullopt included: a misfit is no
// value. Writing: a value is written as T is; nullopt has no text of its own in the writer and is
// written as T's default value, so a record that must keep "missing" across a save fills the
// field before saving.
//
// Only a record's own fields may be optional (not list elements).
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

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

template <class I>
bool ReadIntegerFits(Reader& reader, const JsonValue& value, I& out) {
    if constexpr (std::is_signed_v<I>) {
        int64_t read;
        if (!reader.Signed(value, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), read)) return false;
        out = static_cast<I>(read);
    } else {
        uint64_t read;
        if (!reader.Unsigned(value, std::numeric_limits<I>::max(), read)) return false;
        out = static_cast<I>(read);
    }
    return true;
}

// Reads as ReadValue does and answers whether the value fit (false: out untouched, the misfit
// reported). A list or record that fits as a whole counts as fitting, whatever its elements.
template <class T>
bool ReadValueFits(Reader& reader, const JsonValue& value, T& out) {
    using Kind = JsonValue::Kind;
    if constexpr (std::is_same_v<T, bool>) {
        if (value.GetKind() != Kind::Bool) {
            reader.Reject(value, "true or false");
            return false;
        }
        out = value.AsBool();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::underlying_type_t<T>>(out);
        if (!ReadIntegerFits(reader, value, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(!kIsCharacter<T>, "character types are not record fields; use an integer type");
        return ReadIntegerFits(reader, value, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        double read;
        if (!reader.Number(value, std::is_same_v<T, float>, read)) return false;
        out = static_cast<T>(read);
        return true;
    } else {
        const Kind kind = value.GetKind();
        const bool fits = std::is_same_v<T, std::string> ? kind == Kind::String
                          : IsVector<T>::value           ? kind == Kind::Array
                                                         : kind == Kind::Object;
        if (!fits) {
            // Read into a scratch value only to report the misfit in the plain field's words.
            T scratch{};
            ReadValue<T>(reader, value, scratch);
            return false;
        }
        ReadValue<T>(reader, value, out);
        return true;
    }
}

template <class T>
void ReadOptionalErased(Reader& reader, const JsonValue& value, void* field) {
    auto& out = *static_cast<std::optional<T>*>(field);
    if (value.GetKind() == JsonValue::Kind::Null) {
        out.reset();
        return;
    }
    T read = out.value_or(T{});
    if (ReadValueFits<T>(reader, value, read)) out = std::move(read);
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
