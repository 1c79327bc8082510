#pragma once
// One seasonal theme's art, a configuration asset at "GameTheme/Themes/<theme id>". Its themeId
// repeats the file name so that an asset copied under another name is noticed instead of shown
// in the wrong season.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

enum class GameThemeType : int32_t {
    Default = 0,
    AutumnTheme = 1,
};

// The declared name ("Default", "AutumnTheme"); "" for a value outside the enumeration.
const char* GameThemeTypeName(GameThemeType type);

class GameThemeData : public platform::ScriptableObject {
  public:
    static constexpr const char* ResourceFolder = "GameTheme/Themes/";

    GameThemeType themeType = GameThemeType::Default;
    std::string themeId;
    // Sprite names of the two backgrounds; empty when the theme lacks one.
    std::string homeBackground;
    std::string loadingBackground;

    // Both pictures are set: a theme with one missing would show half the season.
    bool HasCompleteAssets() const { return !homeBackground.empty() && !loadingBackground.empty(); }

    // Naming conventions of the assets. The id of a type: "theme" then "_" before the first
    // letter and before every capital of the type name less its "Theme" suffix, in lower case
    // (AutumnTheme gives "theme_autumn"). The pictures: the type name + "_Home_BGR" / "_Loading_BGR".
    static std::string DefaultThemeId(GameThemeType type);
    static std::string HomeBackgroundName(GameThemeType type);
    static std::string LoadingBackgroundName(GameThemeType type);

    // Registers the asset type with its JSON reader (idempotent).
    static void EnsureRegistered();

    PLATFORM_RECORD_FRIEND(GameThemeData, themeType, themeId, homeBackground, loadingBackground)
};
