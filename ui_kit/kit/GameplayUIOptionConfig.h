#pragma once
// The second skin of the level and home screens (a gameplay A/B option): the new sprites of the
// settings button, the coin frame, the wool icons and the booster buttons, and the template of the
// new lock badge of booster cells. One shared asset, "Configs/GameplayUIOptionConfig" (else
// "GameplayUIOptionConfig"), read by GameplayUIOption, HomeUIOption and BoosterItemUIOption.
//
//   {"btnSettingNewSprite": "btn_setting_new", ..., "iconLockNew": "UIOption/IconLockNew"}
#include <string>
#include <string_view>

#include "framework/bases/SingletonSO.h"

class GameplayUIOptionConfig : public Quickfen::SingletonSO<GameplayUIOptionConfig> {
  public:
    // The key of the lock badge template the default asset names (registered by EnsureRegistered).
    static constexpr const char* DefaultLockBadgeTemplate = "UIOption/IconLockNew";

    // The shared asset, or nullptr (with the logged error) when it is missing; registers the type
    // and the default badge template first.
    static GameplayUIOptionConfig* Instance();
    static void EnsureRegistered();

    // Sprite names.
    std::string btnSettingNewSprite;
    // The coin and heart bars read the plus sign by class, before any screen has loaded the asset,
    // so this one is a class value: its default is the shipped art, and loading the asset sets it.
    static inline std::string iconPlusNewSprite = "icon_plus_new";
    std::string btnBoosterNewSprite;
    std::string btnBoosterGrayNewSprite;
    std::string iconNotiNewSprite;
    std::string coinFrameNewSprite;
    std::string iconWoolNewSprite;
    std::string iconWoolBasketNewSprite;
    // The template key of the new lock badge; empty: none.
    std::string iconLockNew;

    // Reads the asset's text (the loader's reader; a field left out keeps its value).
    void ReadJson(std::string_view json);
};
