#include "home/widgets/ResourcesBar.h"

#include <string>

#include "gameplay/TempData.h"
#include "player_data/record/GameData.h"

void ResourcesBar::Update() {
    if (TempData::IsPauseUpdateCoinBar) return;
    Refresh();
}

void ResourcesBar::Refresh() {
    const GameData* data = GameData::Instance();
    if (!data) return;
    displayedCoin_ = data->Coin();
    if (auto* text = txtCoin.Get()) text->SetText(std::to_string(displayedCoin_));
}
