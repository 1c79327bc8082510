#pragma once
// The document store of the headless platform: one SQLite database, "cloud.db" in the cloud
// directory (EmbeddedCloud), standing for the backend. Table "documents" holds one row per
// document: its path as given (the key, always bound as a parameter, never part of the SQL)
// and its fields as one JSON object text, with null, true/false, integers (int64), doubles
// (always written with a fraction or an exponent, so 2.0 reads back as a double), texts,
// objects (maps) and arrays (lists).
//
// Who may reach what: only documents under users/{uid}/... and only while the authentication
// service has {uid} signed in; any other uid, any other path and every call while signed out
// fail with PermissionDenied (the rules a real backend would enforce for a player's save).
//
// Every call opens its own connection (so two processes whose data directories share one
// cloud directory see each other's writes, and a file replaced or repaired between calls is
// seen as it is now), waits at most kBusyTimeoutMs for another process's lock (then
// Unavailable), and each write or delete is one transaction: a reader sees the old or the new
// document. A row that cannot be read answers DataLoss on read (with a logged error) and stays
// as it is; a write or delete over it first copies it, exactly as stored, to the table
// "corrupt_documents" (path, fields, reason) in the same transaction, with a logged error, so
// nothing is lost silently. A database file SQLite cannot read answers DataLoss to every call
// and is never written over. A map or list nested deeper than 20 levels, a non-finite double
// and a document over 1 MiB are refused with InvalidArgument.
//
// Script operations: "Get", "Set", "Delete" (scripted failures answer Unavailable with the
// message); SetOffline(true) makes every call fail with Unavailable.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/ServiceScript.h"
#include "platform/services/docstore/DocumentStore.h"

namespace platform {

class EmbeddedDocumentStore : public IDocumentStore {
  public:
    static constexpr const char* kDatabaseFileName = "cloud.db";
    // Only another process sharing the cloud directory can hold the lock, for one short
    // transaction; waiting longer would stall the game's frame.
    static constexpr int kBusyTimeoutMs = 1000;
    static constexpr int kMaxDepth = 20;
    static constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;

    // The uid signed in now, or nullopt.
    using SignedInUid = std::function<std::optional<std::string>()>;

    // The cloud directory of EmbeddedCloud and the uid of Services::Auth().
    EmbeddedDocumentStore();
    // An empty cloudDir keeps documents in memory only.
    EmbeddedDocumentStore(std::filesystem::path cloudDir, SignedInUid signedInUid);
    ~EmbeddedDocumentStore() override;

    Task<DocumentSnapshot> GetAsync(std::string path) override;
    Task<> SetAsync(std::string path, DocumentMap fields) override;
    Task<> DeleteAsync(std::string path) override;

    // --- for tests
    ServiceScript& Script();
    void SetOffline(bool offline);
    bool IsOffline() const;
    // The database file (empty when documents are kept in memory).
    std::filesystem::path DatabaseFile() const;
    const std::filesystem::path& CloudDirectory() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
