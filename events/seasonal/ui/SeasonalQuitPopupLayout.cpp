/*
 * Creates the popup's objects first, then styles them in one pass by path, and hands back the four
 * parts a caller fills or listens to. The two steps meet only through names: a path such as
 * Panel/BtnStay/TxtBtnStay has to match the names given while building, so renaming a child means
 * changing its paths as well.
 */
#include "events/seasonal/ui/SeasonalQuitPopupLayout.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

SeasonalQuitPopupParts BuildSeasonalQuitPopup(platform::GameObject& root, const char* title, platform::Color panel) {
    using L = UiLayout;
    using P = UiPalette;
    SeasonalQuitPopupParts parts;
    platform::GameObject* body = UiTemplate::Child(root, "Panel", {0, 0}, {900, 1000});
    UiTemplate::TextChild(*body, "Title", {0, 380}, {800, 140}, title);
    UiTemplate::TextChild(*body, "Line1", {0, 160}, {800, 200}, "Your pickaxes are lost when you quit.");
    parts.pickaxesAmount = UiTemplate::TextChild(*body, "TxtPickaxesAmount", {0, -40}, {400, 120}, "");
    parts.close = UiTemplate::KitButtonChild(*body, "BtnClose", {390, 450}, {110, 110}, "X");
    // Stay and quit mirror each other around x = 0: their positions lie 420 apart and each is 380
    // wide, which leaves a gap of 40.
    parts.stay = UiTemplate::KitButtonChild(*body, "BtnStay", {-210, -350}, {380, 150}, "Stay");
    parts.quit = UiTemplate::KitButtonChild(*body, "BtnQuit", {210, -350}, {380, 150}, "Quit");
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Panel", L::Colored(panel)),
        L::Paint("Panel/Title", L::Label(72)),
        L::Paint("Panel/Line1", L::Label(52)),
        L::Paint("Panel/TxtPickaxesAmount", L::Label(72)),
        L::Paint("Panel/BtnClose", L::Colored(P::Close)),
        L::Paint("Panel/BtnClose/TxtBtnClose", L::Label(64)),
        L::Paint("Panel/BtnStay", L::Colored(P::Play)),
        L::Paint("Panel/BtnStay/TxtBtnStay", L::Label(60)),
        L::Paint("Panel/BtnQuit", L::Colored(P::Secondary)),
        L::Paint("Panel/BtnQuit/TxtBtnQuit", L::Label(60)),
    });
    root.SetActive(false);
    return parts;
}
