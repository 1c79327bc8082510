// The welcome-back gift popups' templates, on the portrait reference (1080 x 1920). Both share the
// frame: a dimmed backdrop, the layout root (scaled to fit the screen) holding the panel that
// pulses on a claim, the title, the description, the close button (hidden; it shows only after a
// refused claim) and the gift columns. A column holds its label, a reward row of four cells (heart
// time, no-ads time, extra-box time, the chest), the claim button inside the claimable state, and
// the claimed and locked overlays. The short popup has one wide column whose cells sit along the
// row from its left edge (so that the three cells left for a no-ads owner can be spread over it);
// the long popup has three narrow columns side by side, one per day.
#include <string>

#include "events/seasonal/welcome_back/ui/WelcomeBackPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

constexpr platform::Color kPanel{0.99f, 0.93f, 0.80f, 1.f};
constexpr platform::Color kColumn{1.f, 0.98f, 0.92f, 1.f};
constexpr platform::Color kCell{0.95f, 0.85f, 0.65f, 1.f};
constexpr platform::Color kClaimed{0.30f, 0.75f, 0.25f, 0.55f};

platform::Text* Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                      const std::string& text, float fontSize, platform::Color color = P::Dark) {
    platform::Text* label = UiTemplate::TextChild(parent, name, position, size, text);
    label->SetRaycastTarget(false);
    L::Apply(label->gameObject(), L::Paint("", L::Label(fontSize, color)));
    return label;
}

platform::Image* Picture(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* object = UiTemplate::Child(parent, name, position, size);
    auto* image = object->AddComponent<platform::Image>();
    image->SetRaycastTarget(false);
    return image;
}

// A cell of the reward row, placed from the row's left edge when leftAnchored.
GameObject* Cell(GameObject& row, const std::string& name, Vector2 position, Vector2 size, bool leftAnchored) {
    GameObject* cell = UiTemplate::Child(row, name);
    platform::RectTransform* rect = UiTemplate::RectOf(*cell);
    if (leftAnchored) rect->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    L::Apply(*cell, L::Paint("", L::Colored(kCell)));
    if (auto* image = cell->GetComponent<platform::Image>()) image->SetRaycastTarget(false);
    return cell;
}

// A time reward's cell: its icon and its minutes.
void TimeCell(GameObject& row, WelcomeBackColumnView& view, const std::string& name, Vector2 position,
              float side, bool leftAnchored) {
    GameObject* cell = Cell(row, name, position, {side, side}, leftAnchored);
    view.icons.emplace_back(Picture(*cell, "Icon", {0, side * 0.1f}, {side * 0.6f, side * 0.6f}));
    view.amounts.emplace_back(Label(*cell, "TxtMinutes", {0, -side * 0.32f}, {side, side * 0.3f}, "", side * 0.22f));
}

// The chest's cell: the chest button with the chest picture, the cell's reward preview on it.
void ChestCell(GameObject& row, WelcomeBackColumnView& view, Vector2 position, float side, bool leftAnchored) {
    GameObject* cell = Cell(row, "ChestCell", position, {side, side}, leftAnchored);
    KitButton* button = UiTemplate::KitButtonChild(*cell, "BtnChest", {0, 0}, {side, side}, "");
    L::Apply(button->gameObject(), L::Paint("", L::Colored({0, 0, 0, 0})));
    view.chestButton = button;
    view.icons.emplace_back(Picture(button->gameObject(), "ChestIcon", {0, 0}, {side * 0.8f, side * 0.8f}));
    platform::Text* amount = Label(*cell, "TxtChest", {0, -side * 0.32f}, {side, side * 0.3f}, "", side * 0.22f);
    amount->gameObject().SetActive(false);
    view.amounts.emplace_back(amount);
    auto* item = cell->AddComponent<AnimatedResourceItem>();
    item->button = button->gameObject().GetComponent<platform::Button>();
    view.chestItem = item;
}

// An overlay covering the column: the claimed tick or the lock.
GameObject* Overlay(GameObject& column, const std::string& name, Vector2 size, platform::Color color,
                    const std::string& caption) {
    GameObject* overlay = UiTemplate::Child(column, name, {0, 0}, size);
    auto* image = overlay->AddComponent<platform::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    Label(*overlay, "Txt" + name, {0, 0}, {size.x, 100}, caption, 56, P::Light);
    overlay->SetActive(false);
    return overlay;
}

