#pragma once
// The highest eCPM the player's fills have reached, which with the country's threshold chooses the
// controller's mode for the run. Stored under "NewSDKV4_MaxEcpm" as invariant decimal text and
// flushed at every write. Normally it only grows across runs; in checkpoint mode (the
// configuration's v4_max_ecpm_save false) the first fill of each run replaces it whatever it was,
// and after that it only grows again.
#include <string_view>

namespace NewSDKV4 {

class MaxEcpmStoreV4 {
  public:
    static constexpr std::string_view Key = "NewSDKV4_MaxEcpm";

    // Once, at the controller's start: checkpoint mode = !save; reads the stored value.
    void BeginSession(bool save);
    // The run's value, else the stored one (then remembered).
    float GetMaxEcpm();
    bool HasMaxEcpm();
    // False for 0 or less. In checkpoint mode the first call of the session saves the fill; else
    // saves only a fill above the current highest. Answers whether it saved.
    bool TryUpdate(float loadedEcpm);
    void Save(float value);
    float GetSavedMaxEcpm() const;

    bool IsCheckpointMode() const { return _checkpointMode; }

  private:
    float _runtimeMaxEcpm = -1;
    bool _hasRuntimeValue = false;
    bool _checkpointMode = false;
    bool _checkpointOverwritten = false;
};

}  // namespace NewSDKV4
