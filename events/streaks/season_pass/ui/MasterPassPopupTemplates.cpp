// The four skins of the season pass board, built on the portrait reference (1080 x 1920): a
// header with the token bar, counter, stage number, coin item, the buy button (or the bought
// mark), the explanation and bar buttons and close; below it a scrolling list whose content
// stacks the title block, the stage rows (made at the first enable from the skin's row template)
// and the bonus bank; over everything the input blocker and, above it, the tutorial overlay.
#include <string>

#include "events/streaks/season_pass/ui/PassTemplateParts.h"
#include "events/streaks/season_pass/ui/MasterPassItem.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using pass_templates::Picture;
using L = UiLayout;
using P = UiPalette;

constexpr float kListTop = 560.f;      // the list's top edge, below the header (from the centre)
constexpr float kListBottom = -960.f;  // the list runs to the screen's bottom edge

// What the boards differ in while being built. The initialisers in RegisterTemplates fill it by
// position, so a new field belongs at the end with a default, as closingBlock does; the skins that
// leave it out get false.
struct Skin {
    const char* title;
    const char* row;  // the row template (MasterPassItem::RegisterTemplates)
    platform::Color backdrop;
    platform::Color header;
    bool closingBlock = false;  // a block after the bank (the bank stands second to last)
};

// Builds the controller on the first call and hands the same shared one to later callers. Its
// single transition leads out of token_shake back to token_idle when the half-second state ends;
// nothing here leads into token_shake, so it has to be started from outside, by that state name.
std::shared_ptr<const platform::RuntimeAnimatorController> BankLockAnimation() {
    using D = platform::AnimatorControllerDescription;
    static const auto controller = [] {
        D d;
        d.name = "MasterPassBankLock";
        d.layers = {D::Layer({D::State::WithLength("token_idle", 1.f, true), D::State::WithLength("token_shake", 0.5f)},
                             {D::Transition::AtExit("token_shake", "token_idle")})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

// The picture keeps its full size and shows progress through the fill amount instead of being
// resized: at 0.25 a 540 wide bar shows 135 units. It starts at 0, so a bar looks empty until the
// popup sets a value.
platform::Image* FillBar(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                         platform::Color color) {
    platform::Image* fill = Picture(parent, name, position, size, color);
    fill->SetType(platform::Image::Type::Filled);
    fill->SetFillMethod(platform::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0);
    return fill;
}

// Labels lie over buttons and inside the scrolling list, so they are taken out of raycasts: a
// touch goes to what is beneath the text.
platform::Text* Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                      const std::string& text = "") {
    platform::Text* label = UiTemplate::TextChild(parent, name, position, size, text);
    label->SetRaycastTarget(false);
    return label;
}

// Builds a reward cell with its button, icon and amount already wired into the ResourcesItem. The
// parts scale with the size: at 120 x 120 the icon is 96 x 96, and the amount sits at y -54 in a
// box 160 wide. The CanvasGroup lets the cell be faded or made inert as a whole.
ResourcesItem* RewardCell(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* object = UiTemplate::Child(parent, name, position, size);
    object->AddComponent<platform::CanvasGroup>();
    auto* cell = object->AddComponent<ResourcesItem>();
    platform::Button* button = UiTemplate::ButtonChild(*object, "Button", {0, 0}, size);
    // Zero alpha hides the button's image, yet the image stays as the surface that receives taps.
    // Removing or disabling it would leave the button without one.
    button->gameObject().GetComponent<platform::Image>()->SetColor({0, 0, 0, 0});
    cell->button = button;
    cell->iconImage = Picture(*object, "Icon", {0, 10}, {size.x * 0.8f, size.y * 0.8f}, P::Icon);
    cell->amountText = Label(*object, "TxtAmount", {0, -size.y * 0.45f}, {size.x + 40, 44});
    L::Apply(*object, {L::Paint("TxtAmount", L::Label(32, P::Light))});
    return cell;
}

// Positions inside are offsets from the header's centre: at y 740 with a height of 440 it spans
// 520 to 960, flush with the top of the screen. BuildBoard later paints these children by path, so
// a name changed here must change there too.
void BuildHeader(GameObject& root, MasterPassPopup& popup, const Skin& skin) {
    GameObject* header = UiTemplate::Child(root, "Header", {0, 740}, {1080, 440});
    Label(*header, "Title", {0, 150}, {800, 110}, skin.title);
    popup.btnClose = UiTemplate::KitButtonChild(*header, "BtnClose", {460, 160}, {110, 110}, "X");
    popup.btnInfo = UiTemplate::KitButtonChild(*header, "BtnInfo", {-460, 160}, {110, 110}, "i");

    // Hiding this group takes away the stage picture and its number together. Its own offset adds
    // to theirs: -60 and -330 put the stage at x -390 in the header.
    GameObject* progress = UiTemplate::Child(*header, "LevelProgress", {-60, 10}, {760, 110});
    popup.objectLevelProgress = progress;
    Picture(*progress, "Stage", {-330, 0}, {110, 110}, P::Coin);
    popup.txt_stage = Label(*progress, "TxtStage", {-330, 0}, {110, 110});
    // The bar itself stays outside the group: it shows the bank's tens after the last stage.
    popup.btnProgressBar = UiTemplate::KitButtonChild(*header, "BtnProgressBar", {20, 10}, {560, 70}, "");
    GameObject& bar = popup.btnProgressBar->gameObject();
    popup.imgKeyFill = FillBar(bar, "Fill", {0, 0}, {540, 54}, P::Play);
    // Same place and size as Fill but created after it, so it covers the partial fill once
    // switched on. The counter is created after both and stays readable over either.
    popup.imgKeyFillFull = Picture(bar, "FillFull", {0, 0}, {540, 54}, P::Coin);
    popup.imgKeyFillFull->gameObject().SetActive(false);
    popup.txt_keyRemain = Label(bar, "TxtKeyRemain", {0, 0}, {540, 60});
    popup.coinProgressResourcesItem = RewardCell(*header, "CoinProgress", {390, 10}, {120, 120});
    popup.coinProgressResourcesItem->gameObject().SetActive(false);
    popup.vfxLevelUp =
        UiTemplate::Child(*header, "VfxLevelUp", {-330, 10}, {200, 200})->AddComponent<platform::ParticleSystem>();

    popup.btnActive = UiTemplate::KitButtonChild(*header, "BtnActive", {0, -140}, {520, 120}, "Get Premium");
    // Shares the exact slot of BtnActive and starts hidden. The two are meant to alternate, so
    // whoever shows one must hide the other.
    GameObject* activated = UiTemplate::Child(*header, "Activated", {0, -140}, {520, 120});
    Label(*activated, "TxtActivated", {0, 0}, {520, 120}, "Premium active");
    activated->SetActive(false);
    popup.objectActivated = activated;
}

// The bank's own position is left at zero because the content's layout group places it. Its height
// of 420 does matter: the group doesn't size its children, it stacks them by the size they have.
void BuildBank(GameObject& content, MasterPassPopup& popup) {
    GameObject* bank = UiTemplate::Child(content, "BonusBank", {0, 0}, {960, 420});
    popup.objBonusBank = bank;
    Label(*bank, "Title", {0, 160}, {800, 80}, "Bonus Bank");
    popup.btnBankContainer = UiTemplate::KitButtonChild(*bank, "BtnBank", {0, 20}, {300, 200}, "");
    GameObject& chest = popup.btnBankContainer->gameObject();
    // The open and the locked chest are both children of the bank button, so the button stays the
    // same in either state. The bank starts locked: this one is hidden, the other shown.
    GameObject* unlock = UiTemplate::Child(chest, "Unlocked", {0, 0}, {240, 180});
    Picture(*unlock, "Chest", {0, 0}, {240, 180}, P::Coin);
    unlock->SetActive(false);
    popup.objectBankUnlock = unlock;
    GameObject* lock = UiTemplate::Child(chest, "Locked", {0, 0}, {240, 180});
    Picture(*lock, "Chest", {0, 0}, {240, 180}, P::Secondary);
    // The animator sits on the lock picture, not on the Locked group, so the shake can be seen
    // only while objectBankLock is active.
    auto* animator = Picture(*lock, "Lock", {0, -40}, {90, 90}, P::Lock)->gameObject().AddComponent<platform::Animator>();
    animator->SetRuntimeAnimatorController(BankLockAnimation());
    popup.bankLockAnimator = animator;
    popup.objectBankLock = lock;
    // An invisible mark that only gives the tooltip a place: y 90 is 10 units below the top edge
    // of the 200 high button.
    popup.bonusBankTooltipAnchor = Picture(chest, "TooltipAnchor", {0, 90}, {10, 10}, {0, 0, 0, 0});
    popup.bonusBankTooltipOffset = {0.f, 20.f, 0.f};
    GameObject* fill = UiTemplate::Child(*bank, "BankBar", {0, -110}, {700, 60});
    Picture(*fill, "Back", {0, 0}, {700, 60}, P::Bar);
    // 690 x 50 inside the 700 x 60 back leaves a rim of 5 units on each side, even when the bar is
    // full.
    popup.imgBankFill = FillBar(*fill, "Fill", {0, 0}, {690, 50}, P::Coin);
    popup.textBankCoin = Label(*fill, "TxtBankCoin", {0, 0}, {690, 56});
    popup.textsBankDecs = {Label(*bank, "TxtDesc", {0, -180}, {900, 70})};
}

// Builds the overlay with its two tap targets, hand and hint panels. It has to come after the
// blocker in BuildBoard: later siblings stand above earlier ones, and under the blocker the
// targets would get no taps.
void BuildTutorial(GameObject& root, MasterPassPopup& popup) {
    GameObject* overlay = UiTemplate::Child(root, "Tutorial", {0, 0}, {1080, 1920});
    overlay->AddComponent<platform::Image>()->SetColor(P::Dim);
    popup.objectTutorial = overlay;
    popup.btnTutorial01 = UiTemplate::KitButtonChild(*overlay, "BtnTutorial01", {-230, 200}, {260, 220}, "");
    popup.btnTutorial02 = UiTemplate::KitButtonChild(*overlay, "BtnTutorial02", {230, 200}, {260, 220}, "");
    // RewardCell brings a button of its own, which would cover the middle 180 x 180 of the 260 x
    // 220 target. That is why the loop below switches off raycasts on the whole cell, inactive
    // children included.
    popup.freeTut1Reward = RewardCell(popup.btnTutorial01->gameObject(), "FreeReward", {0, 0}, {180, 180});
    // The copy of stage 0's reward only shows what the target claims: a tap on it is the target's.
    for (platform::Graphic* graphic : popup.freeTut1Reward->gameObject().GetComponentsInChildren<platform::Graphic>(true))
        graphic->SetRaycastTarget(false);
    // The hand spans y 15 to 165 and the left target 90 to 310, so they overlap by 75 units.
    // Moving either one shifts what the hand points at.
    GameObject* hand = UiTemplate::Child(*overlay, "Hand", {-170, 90}, {120, 150});
    // The hand points at a target without covering it: a finger lands on the button beneath.
    auto* handImage = hand->AddComponent<platform::Image>();
    handImage->SetColor(P::Light);
    handImage->SetRaycastTarget(false);
    popup.handTutorial = hand;
    // This panel and the card pack one below occupy the same rectangle and both start hidden, so
    // at most one should be shown at a time.
    GameObject* panel = UiTemplate::Child(*overlay, "StageZeroPremium", {0, -220}, {900, 260});
    Label(*panel, "Text", {0, 0}, {860, 220}, "Get Premium to claim the reward on the right of every stage.");
    panel->SetActive(false);
    popup.tutStageZeroPremiumPanel = panel;
    GameObject* panelCA = UiTemplate::Child(*overlay, "StageZeroPremiumCA", {0, -220}, {900, 260});
    Label(*panelCA, "Text", {0, 0}, {860, 220}, "Get Premium to claim card packs on the right of every stage.");
    panelCA->SetActive(false);
    popup.tutStageZeroPremiumPanelCA = panelCA;
    // Hides the overlay as a whole while the children keep their own flags: when it is activated,
    // the targets and the hand appear at once, but the two panels still wait to be switched on.
    overlay->SetActive(false);
}

// Board must be MasterPassPopup or derive from it, since the helpers take the base type. The
// root's children are created from back to front: header, list, blocker, tutorial. The returned
// reference lets a skin fill in fields of its own type, and it lasts as long as the component on
// the root.
template <class Board>
Board& BuildBoard(GameObject& root, const Skin& skin) {
    auto* popup = root.AddComponent<Board>();
    // Holds a template name, not an object. It must match one of the row names registered in
    // RegisterTemplates.
    popup->tokenItemPrefab = skin.row;
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(skin.backdrop)));
    BuildHeader(root, *popup, skin);

    // 560 - (-960) gives a height of 1520, and the midpoint (560 - 960) / 2 puts the list's centre
    // at y -200. Changing either constant moves and resizes the list together.
    const float height = kListTop - kListBottom;
    GameObject* scroll = UiTemplate::Child(root, "Scroll", {0, (kListTop + kListBottom) / 2}, {1080, height});
    auto* scrollRect = scroll->AddComponent<platform::ScrollRect>();
    scrollRect->SetHorizontal(false);
    scrollRect->SetVertical(true);
    GameObject* view = UiTemplate::Child(*scroll, "Viewport", {0, 0}, {1080, height});
    GameObject* contentObject = UiTemplate::Child(*view, "Content");
    platform::RectTransform* content = UiTemplate::RectOf(*contentObject);
    // Anchors and pivot at the top centre make the content grow downwards: at position 0 the title
    // block is in view, however many rows are added.
    content->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    content->SetPivot({0.5f, 1.f});
    // The width of 1080 stays, but the height is just a starting value, which the fitter below
    // replaces with the preferred height of the stack.
    content->SetSizeDelta({1080, height});
    content->SetAnchoredPosition({0, 0});
    auto* group = contentObject->AddComponent<platform::VerticalLayoutGroup>();
    group->SetSpacing(10);
    group->SetChildAlignment(platform::TextAnchor::UpperCenter);
    // With control and expansion off, the children keep their own sizes, so a row or block without
    // a proper height would overlap its neighbours or leave a gap.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    // The 300 at the bottom is free space under the last block at the end of the scroll. Without
    // rows or a closing block the content is 20 + 140 + 10 + 420 + 300 = 890 high; each row of 220
    // adds 230 with its spacing.
    group->SetPadding(platform::RectOffset(0, 0, 20, 300));
    auto* fitter = contentObject->AddComponent<platform::ContentSizeFitter>();
    fitter->SetVerticalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
    scrollRect->SetViewport(UiTemplate::RectOf(*view));
    scrollRect->SetContent(content);
    popup->scrollRect = scrollRect;
    popup->layout = group;
    popup->scrollViewContainer = content;

    // Creation order is sibling order, and so the order from top to bottom. Rows come later, so
    // they must be inserted between this block and the bank, not simply appended.
    GameObject* title = UiTemplate::Child(*contentObject, "TitleBlock", {0, 0}, {960, 140});
    Label(*title, "Free", {-230, 0}, {400, 100}, "Free");
    Label(*title, "Premium", {230, 0}, {400, 100}, "Premium");
    popup->titleScrollContainer = &title->transform();
    BuildBank(*contentObject, *popup);
    if (skin.closingBlock) Label(*contentObject, "ClosingBlock", {0, 0}, {960, 160}, "See you next season!");

    // The blocker keeps taps off the board while a count-in or the tutorial runs; the tutorial's
    // overlay stands above it, so its targets still take the tutorial's taps.
    GameObject* block = UiTemplate::Child(root, "Blocker", {0, 0}, {1080, 1920});
    // Fully transparent, but the image is still a raycast target over the whole screen, and that
    // is what stops the taps.
    block->AddComponent<platform::Image>()->SetColor({0, 0, 0, 0});
    block->SetActive(false);
    popup->blockInputObject = block;
    BuildTutorial(root, *popup);

    // Painting comes last because each path must lead to an object that already exists. BtnBank is
    // painted clear so that just the chest pictures inside it show.
    L::Apply(root, {
        L::Paint("Header", L::Colored(skin.header)),
        L::Paint("Header/Title", L::Label(84)),
        L::Paint("Header/LevelProgress/TxtStage", L::Label(56, P::Dark)),
        L::Paint("Header/BtnProgressBar", L::Colored(P::Bar)),
        L::Paint("Header/BtnProgressBar/TxtKeyRemain", L::Label(44)),
        L::Paint("Header/BtnClose", L::Colored(P::Close)),
        L::Paint("Header/BtnInfo", L::Colored(P::Primary)),
        L::Paint("Header/BtnActive", L::Colored(P::Play)),
        L::Paint("Header/Activated/TxtActivated", L::Label(52, P::Coin)),
        L::Paint("Scroll/Viewport/Content/TitleBlock", L::Colored(P::Bar)),
        L::Paint("Scroll/Viewport/Content/TitleBlock/Free", L::Label(56)),
        L::Paint("Scroll/Viewport/Content/TitleBlock/Premium", L::Label(56, P::Coin)),
        L::Paint("Scroll/Viewport/Content/BonusBank", L::Colored(P::Bar)),
        L::Paint("Scroll/Viewport/Content/BonusBank/Title", L::Label(60, P::Coin)),
        L::Paint("Scroll/Viewport/Content/BonusBank/BtnBank", L::Colored({0, 0, 0, 0})),
        L::Paint("Scroll/Viewport/Content/BonusBank/BankBar/TxtBankCoin", L::Label(40)),
        L::Paint("Scroll/Viewport/Content/BonusBank/TxtDesc", L::Label(40)),
        L::Paint("Tutorial/StageZeroPremium", L::Colored(P::Panel)),
        L::Paint("Tutorial/StageZeroPremium/Text", L::Label(48, P::Dark)),
        L::Paint("Tutorial/StageZeroPremiumCA", L::Colored(P::Panel)),
        L::Paint("Tutorial/StageZeroPremiumCA/Text", L::Label(48, P::Dark)),
    });
    // Painted apart from the list above, as the object exists only in skins that ask for it.
    if (skin.closingBlock) L::Apply(root, {L::Paint("Scroll/Viewport/Content/ClosingBlock", L::Label(52))});
    // The finished board is left inactive, so its wiring is complete before whoever opens it
    // enables it.
    root.SetActive(false);
    return *popup;
}