// One gift column: size is the column's, the reward row runs along its width (short) or holds
// the chest above the three time cells (long).
WelcomeBackColumnView Column(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                             bool wide) {
    WelcomeBackColumnView view;
    GameObject* column = UiTemplate::Child(parent, name, position, size);
    L::Apply(*column, L::Paint("", L::Colored(kColumn)));
    if (auto* image = column->GetComponent<platform::Image>()) image->SetRaycastTarget(false);
    const float top = size.y * 0.5f;
    view.dayLabel = Label(*column, "TxtDay", {0, top - 60}, {size.x - 20, 80}, "", wide ? 56 : 48);

    if (wide) {
        // Four cells along the row from its left edge: heart, no-ads, extra box, chest.
        GameObject* row = UiTemplate::Child(*column, "Rewards", {0, 40}, {820, 220});
        constexpr float side = 180;
        TimeCell(*row, view, "HeartCell", {110, 0}, side, true);
        TimeCell(*row, view, "NoAdsCell", {310, 0}, side, true);
        TimeCell(*row, view, "AddBoxCell", {510, 0}, side, true);
        ChestCell(*row, view, {710, 0}, side, true);
        view.noAdsRoot = &row->transform().GetChild(1)->gameObject();
    } else {
        // The chest on top, the three time cells in a row under it.
        GameObject* row = UiTemplate::Child(*column, "Rewards", {0, 0}, {size.x - 20, 560});
        constexpr float side = 96;
        TimeCell(*row, view, "HeartCell", {-100, -150}, side, false);
        TimeCell(*row, view, "NoAdsCell", {0, -150}, side, false);
        TimeCell(*row, view, "AddBoxCell", {100, -150}, side, false);
        ChestCell(*row, view, {0, 90}, 220, false);
        view.noAdsRoot = &row->transform().GetChild(1)->gameObject();
    }

    GameObject* claimState = UiTemplate::Child(*column, "ClaimState", {0, -top + 90}, {size.x - 40, 130});
    KitButton* claim = UiTemplate::KitButtonChild(*claimState, "BtnClaim", {0, 0}, {size.x - 40, 120}, "Claim");
    L::Apply(claim->gameObject(), L::Paint("", L::Colored(P::Play)));
    claimState->SetActive(false);
    view.claimButton = claim;
    view.claimState = claimState;
    view.claimedState = Overlay(*column, "ClaimedState", size, kClaimed, "Claimed");
    view.lockedState = Overlay(*column, "LockedState", size, P::Lock, "Tomorrow");
    return view;
}

WelcomeBackPopup& Frame(GameObject& root, WelcomeBackPopup& popup, Vector2 size) {
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));
    GameObject* layout = UiTemplate::Child(root, "LayoutRoot", {0, 0}, size);
    popup.layoutRoot = UiTemplate::RectOf(*layout);
    GameObject* panel = UiTemplate::Child(*layout, "Panel", {0, 0}, size);
    L::Apply(*panel, L::Paint("", L::Colored(kPanel)));
    popup.panel = UiTemplate::RectOf(*panel);
    const float top = size.y * 0.5f;
    popup.titleLabel = Label(*panel, "TxtTitle", {0, top - 90}, {size.x - 200, 110}, "Welcome Back!", 80);
    popup.descriptionLabel = Label(*panel, "TxtDescription", {0, top - 200}, {size.x - 100, 110}, "", 44);
    KitButton* close = UiTemplate::KitButtonChild(*panel, "BtnClose", {size.x * 0.5f - 70, top - 70}, {110, 110}, "X");
    L::Apply(close->gameObject(), L::Paint("", L::Colored(P::Close)));
    close->gameObject().SetActive(false);
    popup.closeButton = close;
    return popup;
}

void BuildShort(GameObject& root) {
    auto* popup = root.AddComponent<WelcomeBackShortPopup>();
    constexpr Vector2 size{940, 1000};
    Frame(root, *popup, size);
    GameObject& panel = popup->panel->gameObject();
    popup->columns.push_back(Column(panel, "Column0", {0, -110}, {880, 640}, true));
    const WelcomeBackColumnView& column = popup->columns.front();
    popup->heartRoot = UiTemplate::RectOf(column.icons[0]->transform().parent()->gameObject());
    popup->addBoxRoot = UiTemplate::RectOf(column.icons[2]->transform().parent()->gameObject());
    popup->chestRoot = UiTemplate::RectOf(column.chestItem->gameObject());
    root.SetActive(false);
}

void BuildLong(GameObject& root) {
    auto* popup = root.AddComponent<WelcomeBackLongPopup>();
    constexpr Vector2 size{1020, 1240};
    Frame(root, *popup, size);
    GameObject& panel = popup->panel->gameObject();
    for (int i = 0; i < 3; ++i)
        popup->columns.push_back(
            Column(panel, "Column" + std::to_string(i), {-330.f + 330.f * static_cast<float>(i), -160}, {310, 820}, false));
    root.SetActive(false);
}

}  // namespace

void WelcomeBackPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(WelcomeBackShortPopup::TemplateName, [](GameObject& root) { BuildShort(root); });
    UiTemplate::RegisterOnce(WelcomeBackLongPopup::TemplateName, [](GameObject& root) { BuildLong(root); });
}
