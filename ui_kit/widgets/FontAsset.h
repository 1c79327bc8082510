#pragma once
// A font of the text renderer as a resource: its family name (what a Text's font names) and the
// fonts it falls back to, in order, for characters it lacks. Font files are JSON assets under
// resources/, e.g. {"familyName": "NotoSansThai"}; nothing is rasterised.
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

class FontAsset : public platform::ScriptableObject {
  public:
    std::string familyName;
    // Not part of the file: the fallback table is built at run time by its users.
    std::vector<platform::Ref<FontAsset>> fallbackFontTable;

    // Registers the asset type with its JSON reader (idempotent).
    static void EnsureRegistered();

    PLATFORM_RECORD_FRIEND(FontAsset, familyName)
};
