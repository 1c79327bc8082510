#pragma once
// Plain records as JSON, with the engine serializer's rules. A record is a struct that lists its
// fields once; that list drives both writing and reading.
//
//   struct Reward { int32_t type = 0; int32_t amount = 0; std::string eventId; };
//   PLATFORM_RECORD(Reward, type, amount, eventId)
//
// PLATFORM_RECORD goes at namespace scope, in the struct's own namespace, after the struct (the
// reader and writer find it by argument-dependent lookup). PLATFORM_RECORD_FRIEND(Type, ...) is
// the same list written inside the struct; use it when fields are private. An entry is a field
// name (the JSON key is the name exactly as written) or `(field, "key")` to give the key
// explicitly. Up to 342 entries per record.
//
// Field types: bool; integers of any width except the character types (plain integers, 64-bit
// exact); enums (their underlying integer); float and double; std::string; records; std::vector
// of any of these, nested vectors included.
//
// Writing is exact and stable, because texts are compared byte for byte:
//  - fields in declaration order, compact unless prettyPrint (4-space indent, "key": value);
//  - floats and doubles use the shortest text that reads back to the same value (std::to_chars),
//    with ".0" appended when that text would read as an integer: 1.0f -> 1.0, 0.1f -> 0.1,
//    1e-7f -> 1e-07. NaN and infinities have no JSON form: they are written as 0.0 with a
//    logged warning;
//  - strings escape \" \\ \b \f \n \r \t and other control characters as \u00xx; valid UTF-8 is
//    passed through, invalid bytes are written as U+FFFD with a warning (so the text always
//    reads back);
//  - nested records are always written, lists always written (possibly []).
//
// Reading is lenient, like the engine: a missing key keeps the field's value (defaults for
// FromJson), unknown keys are ignored, and a value whose JSON type does not fit the field keeps
// the field's value and logs a warning. Details:
//  - integers accept JSON integers in the field's range; a fractional number is truncated toward
//    zero; out of range keeps the value;
//  - float/double accept any number; beyond the type's range keeps the value, too small for it
//    reads as zero; bool only true/false;
//  - null reads as "" for a string, as an empty list, and as defaults for a nested record;
//  - a list is replaced as a whole; its elements start from defaults (an element that does not
//    fit stays default, so positions are kept);
//  - a nested record object is read into the existing record (missing nested keys keep values).
//  - a key given twice: the last one is read;
//  - invalid UTF-8 and unpaired surrogate escapes in strings read as U+FFFD rather than failing the
//    whole text.
// Malformed text (empty, not strict JSON, nested deeper than 512, or a top level that is not an
// object) throws ArgumentException and leaves the record untouched.
//
// FromJsonOverwriteChecked reads the same way and also answers whether every value fit its field
// (RecordReadCheck), from the same single parse, for loaders that must not take a lenient read
// for a sound one.
//
// ToJson(record, cache) writes the same compact text, taking each top-level field's text from a
// RecordTextCache when the field holds the value it held at the cache's last write, so a large
// record written after every small change re-serialises only what changed. A field's text depends
// on its value alone, so one cache may serve any number of records of one type. A field whose
// writing logged a warning is written afresh each time, so the warning is never lost.
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/TypeName.h"

namespace platform {

// What a checked read found besides the values it took.
struct RecordReadCheck {
    // Where a value is that the reader could not take into its field (which kept its value), as
    // keys and list positions: "/boosters/0/type". Empty when every value fits. Two lenient reads
    // count as fitting: null (for any field) and a number beyond a float field's range. With
    // several, the smallest path is named: keys compared byte-wise, positions as numbers, whatever
    // order the record declares its fields in.
    std::string misfit;
    // Whether the text holds what a strict JSON parser refuses and this reader forgives: invalid
    // UTF-8 or an unpaired surrogate escape in a string (read as U+FFFD), or a number beyond the
    // range of double. Found out only when there is a misfit.
    bool forgiven = false;
};

namespace json_detail {

class Writer;
class Reader;
class FieldVisitor;
class JsonValue;

using FieldsFn = void (*)(void* record, FieldVisitor& visitor);
using NameFn = const std::string& (*)();

struct FieldOps {
    void (*write)(Writer& writer, const void* field);
    void (*read)(Reader& reader, const JsonValue& value, void* field);
    // Whether two values of the field's type write the same text (a NaN never does: it is
    // written with a warning). For the text cache.
    bool (*same)(const void* a, const void* b);
    // A heap copy of a value, assigning one over another, and freeing a copy; null for a type
    // that cannot be copied (its fields are then never cached).
    void* (*clone)(const void* value);
    void (*assign)(void* to, const void* from);
    void (*destroy)(void* value);
};

template <class T>
struct FieldOpsOf;

// Called once per field, in declaration order, by the function the record macro defines.
class FieldVisitor {
  public:
    template <class T>
    void Field(std::string_view key, T& field) {
        Visit(key, &field, FieldOpsOf<T>::ops);
    }

