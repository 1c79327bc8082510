#pragma once
// Base of every configuration asset the configuration cache keeps (KitConfigManager). The cache
// calls OnMapValue once right after it has loaded the asset and before it stores it, so an asset
// can build its look-up tables from the values just read.
#include <string>

#include "platform/engine/ScriptableObject.h"

class KitBaseConfig : public platform::ScriptableObject {
  public:
    std::string fileUrl;
    bool enable = true;

    virtual void OnMapValue() {}
};
