#include "remote_config/CV_RemoteConfig.h"

#include "platform/engine/RecordAsset.h"

void CV_RemoteConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<CV_RemoteConfig>();
}

const RemoteConfigData* CV_RemoteConfig::Find(std::string_view key) const {
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 || indexed_ != data.data() || indexedSize_ != data.size()) {
            index_.clear();
            index_.reserve(data.size());
            for (size_t i = 0; i < data.size(); ++i) index_.emplace(data[i].VariableName, i);  // the first row wins
            indexed_ = data.data();
            indexedSize_ = data.size();
        }
        const auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        if (found->second < data.size() && data[found->second].VariableName == key) return &data[found->second];
    }
    return nullptr;
}
