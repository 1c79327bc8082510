/*
 * Derives the asset names of a theme from its type. The id and both picture names start from
 * GameThemeTypeName, so changing a text there renames all three at once.
 */
#include "home/theme/GameThemeData.h"

#include <cctype>

#include "platform/engine/RecordAsset.h"

const char* GameThemeTypeName(GameThemeType type) {
    switch (type) {
        case GameThemeType::Default:
            return "Default";
        case GameThemeType::AutumnTheme:
            return "AutumnTheme";
    }
    return "";
}

std::string GameThemeData::DefaultThemeId(GameThemeType type) {
    std::string_view name = GameThemeTypeName(type);
    constexpr std::string_view suffix = "Theme";
    // The strict size test keeps a name that is only the suffix from shrinking to nothing.
    // "Default" has no suffix and gives "theme_default"; a type outside the enumeration has an
    // empty name and gives plain "theme".
    if (name.size() > suffix.size() && name.ends_with(suffix)) name.remove_suffix(suffix.size());
    std::string id = "theme";
    bool first = true;
    for (char c : name) {
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        if (first || upper) id += '_';
        first = false;
        id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return id;
}

std::string GameThemeData::HomeBackgroundName(GameThemeType type) {
    return std::string(GameThemeTypeName(type)) + "_Home_BGR";
}

std::string GameThemeData::LoadingBackgroundName(GameThemeType type) {
    return std::string(GameThemeTypeName(type)) + "_Loading_BGR";
}

void GameThemeData::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<GameThemeData>();
}
