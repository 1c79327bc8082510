/*
 * Fills, clears and builds one reward entry of the talk box. Both pool callbacks go through the
 * same clearing step, which undoes exactly what SetData does to the icon: the sprite and the
 * active flag of its object. HasIcon tests those same two things, so the three must change
 * together.
 */
#include "events/streaks/streak_assist/PreLevelTalkBoxItem.h"

#include "events/streaks/streak_assist/PreLevelManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

void PreLevelTalkBoxItem::SetData(const std::string& iconTemplate, int32_t count) {
    if (auto* image = icon.Get()) {
        image->SetSprite(iconTemplate);
        image->gameObject().SetActive(true);
    }
    // A count of 3 is written as "x3".
    if (auto* text = txtCount.Get()) text->SetText("x" + std::to_string(count));
}

namespace {

// Accepts null, so the pool callbacks can pass an icon reference that was never set.
void ClearIcon(platform::Image* image) {
    if (!image) return;
    image->SetSprite("");
    image->gameObject().SetActive(false);
}

}  // namespace

void PreLevelTalkBoxItem::OnSpawned() {
    gameObject().SetActive(true);
    ClearIcon(icon.Get());
}

void PreLevelTalkBoxItem::OnDespawned() {
    gameObject().SetActive(false);
    ClearIcon(icon.Get());
}

bool PreLevelTalkBoxItem::HasIcon() const {
    const platform::Image* image = icon.Get();
    return image && image->hasSprite() && image->gameObject().activeSelf();
}

namespace {

void BuildTalkBoxItem(platform::GameObject& root) {
    auto* item = root.AddComponent<PreLevelTalkBoxItem>();
    item->icon = UiTemplate::Child(root, "Icon")->AddComponent<platform::Image>();
    item->txtCount = UiTemplate::TextChild(root, "TxtCount");
    using L = UiLayout;
    using P = UiPalette;
    // The names here match the children created above, so a rename has to be made in both places.
    L::Apply(root, {
        L::At("Icon", L::Center, {0, 20}, {100, 100}, L::Colored(P::Coin)),
        L::At("TxtCount", L::Center, {0, -50}, {120, 50}, L::Label(36, P::Dark)),
    });
}

}  // namespace

void PreLevelTalkBoxItem::RegisterTemplates() {
    UiTemplate::RegisterOnce(PreLevelManager::ItemTemplateName, BuildTalkBoxItem);
}
