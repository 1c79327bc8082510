/*
 * Copies the player's coin count into a text label every frame unless a global flag pauses it, and
 * can build such a bar in code under a popup's root.
 */
#include "home/widgets/ResourcesBar.h"

#include <string>

#include "gameplay/TempData.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "player_data/record/GameData.h"

void ResourcesBar::Update() {
    // The pause stops only this per-frame copy; a direct Refresh still writes the current count.
    if (TempData::IsPauseUpdateCoinBar) return;
    Refresh();
}

void ResourcesBar::Refresh() {
    const GameData* data = GameData::Instance();
    // Until game data exists the label keeps what it last showed.
    if (!data) return;
    displayedCoin_ = data->Coin();
    if (auto* text = txtCoin.Get()) text->SetText(std::to_string(displayedCoin_));
}

ResourcesBar* ResourcesBar::BuildPopupCoinBar(platform::GameObject& popupRoot) {
    platform::GameObject* object = UiTemplate::Child(popupRoot, "CoinBar", {0, 880}, {360, 100});
    auto* bar = object->AddComponent<ResourcesBar>();
    bar->coinIcon = UiTemplate::RectOf(*UiTemplate::Child(*object, "CoinIcon", {-130, 0}, {80, 80}));
    bar->txtCoin = UiTemplate::TextChild(*object, "TxtCoin", {40, 0}, {200, 80}, "0");
    // Styles are matched to children by name, so these strings must agree with the names given at
    // creation above.
    UiLayout::Apply(*object, {
        UiLayout::Paint("", UiLayout::Colored(UiPalette::Bar)),
        UiLayout::Paint("CoinIcon", UiLayout::Colored(UiPalette::Coin)),
        UiLayout::Paint("TxtCoin", UiLayout::Label(52)),
    });
    return bar;
}
