/*
 * Sets a booster button's state from the player record and places the buttons of a bar in centred
 * rows. The bar's functions keep no state of their own: they work on the list they are given and
 * skip null entries.
 */
#include "level_flow/boosters/BoosterItem.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"

void BoosterItem::Setup() {
    const GameData* record = GameData::Instance();
    // Without a record the level counts as 1, and the button ends up as Locked or Plus.
    const int32_t level = record ? record->Level() : 1;
    const auto index = static_cast<size_t>(type);
    // The size test comes first because it guards the index; a type past the end of the list stays
    // locked.
    isUnlocked = index < Configs::LIST_BOOSTER_UNLOCK.size() && level >= Configs::LIST_BOOSTER_UNLOCK[index];
    if (!isUnlocked) {
        state_ = State::Locked;
    } else {
        state_ = record && record->GetCount(type) > 0 ? State::Count : State::Plus;
    }
}

std::vector<BoosterButtonBar::RowLayout> BoosterButtonBar::CreateDefaultRowLayouts() {
    return {RowLayout{5, 0.f, 160.f}};
}

void BoosterButtonBar::RememberOriginalLayouts(const std::vector<BoosterItem*>& buttons) {
    for (BoosterItem* button : buttons)
        if (button) button->originalPosition = button->transform().localPosition();
}

void BoosterButtonBar::ApplyVisibilityAndLayout(const std::vector<BoosterItem*>& buttons,
                                                const std::vector<RowLayout>& rows) {
    std::vector<BoosterItem*> shown;
    for (BoosterItem* button : buttons) {
        if (!button) continue;
        button->gameObject().SetActive(true);
        shown.push_back(button);
    }
    size_t next = 0;
    for (const RowLayout& row : rows) {
        if (row.maxButtons <= 0) continue;
        const size_t count = std::min(shown.size() - next, static_cast<size_t>(row.maxButtons));
        // Three buttons at a spacing of 160 start at -160 and stand at -160, 0 and 160. Buttons
        // beyond the capacity of all rows are shown but not moved.
        const float start = -row.spacing * static_cast<float>(count - 1) / 2.f;
        for (size_t i = 0; i < count; ++i) {
            platform::Transform& t = shown[next + i]->transform();
            platform::Vector3 p = t.localPosition();
            p.x = start + row.spacing * static_cast<float>(i);
            p.y = row.y;
            t.SetLocalPosition(p);
        }
        next += count;
        if (next >= shown.size()) break;
    }
}
