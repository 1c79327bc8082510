/*
 * Connects the skin asset to the loader and to the template store. Instance registers the JSON
 * reader and the default badge template before it asks the singleton base for the asset, so the
 * loader can already fill the type. ReadJson then works on a temporary record and copies it back
 * only after a successful parse.
 */
#include "ui_kit/kit/GameplayUIOptionConfig.h"

#include "platform/engine/Templates.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// The asset's fields as one record, so the plus sign, a class value, is read with the rest.
struct SkinArt {
    std::string btnSettingNewSprite;
    std::string iconPlusNewSprite;
    std::string btnBoosterNewSprite;
    std::string btnBoosterGrayNewSprite;
    std::string iconNotiNewSprite;
    std::string coinFrameNewSprite;
    std::string iconWoolNewSprite;
    std::string iconWoolBasketNewSprite;
    std::string iconLockNew;
};
PLATFORM_RECORD(SkinArt, btnSettingNewSprite, iconPlusNewSprite, btnBoosterNewSprite, btnBoosterGrayNewSprite,
                iconNotiNewSprite, coinFrameNewSprite, iconWoolNewSprite, iconWoolBasketNewSprite,
                iconLockNew)

constexpr float kLockBadgeSize = 90.f;

}  // namespace

void GameplayUIOptionConfig::ReadJson(std::string_view json) {
    // Seeded with the current values, so a key missing from the text keeps what was there. The
    // values are matched by position and all are strings: a swapped pair would still compile, so
    // keep the order of the struct.
    SkinArt art{btnSettingNewSprite,     iconPlusNewSprite,       btnBoosterNewSprite,
                btnBoosterGrayNewSprite, iconNotiNewSprite,       coinFrameNewSprite,
                iconWoolNewSprite,       iconWoolBasketNewSprite, iconLockNew};
    platform::JsonUtility::FromJsonOverwrite(json, art);  // throws on a malformed text, changing nothing
    btnSettingNewSprite = art.btnSettingNewSprite;
    // A static member: this assignment changes the plus sign for every reader of the class, not
    // just for this asset.
    iconPlusNewSprite = art.iconPlusNewSprite;
    btnBoosterNewSprite = art.btnBoosterNewSprite;
    btnBoosterGrayNewSprite = art.btnBoosterGrayNewSprite;
    iconNotiNewSprite = art.iconNotiNewSprite;
    coinFrameNewSprite = art.coinFrameNewSprite;
    iconWoolNewSprite = art.iconWoolNewSprite;
    iconWoolBasketNewSprite = art.iconWoolBasketNewSprite;
    iconLockNew = art.iconLockNew;
}

void GameplayUIOptionConfig::EnsureRegistered() {
    // A static local, so the type is registered once per process, even when threads race to the
    // first call. The template check below runs on each call instead.
    static const bool registered = [] {
        platform::TypeRegistry::Register<GameplayUIOptionConfig>(
            [](std::string_view json, platform::Object& target) {
                static_cast<GameplayUIOptionConfig&>(target).ReadJson(json);
            });
        return true;
    }();
    (void)registered;
    // The badge the shipped asset names: one image of the new padlock art. Registered again after
    // a test cleared the templates.
    if (!platform::Templates::Has(DefaultLockBadgeTemplate)) {
        platform::Templates::Register(
            DefaultLockBadgeTemplate,
            [](platform::GameObject& root) {
                auto* image = root.AddComponent<platform::Image>();
                image->SetSprite("icon_lock_new");
                // The badge is only a picture; as a raycast target it could take taps meant for
                // the cell beneath it.
                image->SetRaycastTarget(false);
                if (auto* rect = image->rectTransform()) rect->SetSizeDelta({kLockBadgeSize, kLockBadgeSize});
            },
            platform::Templates::TransformOf<platform::RectTransform>());
    }
}

GameplayUIOptionConfig* GameplayUIOptionConfig::Instance() {
    EnsureRegistered();
    // The base is named explicitly because this method hides the inherited one; an unqualified
    // call would recurse without end.
    return Quickfen::SingletonSO<GameplayUIOptionConfig>::Instance();
}
