#pragma once
// The cloud document store as the game sees it: documents addressed by a path of
// collection/document segments ("users/{uid}/saves/main"), each a map of named fields.
// A document is read whole (with an exists flag), written whole (the new fields replace the
// old ones, nothing is merged) and deleted. Every call is made on the main thread and answers
// through a task resuming there; a failed call completes its task with a
// DocumentStoreException.
//
// Field values: null, bool, 64-bit integer, double, text, nested maps and lists. Numbers keep
// the kind they were written with: a value written as an integer reads back as an int64 and a
// value written as a double reads back as a double, even when it is whole (2.0 stays a
// double). Readers that want a narrower form (32-bit int, float) convert themselves and should
// accept both numeric kinds.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Exceptions.h"
#include "platform/engine/Task.h"

namespace platform {

class DocumentValue;

// The fields of a document or of a nested map: names to values, kept in the order they were
// first set (so a stored document reads in the order it was built). Names are unique.
class DocumentMap {
  public:
    using Entry = std::pair<std::string, DocumentValue>;

    DocumentMap() = default;
    DocumentMap(std::initializer_list<Entry> entries);

    // Sets the field, replacing its value in place or appending it.
    void Set(std::string name, DocumentValue value);
    // The field, or nullptr when the map has none of that name.
    const DocumentValue* Find(std::string_view name) const;
    DocumentValue* Find(std::string_view name);
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Answers whether a field was removed.
    bool Erase(std::string_view name);

    // Defined below DocumentValue: the entries' type must be complete where they are used.
    std::size_t Size() const;
    bool Empty() const;
    void Clear();

    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;
    const std::vector<Entry>& Entries() const { return entries_; }

    // Same names with equal values; the order does not matter.
    friend bool operator==(const DocumentMap& a, const DocumentMap& b);

  private:
    std::vector<Entry> entries_;
};

using DocumentList = std::vector<DocumentValue>;

// One field value.
class DocumentValue {
  public:
    enum class Kind { Null, Bool, Integer, Double, Text, Map, List };

    DocumentValue() = default;  // null
    DocumentValue(std::nullptr_t) {}
    DocumentValue(bool value) : value_(value) {}
    DocumentValue(int value) : value_(static_cast<int64_t>(value)) {}
    DocumentValue(long value) : value_(static_cast<int64_t>(value)) {}
    DocumentValue(long long value) : value_(static_cast<int64_t>(value)) {}
    DocumentValue(unsigned value) : value_(static_cast<int64_t>(value)) {}
    // float widens to double exactly; the store keeps it as a double.
    DocumentValue(float value) : value_(static_cast<double>(value)) {}
    DocumentValue(double value) : value_(value) {}
    DocumentValue(std::string value) : value_(std::move(value)) {}
    DocumentValue(std::string_view value) : value_(std::string(value)) {}
    DocumentValue(const char* value) : value_(std::string(value ? value : "")) {}
    DocumentValue(DocumentMap value) : value_(std::move(value)) {}
    DocumentValue(DocumentList value) : value_(std::move(value)) {}
    // Unsigned 64-bit numbers may not fit: convert explicitly.
    DocumentValue(unsigned long) = delete;
    DocumentValue(unsigned long long) = delete;

    Kind GetKind() const { return static_cast<Kind>(value_.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsInteger() const { return GetKind() == Kind::Integer; }
    bool IsDouble() const { return GetKind() == Kind::Double; }
    bool IsNumber() const { return IsInteger() || IsDouble(); }
    bool IsText() const { return GetKind() == Kind::Text; }
    bool IsMap() const { return GetKind() == Kind::Map; }
    bool IsList() const { return GetKind() == Kind::List; }

    // The value; throws InvalidCastException for another kind.
    bool AsBool() const;
    int64_t AsInteger() const;
    double AsDouble() const;  // a double only; see ToDouble for either numeric kind
    const std::string& AsText() const;
    const DocumentMap& AsMap() const;
    const DocumentList& AsList() const;

    // Either numeric kind as a double; throws InvalidCastException for a non-number.
    double ToDouble() const;

    // "null", "bool", "int64", "double", "text", "map", "list": for error and log lines (never
    // log the value itself: documents hold player data).
    static const char* KindName(Kind kind);

    friend bool operator==(const DocumentValue& a, const DocumentValue& b) { return a.value_ == b.value_; }

  private:
    std::variant<std::monostate, bool, int64_t, double, std::string, DocumentMap, DocumentList> value_;
};

inline std::size_t DocumentMap::Size() const { return entries_.size(); }
inline bool DocumentMap::Empty() const { return entries_.empty(); }
inline void DocumentMap::Clear() { entries_.clear(); }
inline std::vector<DocumentMap::Entry>::const_iterator DocumentMap::begin() const { return entries_.begin(); }
inline std::vector<DocumentMap::Entry>::const_iterator DocumentMap::end() const { return entries_.end(); }

// What a failed call reports.
enum class DocumentErrorCode {
    InvalidArgument,   // a malformed path, or a value the store cannot keep (a non-finite double)
    PermissionDenied,  // the signed-in user may not reach this document (or nobody is signed in)
    Unavailable,       // the store cannot be reached (offline) or the call failed on the way
    DataLoss,          // the stored document cannot be read (corrupt); it is left as it is
    Internal,          // anything else (a write that could not be completed, ...)
};

// "InvalidArgument", "PermissionDenied", ...
const char* DocumentErrorCodeName(DocumentErrorCode code);

class DocumentStoreException : public InvalidOperationException {
  public:
    DocumentStoreException(DocumentErrorCode code, const std::string& message)
        : InvalidOperationException(message), code_(code) {}
    std::string TypeName() const override { return "DocumentStoreException"; }
    DocumentErrorCode Code() const { return code_; }

  private:
    DocumentErrorCode code_;
};

// A document as read: its path, whether it exists and, when it does, its fields.
struct DocumentSnapshot {
    std::string path;
    bool exists = false;
    DocumentMap fields;
};

class IDocumentStore {
  public:
    virtual ~IDocumentStore() = default;

    // Reads the document at `path` (an even number of non-empty segments separated by "/").
    // A document that is not there answers exists == false, not an error.
    virtual Task<DocumentSnapshot> GetAsync(std::string path) = 0;
    // Writes the whole document: afterwards it holds exactly `fields`.
    virtual Task<> SetAsync(std::string path, DocumentMap fields) = 0;
    // Deletes the document; deleting one that is not there succeeds.
    virtual Task<> DeleteAsync(std::string path) = 0;
    // Drops the documents the store keeps on the device for offline reads; the documents of the
    // backend stay. A store that keeps no local copy (the headless ones) has nothing to drop.
    virtual Task<> ClearPersistenceAsync() { return Task<>::CompletedTask(); }
};

}  // namespace platform