  protected:
    ~FieldVisitor() = default;
    virtual void Visit(std::string_view key, void* field, const FieldOps& ops) = 0;
};

template <class T>
concept IsRecord = requires(T& record, FieldVisitor& visitor) {
    PlatformRecordFields(record, visitor);
};

template <class T>
void VisitFields(void* record, FieldVisitor& visitor) {
    PlatformRecordFields(*static_cast<T*>(record), visitor);
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
inline constexpr bool kIsCharacter =
    std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

template <class T>
inline constexpr bool kAlwaysFalse = false;

// Read-only view of one value of a parsed text.
class JsonValue {
  public:
    enum class Kind { Null, Bool, Integer, Unsigned, Float, String, Array, Object };
    JsonValue(const void* tree, const void* node) : tree_(tree), node_(node) {}
    Kind GetKind() const;
    bool AsBool() const;
    std::string_view AsString() const;
    std::size_t Size() const;
    JsonValue Element(std::size_t index) const;
    const void* Tree() const { return tree_; }
    const void* Node() const { return node_; }

  private:
    const void* tree_;
    const void* node_;
};

// Appends JSON text; keeps the nesting so commas, indentation and warning paths come out right.
class Writer {
  public:
    Writer(bool prettyPrint, NameFn recordName, std::size_t reserve = 256);
    void Bool(bool value);
    void Int(int64_t value);
    void UInt(uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);
    void BeginArray();
    void EndArray();
    void Record(const void* record, FieldsFn fields);
    // One member of a top-level record, `"key":value` without the braces or a comma, written as
    // it would be inside the record (warnings name the same path).
    void Member(std::string_view key, const void* field, const FieldOps& ops);
    std::string Take() { return std::move(out_); }
    // Whether a warning was logged while writing.
    bool Warned() const { return warned_; }

  private:
    struct Frame {
        std::string_view key;  // the current key; unused in arrays
        uint32_t count = 0;
        bool isArray = false;
    };
    void BeforeValue();
    void Key(std::string_view key);
    void Close(char bracket);
    void NewLine();
    void Warn(std::string_view what) const;

    std::string out_;
    std::vector<Frame> frames_;
    NameFn recordName_;
    bool prettyPrint_;
    bool afterKey_ = false;
    mutable bool warned_ = false;
};

// Reads parsed values into fields and reports what it had to skip.
class Reader {
  public:
    explicit Reader(NameFn recordName) : recordName_(recordName) {}
    void Record(const JsonValue& value, void* record, FieldsFn fields);
    // Each of these reports a value that does not fit and answers false.
    bool Signed(const JsonValue& value, int64_t min, int64_t max, int64_t& out);
    bool Unsigned(const JsonValue& value, uint64_t max, uint64_t& out);
    bool Number(const JsonValue& value, bool asFloat, double& out);
    void Reject(const JsonValue& value, std::string_view expected);
    void PushKey(std::string_view key) { path_.push_back({key, 0}); }
    void PushIndex(std::size_t index) { path_.push_back({{}, index}); }
    void Pop() { path_.pop_back(); }
    // The smallest path of a value that did not fit (see RecordReadCheck::misfit); "" when none.
    std::string MisfitPath() const;

  private:
    struct Segment {
        std::string_view key;  // empty data() marks an index
        std::size_t index;
    };
    struct OwnedSegment {
        std::string key;
        std::size_t index;
        bool isIndex;
    };
    void Skip(const JsonValue& value, std::string_view expected, bool misfit);
    void NoteMisfit();

    std::vector<Segment> path_;
    std::vector<OwnedSegment> misfit_;
    bool hasMisfit_ = false;
    NameFn recordName_;
};

template <class T>
void WriteValue(Writer& writer, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if constexpr (std::is_signed_v<U>) {
            writer.Int(static_cast<int64_t>(value));
        } else {
            writer.UInt(static_cast<uint64_t>(value));
        }
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(!kIsCharacter<T>, "character types are not record fields; use an integer type");
        if constexpr (std::is_signed_v<T>) {
            writer.Int(value);
        } else {
            writer.UInt(value);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        writer.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.String(value);
    } else if constexpr (IsVector<T>::value) {
        writer.BeginArray();
        for (const auto& element : value) WriteValue<typename T::value_type>(writer, element);
        writer.EndArray();
    } else if constexpr (IsRecord<T>) {
        writer.Record(&value, &VisitFields<T>);
    } else {
        static_assert(kAlwaysFalse<T>,
                      "unsupported record field type (declare nested types with PLATFORM_RECORD)");
    }
}

template <class T>
void ReadInteger(Reader& reader, const JsonValue& value, T& out) {
    if constexpr (std::is_signed_v<T>) {
        int64_t read;
        if (reader.Signed(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), read))
            out = static_cast<T>(read);
    } else {
        uint64_t read;
        if (reader.Unsigned(value, std::numeric_limits<T>::max(), read)) out = static_cast<T>(read);
    }
}

template <class T>
void ReadValue(Reader& reader, const JsonValue& value, T& out) {
    using Kind = JsonValue::Kind;
    if constexpr (std::is_same_v<T, bool>) {
        if (value.GetKind() == Kind::Bool) {
            out = value.AsBool();
        } else {
            reader.Reject(value, "true or false");
        }
    } else if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::underlying_type_t<T>>(out);
        ReadInteger(reader, value, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(!kIsCharacter<T>, "character types are not record fields; use an integer type");
        ReadInteger(reader, value, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>,
                      "long double is not a record field");
        double read;
        if (reader.Number(value, std::is_same_v<T, float>, read)) out = static_cast<T>(read);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.GetKind() == Kind::String) {
            out = value.AsString();
        } else if (value.GetKind() == Kind::Null) {
            out.clear();
        } else {
            reader.Reject(value, "a string");
        }
    } else if constexpr (IsVector<T>::value) {
        if (value.GetKind() == Kind::Array) {
            T list;
            const std::size_t size = value.Size();
            list.reserve(size);
            for (std::size_t i = 0; i < size; ++i) {
                typename T::value_type element{};
                reader.PushIndex(i);
                ReadValue(reader, value.Element(i), element);
                reader.Pop();
                list.push_back(std::move(element));
            }
            out = std::move(list);
        } else if (value.GetKind() == Kind::Null) {
            out.clear();
        } else {
            reader.Reject(value, "a list");
        }
    } else if constexpr (IsRecord<T>) {
        if (value.GetKind() == Kind::Object) {
            reader.Record(value, &out, &VisitFields<T>);
        } else if (value.GetKind() == Kind::Null) {
            out = T{};
        } else {
            reader.Reject(value, "an object");
        }
    } else {
        static_assert(kAlwaysFalse<T>,
                      "unsupported record field type (declare nested types with PLATFORM_RECORD)");
    }
}

template <class T>
bool SameValue(const T& a, const T& b);

bool SameRecord(const void* a, const void* b, FieldsFn fields);

// Same text: floats by value and sign (0.0 and -0.0 differ, a NaN matches nothing), records
// field by field (whatever their own == says), lists element by element.
template <class T>
bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b && std::signbit(a) == std::signbit(b);
    } else if constexpr (std::is_same_v<T, bool> || std::is_enum_v<T> || std::is_integral_v<T> ||
                         std::is_same_v<T, std::string>) {
        return a == b;
    } else if constexpr (IsVector<T>::value) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameValue<typename T::value_type>(a[i], b[i])) return false;
        return true;
    } else if constexpr (requires { PlatformRecordSame(a, b); }) {
        // The record macros write the comparison out field by field: no visitor, no indirect
        // calls, which matters for lists of small records.
        return PlatformRecordSame(a, b);
    } else if constexpr (IsRecord<T>) {
        return SameRecord(&a, &b, &VisitFields<T>);
    } else {
        static_assert(kAlwaysFalse<T>,
                      "unsupported record field type (declare nested types with PLATFORM_RECORD)");
    }
}

