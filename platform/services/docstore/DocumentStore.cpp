/*
 * Implements the ordered field map, the checked reading of field values and the names used in
 * messages. DocumentMap keeps its entries in a vector and finds them by linear scan, which
 * preserves insertion order. Set is the way new entries get in, and it looks a name up first,
 * which keeps names unique; equality relies on that. The readers test the kind before touching the
 * variant, and GetKind is the variant's index, so the Kind enumerators and the variant's
 * alternatives must stay in the same order.
 */
#include "platform/services/docstore/DocumentStore.h"

#include <algorithm>

namespace platform {

// Going through Set settles duplicates: {a:1, b:2, a:3} becomes a:3, b:2, the last value in the
// first position.
DocumentMap::DocumentMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Set(entry.first, entry.second);
}

void DocumentMap::Set(std::string name, DocumentValue value) {
    if (DocumentValue* existing = Find(name)) {
        *existing = std::move(value);
        return;
    }
    // Appending may reallocate the vector, so pointers from an earlier Find must not be used after
    // a new name is set.
    entries_.emplace_back(std::move(name), std::move(value));
}

const DocumentValue* DocumentMap::Find(std::string_view name) const {
    for (const Entry& entry : entries_)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

DocumentValue* DocumentMap::Find(std::string_view name) {
    for (Entry& entry : entries_)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

bool DocumentMap::Erase(std::string_view name) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.first == name; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

bool operator==(const DocumentMap& a, const DocumentMap& b) {
    // With equal sizes and unique names, looking up each name of a in b is enough; b cannot hold
    // an extra one.
    if (a.entries_.size() != b.entries_.size()) return false;
    for (const auto& [name, value] : a.entries_) {
        const DocumentValue* other = b.Find(name);
        // Kinds must match as well: integer 2 and double 2.0 are unequal.
        if (!other || !(*other == value)) return false;
    }
    return true;
}

namespace {

// Names the two kinds but not the value, which may be player data.
[[noreturn]] void ThrowKind(DocumentValue::Kind wanted, DocumentValue::Kind actual) {
    throw InvalidCastException(std::string("document value is ") + DocumentValue::KindName(actual) + ", not " +
                               DocumentValue::KindName(wanted));
}

}  // namespace

// Like the other As readers it converts nothing, so an integer 1 throws here.
bool DocumentValue::AsBool() const {
    if (!IsBool()) ThrowKind(Kind::Bool, GetKind());
    return std::get<bool>(value_);
}

int64_t DocumentValue::AsInteger() const {
    if (!IsInteger()) ThrowKind(Kind::Integer, GetKind());
    return std::get<int64_t>(value_);
}

double DocumentValue::AsDouble() const {
    if (!IsDouble()) ThrowKind(Kind::Double, GetKind());
    return std::get<double>(value_);
}

// The reference points into this value and is valid only while the value lives and is not
// reassigned.
const std::string& DocumentValue::AsText() const {
    if (!IsText()) ThrowKind(Kind::Text, GetKind());
    return std::get<std::string>(value_);
}

const DocumentMap& DocumentValue::AsMap() const {
    if (!IsMap()) ThrowKind(Kind::Map, GetKind());
    return std::get<DocumentMap>(value_);
}

const DocumentList& DocumentValue::AsList() const {
    if (!IsList()) ThrowKind(Kind::List, GetKind());
    return std::get<DocumentList>(value_);
}

double DocumentValue::ToDouble() const {
    // Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
    if (IsInteger()) return static_cast<double>(std::get<int64_t>(value_));
    if (IsDouble()) return std::get<double>(value_);
    ThrowKind(Kind::Double, GetKind());
}

const char* DocumentValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "bool";
        case Kind::Integer: return "int64";
        case Kind::Double: return "double";
        case Kind::Text: return "text";
        case Kind::Map: return "map";
        case Kind::List: return "list";
    }
    return "unknown";
}

const char* DocumentErrorCodeName(DocumentErrorCode code) {
    switch (code) {
        case DocumentErrorCode::InvalidArgument: return "InvalidArgument";
        case DocumentErrorCode::PermissionDenied: return "PermissionDenied";
        case DocumentErrorCode::Unavailable: return "Unavailable";
        case DocumentErrorCode::DataLoss: return "DataLoss";
        case DocumentErrorCode::Internal: return "Internal";
    }
    return "Unknown";
}

}  // namespace platform
