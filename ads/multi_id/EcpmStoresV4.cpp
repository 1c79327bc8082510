// The two eCPM stores of the multi-id controller: the smoothed eCPM per placement and the highest
// eCPM. Both keep their values as invariant decimal text in the device key-value store and flush
// at every write: these few bytes decide the next run's bids and mode, and a write is rare (one
// per accepted fill).
#include <algorithm>
#include <cmath>

#include "ads/multi_id/MaxEcpmStoreV4.h"
#include "ads/multi_id/UecpmStoreV4.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/NumberFormat.h"

namespace NewSDKV4 {

namespace {

platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}

std::string ReadText(std::string_view key) {
    platform::DeviceStore* store = Store();
    return store ? store->GetString(key, "") : std::string();
}

void WriteText(std::string_view key, const std::string& text) {
    if (platform::DeviceStore* store = Store()) {
        store->SetString(key, text);
        store->Flush();
    }
}

}  // namespace

float ParseStoredEcpm(std::string_view text) {
    if (text.empty()) return 0;
    float value = 0;
    if (!platform::TryParseSingle(text, value, platform::NumberStyles::Float)) return 0;
    if (!std::isfinite(value) || value < 0) return 0;
    return value;
}

std::string FormatStoredEcpm(float value) {
    // "R": the shortest text that reads back as the same float, in the invariant culture.
    return platform::ToString(value, "R");
}

// ---- UecpmStoreV4 ----

std::string UecpmStoreV4::GetKey(AdPlacementV4 placement) {
    std::string key(KeyPrefix);
    key += placement == AdPlacementV4::Reward ? "reward" : "inter";
    return key;
}

float UecpmStoreV4::GetUecpm(AdPlacementV4 placement) {
    auto it = _runtimeUecpm.find(placement);
    if (it != _runtimeUecpm.end()) return it->second;
    const float saved = GetSavedUecpm(placement);
    if (saved > 0) _runtimeUecpm[placement] = saved;
    return saved;
}

bool UecpmStoreV4::HasValidUecpm(AdPlacementV4 placement) {
    return GetUecpm(placement) > 0;
}

void UecpmStoreV4::UpdateEcpm(AdPlacementV4 placement, float loadedEcpm, float multiplier, bool save) {
    if (!(loadedEcpm > 0)) return;
    const float m = std::clamp(std::isnan(multiplier) ? 0.0f : multiplier, 0.0f, 1.0f);
    const float old = GetUecpm(placement);
    const float value = old > 0 ? (1 - m) * loadedEcpm + m * old : loadedEcpm;
    _runtimeUecpm[placement] = value;
    if (save) SaveUecpm(placement, value);
}

void UecpmStoreV4::SaveUecpm(AdPlacementV4 placement, float value) {
    WriteText(GetKey(placement), FormatStoredEcpm(value));
}

float UecpmStoreV4::GetSavedUecpm(AdPlacementV4 placement) const {
    return ParseStoredEcpm(ReadText(GetKey(placement)));
}

void UecpmStoreV4::Clear(AdPlacementV4 placement) {
    _runtimeUecpm.erase(placement);
    if (platform::DeviceStore* store = Store()) {
        store->DeleteKey(GetKey(placement));
        store->Flush();
    }
}

// ---- MaxEcpmStoreV4 ----

void MaxEcpmStoreV4::BeginSession(bool save) {
    _checkpointOverwritten = false;
    _checkpointMode = !save;
    if (!_hasRuntimeValue) GetMaxEcpm();
}

float MaxEcpmStoreV4::GetMaxEcpm() {
    if (_hasRuntimeValue) return _runtimeMaxEcpm;
    _runtimeMaxEcpm = GetSavedMaxEcpm();
    _hasRuntimeValue = true;
    return _runtimeMaxEcpm;
}

bool MaxEcpmStoreV4::HasMaxEcpm() {
    return GetMaxEcpm() > 0;
}

bool MaxEcpmStoreV4::TryUpdate(float loadedEcpm) {
    if (!(loadedEcpm > 0)) return false;
    if (_checkpointMode && !_checkpointOverwritten) {
        // The first fill of the run replaces whatever an earlier run left.
        Save(loadedEcpm);
        _checkpointOverwritten = true;
        return true;
    }
    if (loadedEcpm <= GetMaxEcpm()) return false;
    Save(loadedEcpm);
    return true;
}

void MaxEcpmStoreV4::Save(float value) {
    _runtimeMaxEcpm = value;
    _hasRuntimeValue = true;
    WriteText(Key, FormatStoredEcpm(value));
}

float MaxEcpmStoreV4::GetSavedMaxEcpm() const {
    return ParseStoredEcpm(ReadText(Key));
}

}  // namespace NewSDKV4