template <class T>
void WriteErased(Writer& writer, const void* field) {
    WriteValue(writer, *static_cast<const T*>(field));
}

template <class T>
bool SameErased(const void* a, const void* b) {
    return SameValue(*static_cast<const T*>(a), *static_cast<const T*>(b));
}
template <class T>
void* CloneErased(const void* value) {
    return new T(*static_cast<const T*>(value));
}
template <class T>
void AssignErased(void* to, const void* from) {
    *static_cast<T*>(to) = *static_cast<const T*>(from);
}
template <class T>
void DestroyErased(void* value) {
    delete static_cast<T*>(value);
}

template <class T>
void ReadErased(Reader& reader, const JsonValue& value, void* field) {
    ReadValue(reader, value, *static_cast<T*>(field));
}

template <class T>
inline constexpr bool kCopyableField = std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>;

template <class T>
constexpr void* (*CloneFor())(const void*) {
    if constexpr (kCopyableField<T>) {
        return &CloneErased<T>;
    } else {
        return nullptr;
    }
}
template <class T>
constexpr void (*AssignFor())(void*, const void*) {
    if constexpr (kCopyableField<T>) {
        return &AssignErased<T>;
    } else {
        return nullptr;
    }
}

template <class T>
struct FieldOpsOf {
    static constexpr FieldOps ops{&WriteErased<T>, &ReadErased<T>, &SameErased<T>,
                                  CloneFor<T>(),   AssignFor<T>(),  &DestroyErased<T>};
};