// The step-2 objects of the Halloween and Summer tutorials, one per reward set.
template <class Board>
void BuildPremiumTutorialObjects(Board& popup) {
    // Set by BuildTutorial, so BuildBoard must have run on this popup first. The objects added
    // here join the overlay last and stand above the hand and panels; their top edge at y 60 lies
    // 30 units below the right target. Both share one place and start hidden.
    GameObject& overlay = *popup.objectTutorial;
    GameObject* normal = UiTemplate::Child(overlay, "TutPremium", {230, -40}, {400, 200});
    Label(*normal, "Text", {0, 0}, {380, 180}, "Premium rewards");
    normal->SetActive(false);
    popup.tutPremiumObject = normal;
    GameObject* cardAlbum = UiTemplate::Child(overlay, "TutPremiumCA", {230, -40}, {400, 200});
    Label(*cardAlbum, "Text", {0, 0}, {380, 180}, "Premium card packs");
    cardAlbum->SetActive(false);
    popup.tutPremiumObjectCA = cardAlbum;
}

}  // namespace

// Registers the row templates before the boards that name them. The real rows must come first: the
// bare ones below use the same names and are meant to take effect only where a name is still free.
void MasterPassPopup::RegisterTemplates() {
    MasterPassItem::RegisterTemplates();
    // A skin whose row template is not registered still lists its stages: bare rows that keep
    // their statuses and offer no taps.
    for (const char* row : {"MasterPassItem", "FestivePassItem", "HalloweenPassItem", "SummerPassItem"})
        UiTemplate::RegisterOnce(row, [](GameObject& root) {
            root.AddComponent<MasterPassItem>();
            // The size is needed because the list doesn't size its rows: without the 220 a bare
            // row would have no dependable height in the stack. A root without a RectTransform is
            // left as it is.
            if (platform::RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({900, 220});
        });
    UiTemplate::RegisterOnce("MasterPassPopup", [](GameObject& root) {
        BuildBoard<MasterPassPopup>(root, {"RUVI PASS", "MasterPassItem", P::Backdrop, P::Bar});
    });
    UiTemplate::RegisterOnce("FestivePassPopup", [](GameObject& root) {
        FestivePassPopup& popup =
            BuildBoard<FestivePassPopup>(root, {"FESTIVE PASS", "FestivePassItem", {0.10f, 0.35f, 0.30f, 1.f}, P::Heart});
        // Set on the finished component because Skin carries no badge names. BuildBoard returns
        // the concrete type, so no cast is needed.
        popup.badgeSprite = "badge_golden_snow";
        popup.badgeSpriteTootip = "badge_golden_snow_tooltip";
    });
    UiTemplate::RegisterOnce("HalloweenPassPopup", [](GameObject& root) {
        auto& popup = BuildBoard<HalloweenPassPopup>(
            root, {"HALLOWEEN PASS", "HalloweenPassItem", {0.22f, 0.10f, 0.30f, 1.f}, P::PlayHard, true});
        // Must follow BuildBoard, which creates the overlay these objects are added to.
        BuildPremiumTutorialObjects(popup);
    });
    UiTemplate::RegisterOnce("SummerPassPopup", [](GameObject& root) {
        auto& popup =
            BuildBoard<SummerPassPopup>(root, {"SUMMER PASS", "SummerPassItem", {0.15f, 0.55f, 0.75f, 1.f}, P::Coin});
        BuildPremiumTutorialObjects(popup);
    });
}
