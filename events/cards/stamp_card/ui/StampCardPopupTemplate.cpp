// The stamp card popup's template: the card's frame and tier artwork, its header and footer
// variants, six stamp slots (each an animated view), six reward cells, the Tier3 Coins cell, the
// pack tooltip and the two buttons.
#include <memory>
#include <string>

#include "events/cards/CardConfig.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "events/cards/stamp_card/ui/StampCardPopup.h"
#include "events/cards/stamp_card/ui/StampCardStampView.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

// The stamp's three states; stamping plays once (its length is the view's animation duration),
// then rests as done.
std::shared_ptr<const platform::RuntimeAnimatorController> StampAnimation() {
    using D = platform::AnimatorControllerDescription;
    // Built on the first call and shared by the animators of all slots. StampCardStampView plays
    // the states by the hashes of its own name constants, so a state renamed here must be renamed
    // there too.
    static const auto controller = [] {
        D d;
        d.name = "StampCardStamp";
        d.layers = {D::Layer(
            {D::State::WithLength("Stamp_Idle", 1.f, true), D::State::WithLength("Stamp_Finish", 0.6f),
             D::State::WithLength("Stamp_Done", 1.f, true)},
            {D::Transition::AtExit("Stamp_Finish", "Stamp_Done")})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

// Makes an image that lets taps pass through to what lies behind it. With no sprite name it stays
// without a sprite until other code sets one, as ConfigureSprites does for the slots.
platform::Image* Picture(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                         const std::string& sprite = {}) {
    auto* image = UiTemplate::Child(parent, name, position, size)->AddComponent<platform::Image>();
    image->SetRaycastTarget(false);
    if (!sprite.empty()) image->SetSprite(sprite);
    return image;
}

platform::Text* Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    platform::Text* text = UiTemplate::TextChild(parent, name, position, size, "");
    text->SetRaycastTarget(false);
    return text;
}

// Adds the slot to stampSlots and stampViews together, so one index finds the same slot in both
// lists.
StampCardStampView* BuildSlot(GameObject& parent, int32_t index, StampCardPopup& popup) {
    auto* slot = Picture(parent, "Slot" + std::to_string(index), {0, 0}, {244, 244});
    GameObject& root = slot->gameObject();
    auto* view = root.AddComponent<StampCardStampView>();
    // ConfigureSprites gives the placeholder and the empty image the same sprite; the placeholder
    // is the one the view switches off once the slot is filled.
    view->placeholderImage = Picture(root, "Placeholder", {0, 0}, {200, 200});
    view->emptyImage = Picture(root, "Empty", {0, 0}, {220, 220});
    view->filledImage = Picture(root, "Filled", {0, 0}, {220, 220});
    // The view finds this child by name, not through a field, so the name must stay the shared
    // constant. It starts hidden.
    UiTemplate::Child(root, StampCardStampView::FxChildName, {0, 0}, {260, 260})->SetActive(false);
    view->animator = root.AddComponent<platform::Animator>();
    view->animator->SetRuntimeAnimatorController(StampAnimation());
    popup.stampSlots.emplace_back(slot);
    popup.stampViews.emplace_back(view);
    return view;
}

// Sizes follow from the cell: 140 by 140 gives an icon of 112 by 112 and an amount label 180 wide,
// placed 63 below the middle. The label is 40 wider than the cell to leave room for long amounts.
ResourcesItem* BuildRewardCell(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* object = UiTemplate::Child(parent, name, position, size);
    object->AddComponent<platform::CanvasGroup>();
    auto* cell = object->AddComponent<ResourcesItem>();
    platform::Button* button = UiTemplate::ButtonChild(*object, "Button", {0, 0}, size);
    // Alpha 0 keeps the button's own picture unseen while its area spans the whole cell.
    button->gameObject().GetComponent<platform::Image>()->SetColor({0, 0, 0, 0});
    cell->button = button;
    cell->iconImage = Picture(*object, "Icon", {0, 15}, {size.x * 0.8f, size.y * 0.8f});
    cell->amountText = Label(*object, "TxtAmount", {0, -size.y * 0.45f}, {size.x + 40, 44});
    L::Apply(*object, {L::Paint("TxtAmount", L::Label(32, P::Dark))});
    return cell;
}

void BuildPopup(GameObject& root) {
    auto* popup = root.AddComponent<StampCardPopup>();
    if (auto* rect = UiTemplate::RectOf(root)) {
        // Anchored to the parent's corners with no extra size, the root covers its parent whatever
        // the parent's size.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
    }
    root.AddComponent<platform::Image>()->SetColor(P::Dim);

    // Each list is in tier order, index 0 for Tier1 and index 2 for Tier3, so these five lists
    // must keep the same order and length.
    popup->tierHeaders = {"stamp_card_header_tier1", "stamp_card_header_tier2", "stamp_card_header_tier3"};
    popup->tierPopupFrames = {"stamp_card_frame_tier1", "stamp_card_frame_tier2", "stamp_card_frame_tier3"};
    popup->tierTopInfoFrames = {"stamp_card_top_info_tier1", "stamp_card_top_info_tier2",
                                "stamp_card_top_info_tier3"};
    popup->tierInfoFrames = {"stamp_card_info_tier1", "stamp_card_info_tier2", "stamp_card_info_tier3"};
    popup->tierEmptyStamps = {"stamp_card_stamp_empty_tier1", "stamp_card_stamp_empty_tier2",
                              "stamp_card_stamp_empty_tier3"};
    popup->filledStamp = "stamp_card_stamp_filled";
    popup->tierThreeCoinSprite = "stamp_card_coins_small";

    GameObject* card = UiTemplate::Child(root, "Card", {0, 0}, {1000, 1560});
    popup->popupFrame = Picture(*card, "Frame", {0, 0}, {1000, 1560});
    popup->header = Picture(*card, "Header", {0, 700}, {900, 200});
    popup->titleText = Label(*card, "TxtTitle", {0, 700}, {800, 110});

    popup->topInfoFrame = Picture(*card, "TopInfo", {0, 560}, {900, 110});
    GameObject* instruction = UiTemplate::Child(*card, "InstructionHeader", {0, 560}, {900, 110});
    popup->instructionHeader = instruction;
    popup->instructionLeadText = Label(*instruction, "TxtLead", {-250, 0}, {260, 90});
    Picture(*instruction, "PackAmethyst", {-80, 0}, {90, 90}, "ic_card_pack_amethyst")
        ->SetColor({0.60f, 0.35f, 0.85f, 1.f});
    popup->instructionConnectorText = Label(*instruction, "TxtConnector", {0, 0}, {60, 90});
    Picture(*instruction, "PackRuby", {80, 0}, {90, 90}, "ic_card_pack_ruby")
        ->SetColor({0.90f, 0.15f, 0.25f, 1.f});
    popup->instructionTailText = Label(*instruction, "TxtTail", {250, 0}, {260, 90});
    // Takes the same rectangle as InstructionHeader: the two are alternatives, and showing both
    // would print one text over the other. The two footers below are paired in the same way.
    GameObject* completedHeader = UiTemplate::Child(*card, "CompletedHeader", {0, 560}, {900, 110});
    popup->completedHeader = completedHeader;
    popup->completedHeaderText = Label(*completedHeader, "Txt", {0, 0}, {880, 100});

    // The slots' positions are the card's, set by tier at every render.
    GameObject* stamps = UiTemplate::Child(*card, "Stamps", {0, -150}, {0, 0});
    // Slots are appended in index order, so element i of the lists is also the child named Slot
    // plus i, the name the painting loop below builds again.
    for (int32_t i = 0; i < StampCardPopup::MaxSlots; ++i) BuildSlot(*stamps, i, *popup);

    popup->tierThreeMilestoneReward = BuildRewardCell(*card, "TierThreeCoins", {380, 560}, {120, 120});
    GameObject* rewards = UiTemplate::Child(*card, "Rewards", {0, -320}, {960, 200});
    // Six cells 160 apart run from -400 to 400. At 140 wide they leave gaps of 20, and their outer
    // edges at 470 stay inside the row's half width of 480.
    for (int32_t i = 0; i < 6; ++i)
        popup->rewardItems.emplace_back(
            BuildRewardCell(*rewards, "Reward" + std::to_string(i), {-400.f + 160.f * i, 0}, {140, 140}));

    popup->footerInfoFrame = Picture(*card, "FooterInfo", {0, -500}, {900, 110});
    GameObject* footer = UiTemplate::Child(*card, "InstructionFooter", {0, -500}, {880, 100});
    popup->instructionFooter = footer;
    auto* row = footer->AddComponent<platform::HorizontalLayoutGroup>();
    row->SetSpacing(12);
    row->SetPadding({20, 20, 0, 0});
    row->SetChildAlignment(platform::TextAnchor::MiddleCenter);
    // The row places its children but leaves their sizes alone: 300 + 80 + 420, two gaps of 12 and
    // 40 of padding make 864, which fits the footer's 880.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    popup->footerLeadText = Label(*footer, "TxtLead", {0, 0}, {300, 90});
    // The row moves the holder, while the stamp keeps its own place inside it, so an offset or
    // scale given to the stamp does not disturb the row.
    GameObject* stampHolder = UiTemplate::Child(*footer, "StampHolder", {0, 0}, {80, 80});
    popup->footerStamp = Picture(*stampHolder, "Stamp", {0, 0}, {80, 80}, "stamp_card_stamp_filled");
    popup->footerStamp->SetColor(P::Badge);
    popup->footerTailText = Label(*footer, "TxtTail", {0, 0}, {420, 90});
    GameObject* completedFooter = UiTemplate::Child(*card, "CompletedFooter", {0, -500}, {880, 100});
    popup->completedFooter = completedFooter;
    popup->completedFooterText = Label(*completedFooter, "Txt", {0, 0}, {860, 90});

    popup->collectButton = UiTemplate::KitButtonChild(*card, "BtnCollect", {0, -650}, {560, 180}, "");
    // The label was made by the button builder, so it is looked up under the button; true lets the
    // search find it while inactive too. Its caption is still empty here.
    popup->collectText = popup->collectButton->gameObject().GetComponentInChildren<platform::Text>(true);
    // Sits over the card's top right corner: centred at {450, 740} and 110 wide, it reaches 505
    // across and 795 up, while the card ends at 500 and 780.
    popup->closeButton = UiTemplate::KitButtonChild(*card, "BtnClose", {450, 740}, {110, 110}, "X");
    popup->cardPackTooltip = ToolTipIAPBonusReward::Build(root);
    popup->cardConfig = CardConfig::Config();

    // Entries are paths of child names from the card down, so a child renamed above must be
    // renamed here. The parent's name is needed in the path because the instruction header and
    // footer both have a TxtLead and a TxtTail. The two button labels get their names inside
    // KitButtonChild.
    L::Apply(*card, {
                        L::Paint("Frame", L::Colored(P::Panel)),
                        L::Paint("Header", L::Colored(P::Primary)),
                        L::Paint("TxtTitle", L::Label(64)),
                        L::Paint("TopInfo", L::Colored(P::Light)),
                        L::Paint("InstructionHeader/TxtLead", L::Label(44, P::Dark)),
                        L::Paint("InstructionHeader/TxtConnector", L::Label(44, P::Dark)),
                        L::Paint("InstructionHeader/TxtTail", L::Label(44, P::Dark)),
                        L::Paint("CompletedHeader/Txt", L::Label(44, P::Dark)),
                        L::Paint("FooterInfo", L::Colored(P::Light)),
                        L::Paint("InstructionFooter/TxtLead", L::Label(40, P::Dark)),
                        L::Paint("InstructionFooter/TxtTail", L::Label(40, P::Dark)),
                        L::Paint("CompletedFooter/Txt", L::Label(44, P::Dark)),
                        L::Paint("BtnCollect", L::Colored(P::Play)),
                        L::Paint("BtnCollect/TxtBtnCollect", L::Label(56)),
                        L::Paint("BtnClose", L::Colored(P::Close)),
                        L::Paint("BtnClose/TxtBtnClose", L::Label(48)),
                    });
    for (int32_t i = 0; i < StampCardPopup::MaxSlots; ++i) {
        const std::string slot = "Stamps/Slot" + std::to_string(i);
        // The joined strings are temporaries that live until this whole statement ends, so their
        // pointers stay valid through Apply. Paint entries built in an earlier statement would not
        // have that guarantee.
        L::Apply(*card, {L::Paint(slot.c_str(), L::Colored(P::Bar)),
                         L::Paint((slot + "/Placeholder").c_str(), L::Colored(P::Light)),
                         L::Paint((slot + "/Filled").c_str(), L::Colored(P::Badge))});
    }
    // One line each: a hint too long for the footer shrinks its font instead.
    popup->footerLeadText->SetEnableWordWrapping(false);
    popup->footerTailText->SetEnableWordWrapping(false);
}

}  // namespace

void StampCardPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, &BuildPopup);
}
