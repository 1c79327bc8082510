#pragma once
// A configuration asset the configuration cache (KitConfigManager) can keep: after every load the
// cache lets it adjust itself to the current remote values and other sources.

class IConfig {
  public:
    virtual ~IConfig() = default;
    // Called once per load, after the asset is read and before the cache stores it.
    virtual void OnMapValue() = 0;
};
