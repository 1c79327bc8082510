// The template of the token collection's start and end popup: the start look (with the current key
// type's picture) and the end look on one panel, Play, Continue and Close; the popup's mode shows
// one look and its buttons.
#include "events/seasonal/ui/TokenCollectionKeyIcons.h"
#include "events/seasonal/ui/TokenCollectionUnlockPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using L = UiLayout;
using P = UiPalette;

// Builds both looks on one panel and stores each switchable part in the popup component, whose
// Redraw later turns them on and off. The parts are created first, then painted by path, and the
// mode is set last, because Redraw silently skips a reference that is still empty.
void BuildUnlockPopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<TokenCollectionUnlockPopup>();
    platform::GameObject* body = UiTemplate::Child(root, "Panel", {0, 0}, {900, 1100});

    platform::GameObject* bgStart = UiTemplate::Child(*body, "BgStart", {0, 120}, {820, 700});
    platform::GameObject* key = UiTemplate::Child(*bgStart, "KeyIcon", {0, -40}, {220, 220});
    auto* keyIcon = key->AddComponent<TokenCollectionKeyIcon>();
    keyIcon->icon = key->AddComponent<platform::Image>();
    keyIcon->setNativeSize = false;
    popup->bgStart = bgStart;
    platform::GameObject* textStart = UiTemplate::Child(*body, "TextStart", {0, 0}, {820, 1000});
    UiTemplate::TextChild(*textStart, "Title", {0, 430}, {800, 140}, "KEY COLLECTION");
    UiTemplate::TextChild(*textStart, "Line1", {0, -260}, {800, 200}, "Win levels to collect keys and open every stage's reward.");
    popup->textStart = textStart;

    // The end background and text take the same places and sizes as the start ones, so only one
    // pair may be active at a time; Redraw shows one and hides the other.
    platform::GameObject* bgEnd = UiTemplate::Child(*body, "BgEnd", {0, 120}, {820, 700});
    popup->bgEnd = bgEnd;
    platform::GameObject* textEnd = UiTemplate::Child(*body, "TextEnd", {0, 0}, {820, 1000});
    UiTemplate::TextChild(*textEnd, "Title", {0, 430}, {800, 140}, "KEY COLLECTION IS OVER");
    UiTemplate::TextChild(*textEnd, "Line1", {0, 100}, {800, 240}, "A new collection starts soon. Thank you for playing!");
    popup->textEnd = textEnd;

    popup->btnClose = UiTemplate::KitButtonChild(*body, "BtnClose", {390, 500}, {110, 110}, "X");
    // Play and Continue share one spot as well: Redraw shows Play in the Start and Resume modes
    // and Continue in the two ended modes.
    popup->btnStartPlay = UiTemplate::KitButtonChild(*body, "BtnStartPlay", {0, -420}, {480, 150}, "Play");
    popup->btnContinue = UiTemplate::KitButtonChild(*body, "BtnContinue", {0, -420}, {480, 150}, "Continue");
    // Each path is built from the child names given above, starting below the root, and the empty
    // path is the root itself. Renaming a child means changing its path here too, including the
    // label under a button, which is named Txt plus the button's name.
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Panel", L::Colored(P::Backdrop)),
        L::Paint("Panel/BgStart", L::Colored(P::Bar)),
        L::Paint("Panel/BgEnd", L::Colored(P::Secondary)),
        L::Paint("Panel/TextStart/Title", L::Label(76)),
        L::Paint("Panel/TextStart/Line1", L::Label(52)),
        L::Paint("Panel/TextEnd/Title", L::Label(72)),
        L::Paint("Panel/TextEnd/Line1", L::Label(52)),
        L::Paint("Panel/BtnClose", L::Colored(P::Close)),
        L::Paint("Panel/BtnClose/TxtBtnClose", L::Label(64)),
        L::Paint("Panel/BtnStartPlay", L::Colored(P::Play)),
        L::Paint("Panel/BtnStartPlay/TxtBtnStartPlay", L::Label(64)),
        L::Paint("Panel/BtnContinue", L::Colored(P::Play)),
        L::Paint("Panel/BtnContinue/TxtBtnContinue", L::Label(64)),
    });
    // The start look until a set-up picks one.
    popup->Init(false);
    // Init(false) has left the popup in Resume mode, with the start look, Play and Close on and
    // Continue off. A first start or an ended cycle therefore needs its own Init(true) or InitEnd
    // call.
    root.SetActive(false);
}

}  // namespace

void TokenCollectionUnlockPopup::RegisterTemplates() { UiTemplate::RegisterOnce(TemplateName, &BuildUnlockPopup); }
