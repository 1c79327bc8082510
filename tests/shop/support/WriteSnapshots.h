#pragma once
// A kill right after any write of a purchase, without killing the test: the data directory is
// copied after every write (each flush of the device store, through its flush observer, and each
// point the test names, such as the embedded store's own writes around a purchase). Each copy holds
// exactly what a process killed at that point leaves on disk, so a test reads it back as the next
// launch would, or launches on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/services/store/EmbeddedStoreService.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace test {

class WriteSnapshots {
  public:
    // What one copy holds, read as the next launch reads it.
    struct Disk {
        std::string label;
        std::filesystem::path dir;

        // A text key of the device store; "" when absent.
        std::string Text(const std::string& key) const {
            auto store = platform::DeviceStore::Open(dir);
            return store ? store->GetString(key, "") : std::string();
        }
        int32_t Int(const std::string& key) const {
            auto store = platform::DeviceStore::Open(dir);
            return store ? store->GetInt(key, 0) : 0;
        }
        // The saved player record; an empty object when none is saved.
        platform::JsonDocument Record() const { return Json(Text(GameData::Key)); }
        static platform::JsonDocument Json(const std::string& text) {
            auto parsed = platform::TryParseJson(text);
            return parsed && parsed->is_object() ? *parsed : platform::JsonDocument::object();
        }
        // The transaction is in the record's ledger of granted transactions.
        bool Granted(const std::string& transactionId) const {
            const platform::JsonDocument record = Record();
            const auto it = record.find("processedIapTransactions");
            if (it == record.end() || !it->is_array()) return false;
            for (const auto& id : *it)
                if (id.is_string() && id.get<std::string>() == transactionId) return true;
            return false;
        }
        // The embedded store still holds the transaction delivered and unconfirmed, so it delivers
        // it again at the next launch.
        bool StoreRedelivers(const std::string& transactionId) const {
            const auto text = platform::TryParseJson(
                ReadFile(dir / platform::EmbeddedStoreService::kPurchasesFileName));
            if (!text || !text->is_object() || !text->contains("purchases")) return false;
            for (const auto& row : (*text)["purchases"])
                if (row.value("transactionId", "") == transactionId && !row.value("pending", false)) return true;
            return false;
        }
    };

    WriteSnapshots(std::filesystem::path dataDir, platform::DeviceStore& store)
        : dataDir_(std::move(dataDir)), store_(&store) {
        store_->SetFlushObserver([this](bool saved, const std::string&) {
            if (saved) Take("device flush " + std::to_string(++flushes_));
        });
    }
    ~WriteSnapshots() { Stop(); }
    WriteSnapshots(const WriteSnapshots&) = delete;
    WriteSnapshots& operator=(const WriteSnapshots&) = delete;

    // Copies the data directory as it stands on disk now.
    void Take(const std::string& label) {
        Disk disk;
        disk.label = label;
        disk.dir = copies_.path() / std::to_string(disks_.size());
        std::error_code error;
        std::filesystem::copy(dataDir_, disk.dir, std::filesystem::copy_options::recursive, error);
        EXPECT_FALSE(error) << "copying " << dataDir_ << ": " << error.message();
        disks_.push_back(std::move(disk));
    }
    // Stops copying at flushes; the store is not touched after it (a relaunch may end it).
    void Stop() {
        if (store_) store_->SetFlushObserver(nullptr);
        store_ = nullptr;
    }
    const std::vector<Disk>& Disks() const { return disks_; }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::string text;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
            std::fclose(file);
        }
        return text;
    }

  private:
    std::filesystem::path dataDir_;
    platform::DeviceStore* store_;
    TempDir copies_;
    std::vector<Disk> disks_;
    int flushes_ = 0;
};

}  // namespace test