std::string WriteRecordText(const void* record, FieldsFn fields, bool prettyPrint, NameFn recordName);
void ReadRecordText(std::string_view text, void* record, FieldsFn fields, NameFn recordName,
                    RecordReadCheck* check = nullptr);

}  // namespace json_detail

// The text of each top-level field of a record type as last written, with a copy of the value it
// was written from (see ToJson with a cache). Not shared between threads. A copy starts empty.
class RecordTextCache {
  public:
    RecordTextCache() = default;
    RecordTextCache(const RecordTextCache&) {}
    RecordTextCache& operator=(const RecordTextCache& other) {
        if (this != &other) Clear();
        return *this;
    }
    ~RecordTextCache() { Clear(); }
    void Clear();

  private:
    friend std::string WriteRecordTextCached(const void*, json_detail::FieldsFn, json_detail::NameFn,
                                             RecordTextCache&);
    struct Entry {
        std::string_view key;
        const json_detail::FieldOps* ops = nullptr;
        void* value = nullptr;  // the copy the text was written from; null: write afresh
        std::string text;       // "key":value
    };
    json_detail::FieldsFn fields_ = nullptr;
    std::vector<Entry> entries_;
};

std::string WriteRecordTextCached(const void* record, json_detail::FieldsFn fields, json_detail::NameFn recordName,
                                  RecordTextCache& cache);

class JsonUtility {
  public:
    template <class T>
    static std::string ToJson(const T& record, bool prettyPrint = false) {
        static_assert(json_detail::IsRecord<T>, "ToJson needs a type declared with PLATFORM_RECORD");
        return json_detail::WriteRecordText(&record, &json_detail::VisitFields<T>, prettyPrint, &TypeName<T>);
    }

    // The compact text, with the unchanged top-level fields' texts taken from the cache.
    template <class T>
    static std::string ToJson(const T& record, RecordTextCache& cache) {
        static_assert(json_detail::IsRecord<T>, "ToJson needs a type declared with PLATFORM_RECORD");
        return WriteRecordTextCached(&record, &json_detail::VisitFields<T>, &TypeName<T>, cache);
    }

    // Throws ArgumentException on malformed text.
    template <class T>
    static T FromJson(std::string_view text) {
        T record{};
        FromJsonOverwrite(text, record);
        return record;
    }

    // Keys present overwrite, missing keys keep what the record had. Throws ArgumentException on
    // malformed text, before touching the record.
    template <class T>
    static void FromJsonOverwrite(std::string_view text, T& record) {
        static_assert(json_detail::IsRecord<T>, "FromJson needs a type declared with PLATFORM_RECORD");
        json_detail::ReadRecordText(text, &record, &json_detail::VisitFields<T>, &TypeName<T>);
    }

    // FromJsonOverwrite, answering whether every value fit its field. Throws the same way.
    template <class T>
    static RecordReadCheck FromJsonOverwriteChecked(std::string_view text, T& record) {
        static_assert(json_detail::IsRecord<T>, "FromJson needs a type declared with PLATFORM_RECORD");
        RecordReadCheck check;
        json_detail::ReadRecordText(text, &record, &json_detail::VisitFields<T>, &TypeName<T>, &check);
        return check;
    }
};

}  // namespace platform

// One visitor call per entry. An entry in parentheses is (field, "key").
#define PLATFORM_JSON_CAT_(a, b) PLATFORM_JSON_CAT_IMPL_(a, b)
#define PLATFORM_JSON_CAT_IMPL_(a, b) a##b
#define PLATFORM_JSON_PROBE_(...) ~, 1,
#define PLATFORM_JSON_CHECK_(...) PLATFORM_JSON_CHECK_N_(__VA_ARGS__, 0, )
#define PLATFORM_JSON_CHECK_N_(x, n, ...) n
#define PLATFORM_JSON_IS_PAREN_(entry) PLATFORM_JSON_CHECK_(PLATFORM_JSON_PROBE_ entry)
#define PLATFORM_JSON_FIELD_(entry) \
    PLATFORM_JSON_CAT_(PLATFORM_JSON_FIELD_, PLATFORM_JSON_IS_PAREN_(entry))(entry)
