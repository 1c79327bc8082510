/*
 * Finds default rows by name and numbers the state of the row list. Find and Revision each
 * remember the buffer and size they last saw and refresh on a difference, so rows filled by the
 * JSON reader need no explicit notice.
 */
#include "remote_config/CV_RemoteConfig.h"

#include <atomic>

#include "platform/engine/RecordAsset.h"

void CV_RemoteConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<CV_RemoteConfig>();
}

const RemoteConfigData* CV_RemoteConfig::Find(std::string_view key) const {
    if (indexed_ != data.data() || indexedSize_ != data.size()) {
        index_.clear();
        index_.reserve(data.size());
        for (size_t i = 0; i < data.size(); ++i) index_.emplace(data[i].VariableName, i);  // the first row wins
        // The index holds positions, and the returned pointer leads into the row vector, so it
        // must not outlive a change of the rows.
        indexed_ = data.data();
        indexedSize_ = data.size();
    }
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &data[found->second];
}

uint64_t CV_RemoteConfig::NextRevision() {
    static std::atomic<uint64_t> counter{0};
    // Relaxed order is enough, as the numbers need only be unique.
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint64_t CV_RemoteConfig::Revision() const {
    if (revised_ != data.data() || revisedSize_ != data.size()) {
        revision_ = NextRevision();
        revised_ = data.data();
        revisedSize_ = data.size();
    }
    return revision_;
}
