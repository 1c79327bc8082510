/*
 * Builds and drives a popup that shows the player's star count above three chest purchase panels.
 * Open registers the template and pushes the popup onto the frame manager. While enabled, it
 * listens for star changes and gathers them into one text update at the end of the frame. The
 * listening_ flag pairs each subscription with one removal, whichever of disabling and destruction
 * comes first.
 */
#include "events/cards/ui/CardStarChestPopup.h"

#include <string>

#include "events/cards/ui/PanelBuyStarChest.h"
#include "events/cards/ui/StarChestRewardPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

void CardStarChestPopup::RegisterTemplate() {
    // Stands before the early return, so it runs on every call, even when this popup's own
    // template is already registered.
    StarChestRewardPopup::RegisterTemplate();
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            // The panels read their chest when they wake; the popup is built inactive, so they
            // wake on its first showing, after the configuration is there.
            auto* popup = root.AddComponent<CardStarChestPopup>();
            popup->txtCurrentStar = UiTemplate::TextChild(root, "TxtCurrentStar", {0, 600}, {400, 80}, "0");
            popup->btnClose = UiTemplate::KitButtonChild(root, "BtnClose", {420, 700}, {100, 100}, "X");
            static const char* names[] = {"Bronze", "Silver", "Gold"};
            // The index sets name, position and chest type together, so names must keep the order
            // of StarChestType. The y positions come out as 300, -50 and -400; at a height of 300,
            // that leaves 50 between panels.
            for (int t = 0; t < 3; ++t) {
                platform::GameObject* holder =
                    UiTemplate::Child(root, std::string("PanelBuy") + names[t], {0, 300.f - 350.f * t}, {900, 300});
                auto* panel = holder->AddComponent<PanelBuyStarChest>();
                panel->typeChest = static_cast<StarChestType>(t);
                panel->btnBuy = UiTemplate::KitButtonChild(*holder, "BtnBuy", {250, -80}, {260, 100}, "");
                panel->txtStarRequire = UiTemplate::TextChild(panel->btnBuy->gameObject(), "TxtStarRequire");
                panel->txtStarRequireActive = UiTemplate::TextChild(panel->btnBuy->gameObject(), "TxtStarRequireActive");
                panel->btnShowRewardInfo = UiTemplate::KitButtonChild(*holder, "BtnShowRewardInfo", {-250, 0}, {260, 260}, "");
                panel->posTooltip = UiTemplate::Child(*holder, "PosTooltip", {-250, 120}, {10, 10});
                popup->panels.emplace_back(panel);
            }
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

CardStarChestPopup* CardStarChestPopup::Open() {
    // Registered on each opening, so callers need no earlier setup; the result is null when there
    // is no frame manager.
    RegisterTemplate();
    FrameManager* frames = FrameManager::Instance();
    return frames ? frames->Push<CardStarChestPopup>() : nullptr;
}

void CardStarChestPopup::Awake() { hookClose_.Bind(btnClose.Get(), this, &CardStarChestPopup::OnClose); }

void CardStarChestPopup::OnDestroy() {
    hookClose_.Unbind();
    // Does nothing if OnDisable has already unsubscribed; otherwise it keeps the event from
    // calling a destroyed popup.
    if (listening_) GameConst::OnChangeStar.Remove(this, &CardStarChestPopup::OnChangeStar);
    listening_ = false;
}

void CardStarChestPopup::OnEnable() {
    if (!listening_) GameConst::OnChangeStar.Add(this, &CardStarChestPopup::OnChangeStar);
    listening_ = true;
    // Changes made while the popup was disabled were not heard, so the count is read afresh here.
    UpdateStarText();
}

void CardStarChestPopup::OnDisable() {
    if (listening_) GameConst::OnChangeStar.Remove(this, &CardStarChestPopup::OnChangeStar);
    listening_ = false;
    // Drops the handle so that a refresh still pending now cannot make OnChangeStar return early
    // after the next enabling.
    refresh_ = {};
}

void CardStarChestPopup::UpdateStarText() {
    const GameData* data = GameData::Instance();
    // Shows 0 while there is no game data.
    if (platform::Text* text = txtCurrentStar.Get()) text->SetText(std::to_string(data ? data->Star() : 0));
}

void CardStarChestPopup::OnChangeStar(ChangeStarArgs) {
    // Several changes in one frame redraw once, after all of them.
    if (refresh_.IsRunning()) return;
    // The event's arguments are ignored because the refresh reads the total itself: going from 10
    // to 12 to 15 in one frame writes just 15.
    refresh_ = StartCoroutine(RefreshAtEndOfFrame());
}

platform::Routine CardStarChestPopup::RefreshAtEndOfFrame() {
    co_await platform::WaitForEndOfFrame{};
    // Cleared before the redraw, so a change arriving from here on starts a new refresh instead of
    // being taken for part of this one.
    refresh_ = {};
    UpdateStarText();
}

void CardStarChestPopup::OnClose() { Hide(); }
