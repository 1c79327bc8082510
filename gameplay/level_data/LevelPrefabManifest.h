#pragma once
// The list of level templates the build ships, one template name per line ("Level12",
// "Level12H", ...), so template checks need no resource load. The resource folder holds it as a
// text asset: resources/LevelPrefabManifest.json with the lines in its "text" field. Read once per
// run; names compare exactly (case-sensitive). Main thread only.
#include <string>
#include <string_view>

#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

// The text asset behind the list.
class LevelPrefabManifestText : public platform::ScriptableObject {
  public:
    std::string text;
};
PLATFORM_RECORD(LevelPrefabManifestText, text)

class LevelPrefabManifest {
  public:
    static constexpr const char* ResourcePath = "LevelPrefabManifest";

    // Whether the list was found (loading it on first use).
    static bool IsAvailable();
    // False when the list is missing.
    static bool Contains(std::string_view templateName);
    // Reads the list when not yet read this run.
    static void EnsureLoaded();
    // Forgets the list, so the next query reads it again (a new run of the engine, tests).
    static void Invalidate();
};