#define PLATFORM_JSON_FIELD_0(name) visitor.Field(#name, record.name);
#define PLATFORM_JSON_FIELD_1(pair) PLATFORM_JSON_KEYED_ pair
#define PLATFORM_JSON_KEYED_(name, key) visitor.Field(key, record.name);
#define PLATFORM_JSON_SAME_(entry) \
    PLATFORM_JSON_CAT_(PLATFORM_JSON_SAME_, PLATFORM_JSON_IS_PAREN_(entry))(entry)
#define PLATFORM_JSON_SAME_0(name) &&::platform::json_detail::SameValue(a.name, b.name)
#define PLATFORM_JSON_SAME_1(pair) PLATFORM_JSON_SAME_KEYED_ pair
#define PLATFORM_JSON_SAME_KEYED_(name, key) &&::platform::json_detail::SameValue(a.name, b.name)

// Applies a macro to each of up to 342 arguments (each EXPAND level rescans four times).
#define PLATFORM_JSON_PARENS_ ()
#define PLATFORM_JSON_EXPAND_(...) \
    PLATFORM_JSON_EXPAND4_(        \
        PLATFORM_JSON_EXPAND4_(PLATFORM_JSON_EXPAND4_(PLATFORM_JSON_EXPAND4_(__VA_ARGS__))))
#define PLATFORM_JSON_EXPAND4_(...) \
    PLATFORM_JSON_EXPAND3_(         \
        PLATFORM_JSON_EXPAND3_(PLATFORM_JSON_EXPAND3_(PLATFORM_JSON_EXPAND3_(__VA_ARGS__))))
#define PLATFORM_JSON_EXPAND3_(...) \
    PLATFORM_JSON_EXPAND2_(         \
        PLATFORM_JSON_EXPAND2_(PLATFORM_JSON_EXPAND2_(PLATFORM_JSON_EXPAND2_(__VA_ARGS__))))
#define PLATFORM_JSON_EXPAND2_(...) \
    PLATFORM_JSON_EXPAND1_(         \
        PLATFORM_JSON_EXPAND1_(PLATFORM_JSON_EXPAND1_(PLATFORM_JSON_EXPAND1_(__VA_ARGS__))))
#define PLATFORM_JSON_EXPAND1_(...) __VA_ARGS__
#define PLATFORM_JSON_FOR_EACH_(macro, ...) \
    __VA_OPT__(PLATFORM_JSON_EXPAND_(PLATFORM_JSON_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define PLATFORM_JSON_FOR_EACH_STEP_(macro, first, ...) \
    macro(first) __VA_OPT__(PLATFORM_JSON_FOR_EACH_AGAIN_ PLATFORM_JSON_PARENS_(macro, __VA_ARGS__))
#define PLATFORM_JSON_FOR_EACH_AGAIN_() PLATFORM_JSON_FOR_EACH_STEP_

#define PLATFORM_RECORD(Type, ...)                                                                      \
    [[maybe_unused]] inline void PlatformRecordFields([[maybe_unused]] Type& record,                    \
                                     [[maybe_unused]] ::platform::json_detail::FieldVisitor& visitor) { \
        PLATFORM_JSON_FOR_EACH_(PLATFORM_JSON_FIELD_, __VA_ARGS__)                                      \
    }                                                                                                   \
    [[maybe_unused]] inline bool PlatformRecordSame([[maybe_unused]] const Type& a,                     \
                                                    [[maybe_unused]] const Type& b) {                   \
        return true PLATFORM_JSON_FOR_EACH_(PLATFORM_JSON_SAME_, __VA_ARGS__);                          \
    }

#define PLATFORM_RECORD_FRIEND(Type, ...)                                                               \
    friend void PlatformRecordFields([[maybe_unused]] Type& record,                                     \
                                     [[maybe_unused]] ::platform::json_detail::FieldVisitor& visitor) { \
        PLATFORM_JSON_FOR_EACH_(PLATFORM_JSON_FIELD_, __VA_ARGS__)                                      \
    }                                                                                                   \
    friend bool PlatformRecordSame([[maybe_unused]] const Type& a, [[maybe_unused]] const Type& b) {    \
        return true PLATFORM_JSON_FOR_EACH_(PLATFORM_JSON_SAME_, __VA_ARGS__);                          \
    }
