#pragma once
// Base of the game's configuration assets (the level catalogue, the scoring table). The assets are
// made at edit time from spreadsheets; the game reads neither the sheet nor its address.
#include <string>

#include "framework/kit/IConfig.h"
#include "platform/engine/ScriptableObject.h"

class KitBaseConfig : public platform::ScriptableObject, public IConfig {
  public:
    // The address of the source sheet (edit time only).
    std::string fileUrl;
    bool enable = true;

    // Edit-time hooks of the sheet importer and the inspector; nothing at run time.
    virtual void OnPostImported() {}
    virtual void OnGuiEnable() {}
    // Each config copies or overrides its values from remote values or other sources here.
    void OnMapValue() override = 0;
};
